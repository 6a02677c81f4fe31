// The steam_ script functions. Each tests the started layer first and, without it, gives its
// fixed value without touching the client: -1 for numbers, the int64 -1 for the user's id,
// the empty string for texts, 0 for steam_initialised, steam_get_user_persona_name and the
// three overlay openers, the int64 -1 for the query creators, no result for
// steam_ugc_start_item_update; the two resets never set a result.
#pragma once

#include "containers/functions/FunctionFamily.h"
#include "core/Functions.h"
#include "services/Steam.h"

#include <cstdint>

// A 64-bit id or handle argument, and an int64 result.
int64_t GetSteamHandle(const RValue* args, int i);
// Stores a 64-bit value as int64 because a real holds whole numbers exactly only up to 2^53, and
// full user ids are larger than that.
void SetSteamHandle(RValue& result, int64_t value);
// A text argument ("" for a null text), and a text result (a null text becomes "").
const char* GetSteamText(const RValue* args, int i);
// F_Steam_FileRead frees its text right after this call, so the result must not depend on the
// pointer staying valid.
void SetSteamText(RValue& result, const char* text);

// Stores the operation's number, or -1 when the layer is not started (the operation, and the
// argument reading inside it, do not run then).
template <class F>
void Steam_Number(RValue& result, F operation)
{
    // Whatever the operation returns is turned into a double, so a 64-bit result is exact only up
    // to 2^53. An operation that itself returns -1 cannot be told apart from a layer that is not
    // started.
    Result_SetReal(result, Steam_IsInitialised() ? (double)operation() : -1.0);
}

// ---- User, friends, overlay and languages ----
void F_Steam_Initialised(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Steam_User_IsLoggedOn also answers false when the client has no user interface, so a false does
// not prove that the user is offline.
void F_Steam_IsLoggedOn(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Steam_User_GetSteamID gives 0 when there is no user interface, a different value from the int64
// -1 of a layer that is not started.
void F_Steam_GetSteamID(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The account id is the low 32 bits of the user's id, so unlike the full id it fits a real without
// loss.
void F_Steam_GetUserAccountId(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetAppId(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// With a started layer but no friends interface the service gives "Unknown", while a layer that is
// not started gives the empty string.
void F_Steam_GetPersonalName(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The service behind this returns a request id and raises the user_persona_name event only when
// the client already holds the name. Otherwise the call just starts the fetch, and the script has
// to ask again later to get an event.
void F_Steam_GetUserPersonaName(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The service may return null here, when there is no apps interface; SetSteamText is the helper
// that turns a null text into the empty string.
void F_SteamCurrentGameLanguage(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamAvailableGameLanguages(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The service accepts page numbers 0 to 5, in the order of its page table, and returns 0 for
// others.
void F_Steam_ActivateOverlay(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_OverlayEnabled(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The active state comes from a flag that the overlay callback keeps, not from a question to the
// client, so it changes only when that callback has been delivered.
void F_Steam_OverlayActive(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The three openers from here on differ from the page opener: their services return 1 whether or
// not a friends interface was there to take the call.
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
// The service returns 1 once the request is accepted, before the client has answered. A board that
// cannot be found or created shows up later as a console line only.
void F_Steam_CreateLeaderboard(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The upload service returns a post id, counted from 1, which comes back as "post_id" in the
// leaderboard_upload event. It is a separate count from the request ids of the downloads.
void F_Steam_UploadScore(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_UploadScoreExt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_UploadScoreBuffer(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_UploadScoreBufferExt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The download service returns the id of a pending asynchronous request; the leaderboard_download
// event carries the same number as "id". A user who is not logged on gets -1 and no event.
void F_Steam_DownloadScores(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_DownloadScoresUserRange(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Friends' scores take no range: the service passes 0 and 0 for it.
void F_Steam_DownloadFriendsScores(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// ---- Cloud files, the older workshop publish and screenshots ----
void F_Steam_IsCloudEnabledForApp(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Separate from the application's own setting above: the account and the application each have
// their own answer.
void F_Steam_IsCloudEnabledForAccount(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetQuotaTotal(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_GetQuotaFree(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_FilePersisted(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Reads three arguments: the cloud name, the text and the number of bytes to write. The result is
// 1 or 0.
void F_Steam_FileWrite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Reads the cloud name first and the local file's name second, both as texts.
void F_Steam_FileWriteFile(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The one cloud function with a text result, so it tests the layer itself instead of going through
// Steam_Number.
void F_Steam_FileRead(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_FileDelete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_FileExists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_Steam_FileSize(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// A 1 says only that sharing has started, since the outcome goes to the log and not to the script.
void F_Steam_FileShare(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Reads four texts in this order: cloud file, preview, title and description.
void F_Steam_PublishWorkshopFile(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Asking clears the request, so a script should look once per step and keep the answer if several
// places need it.
void F_Steam_IsScreenshotRequested(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Reads the file, the width and the height, and returns the screenshot's handle as a real, not as
// an int64.
void F_Steam_SendScreenshotToSteam(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// ---- Workshop items and queries ----
void F_Steam_UGCDownload(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_CreateItem(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_StartItemUpdate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SetItemTitle(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SetItemDesc(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SetItemVis(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SetItemTags(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SetItemContent(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SetItemPreview(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SubmitItemUpdate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_GetItemUpdateProgress(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SubscribeItem(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_UnsubscribeItem(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_GetNumSubscribedItems(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_GetSubscribedItems(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_GetItemInstallInfo(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_GetItemUpdateInfo(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_RequestItemDetails(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_CreateQueryUser(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_CreateQueryUserEx(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_CreateQueryAll(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_CreateQueryAllEx(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_QuerySetCloudFilenameFilter(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_QuerySetMatchAnyTag(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_QuerySetSearchText(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_QuerySetRankedByTrendDays(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_QueryAddRequiredTag(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_QueryAddExcludedTag(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SetReturnLongDesc(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_QuerySetReturnTotalOnly(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_QuerySetAllowCachedResponse(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_SteamUGC_SendQuery(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
