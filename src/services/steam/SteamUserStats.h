// The user-statistics service: the user's statistics and achievements (received once at the
// start, changed by scripts, stored once per step while a change waits) and the leaderboards
// (found or created by name, scores uploaded with optional detail values, entries downloaded
// as an ev_steam event). Every statistics and achievement operation gives 0 and changes nothing
// until the statistics have been received.
#pragma once

#include <cstdint>

// Registers the callbacks, makes the board table and asks for the user's statistics.
void Steam_UserStats_Init();
// Stores the statistics when a change waits and they have been received (retried every step
// while the store fails).
void Steam_UserStats_Process();
// Unregisters the callbacks and forgets every board and queued leaderboard request.
void Steam_UserStats_Shutdown();

// Whether the statistics and achievements have been received.
bool Steam_UserStats_StatsReady();

// Achievements: 1 on success (the change is stored at the next step), else 0. Get gives 1 when
// the achievement is achieved.
int Steam_UserStats_SetAchievement(const char* name);
int Steam_UserStats_GetAchievement(const char* name);
int Steam_UserStats_ClearAchievement(const char* name);
// Statistics setters: 1 on success (stored at the next step), else 0.
int Steam_UserStats_SetStatInt(const char* name, int32_t value);
int Steam_UserStats_SetStatFloat(const char* name, float value);
int Steam_UserStats_SetStatAvgRate(const char* name, float count, double length);
// Statistics getters: the value, or 0 when it cannot be had.
int32_t Steam_UserStats_GetStatInt(const char* name);
float Steam_UserStats_GetStatFloat(const char* name);
float Steam_UserStats_GetStatAvgRate(const char* name);
// Resets every statistic (and every achievement) and marks a store.
void Steam_UserStats_ResetAllStats();
void Steam_UserStats_ResetAllStatsAndAchievements();

// Finds the board, creating it when missing: 1, or 0 when the user is not logged on.
int Steam_UserStats_CreateLeaderboard(const char* name, int32_t sort, int32_t display);
// Uploads a score to a board (with the bytes of buffer bufferId up to its position as detail
// values when the id is 0 or more; force replaces a better score): the post id the
// "leaderboard_upload" event names, or -1 when the user is not logged on.
int Steam_UserStats_UploadScore(const char* name, int32_t score, int32_t bufferId, bool force);
// Downloads entries (global ranks start to end, offsets around the user, or the user's
// friends): the request id the "leaderboard_download" event names, or -1 when the user is not
// logged on.
int Steam_UserStats_DownloadScores(const char* name, int32_t start, int32_t end);
int Steam_UserStats_DownloadScoresAroundUser(const char* name, int32_t start, int32_t end);
int Steam_UserStats_DownloadFriendsScores(const char* name);
