// The steam_ script functions. Each tests the started layer first and, without it, gives its
// fixed value without touching the client: -1 for numbers, the int64 -1 for the user's id,
// the empty string for texts, 0 for steam_initialised, steam_get_user_persona_name and the
// three overlay openers; the two resets never set a result.
#pragma once

#include "core/Functions.h"

#include <cstdint>

// A 64-bit id or handle argument, and an int64 result.
int64_t GetSteamHandle(const RValue* args, int i);
void SetSteamHandle(RValue& result, int64_t value);

// ---- User, friends, overlay and languages ----
void F_Steam_Initialised(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_IsLoggedOn(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetSteamID(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetUserAccountId(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetAppId(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetPersonalName(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetUserPersonaName(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamCurrentGameLanguage(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamAvailableGameLanguages(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_ActivateOverlay(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_OverlayEnabled(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_OverlayActive(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_ActivateOverlayBrowser(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_ActivateOverlayUser(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_ActivateOverlayStore(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// ---- Achievements, statistics and leaderboards ----
void F_Steam_StatsReady(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_SetAchievement(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetAchievement(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_ClearAchievement(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_SetStatInt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_SetStatFloat(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_SetStatAvgRate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetStatInt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetStatFloat(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetStatAvgRate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_ResetAllStats(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_ResetAllStatsAchievements(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_CreateLeaderboard(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_UploadScore(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_UploadScoreExt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_UploadScoreBuffer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_UploadScoreBufferExt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_DownloadScores(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_DownloadScoresUserRange(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_DownloadFriendsScores(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
