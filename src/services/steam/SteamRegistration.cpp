// The steam_ family's registration, in the family's one order (it fixes the call indices). The
// layer starts first: the header has stored a development id by now, and a release id may have
// started it already.

#include "gameloop/QSLFunctions.h"
#include "services/Steam.h"
#include "services/steam/SteamFunctions.h"

namespace {

// Binds each script-visible steam_ name to the C++ handler that serves it and hands the whole
// table over in one call. The last column is the number of script arguments: steam_file_write has
// 3, for the cloud name, the text and the length, and steam_publish_workshop_file has 4, for file,
// preview, title and description. Rows are matched by position, so inserting, removing or sorting
// rows moves the index of those after the change; a new function belongs at the end.
const SFunctionEntry STEAM_FUNCTIONS[] = {
    {"steam_activate_overlay", F_Steam_ActivateOverlay, 1},
    {"steam_is_overlay_enabled", F_Steam_OverlayEnabled, 0},
    {"steam_is_overlay_activated", F_Steam_OverlayActive, 0},
    {"steam_get_persona_name", F_Steam_GetPersonalName, 0},
    {"steam_initialised", F_Steam_Initialised, 0},
    {"steam_is_cloud_enabled_for_app", F_Steam_IsCloudEnabledForApp, 0},
    {"steam_is_cloud_enabled_for_account", F_Steam_IsCloudEnabledForAccount, 0},
    {"steam_file_persisted", F_Steam_FilePersisted, 1},
    {"steam_get_quota_total", F_Steam_GetQuotaTotal, 0},
    {"steam_get_quota_free", F_Steam_GetQuotaFree, 0},
    {"steam_file_write", F_Steam_FileWrite, 3},
    {"steam_file_write_file", F_Steam_FileWriteFile, 2},
    {"steam_file_read", F_Steam_FileRead, 1},
    {"steam_file_delete", F_Steam_FileDelete, 1},
    {"steam_file_exists", F_Steam_FileExists, 1},
    {"steam_file_size", F_Steam_FileSize, 1},
    {"steam_file_share", F_Steam_FileShare, 1},
    {"steam_publish_workshop_file", F_Steam_PublishWorkshopFile, 4},
    {"steam_is_screenshot_requested", F_Steam_IsScreenshotRequested, 0},
    {"steam_send_screenshot", F_Steam_SendScreenshotToSteam, 3},
    {"steam_is_user_logged_on", F_Steam_IsLoggedOn, 0},
    {"steam_get_user_steam_id", F_Steam_GetSteamID, 0},
    {"steam_current_game_language", F_SteamCurrentGameLanguage, 1},
    {"steam_available_languages", F_SteamAvailableGameLanguages, 1},
    {"steam_activate_overlay_browser", F_Steam_ActivateOverlayBrowser, 1},
    {"steam_activate_overlay_user", F_Steam_ActivateOverlayUser, 2},
    {"steam_activate_overlay_store", F_Steam_ActivateOverlayStore, 1},
    {"steam_get_user_persona_name", F_Steam_GetUserPersonaName, 1},
    {"steam_set_achievement", F_Steam_SetAchievement, 1},
    {"steam_get_achievement", F_Steam_GetAchievement, 1},
    {"steam_clear_achievement", F_Steam_ClearAchievement, 1},
    {"steam_set_stat_int", F_Steam_SetStatInt, 2},
    {"steam_set_stat_float", F_Steam_SetStatFloat, 2},
    {"steam_set_stat_avg_rate", F_Steam_SetStatAvgRate, 3},
    {"steam_get_stat_int", F_Steam_GetStatInt, 1},
    {"steam_get_stat_float", F_Steam_GetStatFloat, 1},
    {"steam_get_stat_avg_rate", F_Steam_GetStatAvgRate, 1},
    {"steam_reset_all_stats", F_Steam_ResetAllStats, 0},
    {"steam_reset_all_stats_achievements", F_Steam_ResetAllStatsAchievements, 0},
    {"steam_stats_ready", F_Steam_StatsReady, 0},
    {"steam_create_leaderboard", F_Steam_CreateLeaderboard, 3},
    {"steam_upload_score", F_Steam_UploadScore, 2},
    {"steam_download_scores_around_user", F_Steam_DownloadScoresUserRange, 3},
    {"steam_download_scores", F_Steam_DownloadScores, 3},
    {"steam_download_friends_scores", F_Steam_DownloadFriendsScores, 1},
    {"steam_upload_score_buffer", F_Steam_UploadScoreBuffer, 3},
    {"steam_upload_score_ext", F_Steam_UploadScoreExt, 3},
    {"steam_upload_score_buffer_ext", F_Steam_UploadScoreBufferExt, 4},
    {"steam_get_app_id", F_Steam_GetAppId, 0},
    {"steam_get_user_account_id", F_Steam_GetUserAccountId, 0},
    {"steam_ugc_download", F_Steam_UGCDownload, 2},
    {"steam_ugc_create_item", F_SteamUGC_CreateItem, 2},
    {"steam_ugc_start_item_update", F_SteamUGC_StartItemUpdate, 2},
    {"steam_ugc_set_item_title", F_SteamUGC_SetItemTitle, 2},
    {"steam_ugc_set_item_description", F_SteamUGC_SetItemDesc, 2},
    {"steam_ugc_set_item_visibility", F_SteamUGC_SetItemVis, 2},
    {"steam_ugc_set_item_tags", F_SteamUGC_SetItemTags, 2},
    {"steam_ugc_set_item_content", F_SteamUGC_SetItemContent, 2},
    {"steam_ugc_set_item_preview", F_SteamUGC_SetItemPreview, 2},
    {"steam_ugc_submit_item_update", F_SteamUGC_SubmitItemUpdate, 2},
    {"steam_ugc_get_item_update_progress", F_SteamUGC_GetItemUpdateProgress, 2},
    {"steam_ugc_subscribe_item", F_SteamUGC_SubscribeItem, 1},
    {"steam_ugc_unsubscribe_item", F_SteamUGC_UnsubscribeItem, 1},
    {"steam_ugc_num_subscribed_items", F_SteamUGC_GetNumSubscribedItems, 0},
    {"steam_ugc_get_subscribed_items", F_SteamUGC_GetSubscribedItems, 1},
    {"steam_ugc_get_item_install_info", F_SteamUGC_GetItemInstallInfo, 2},
    {"steam_ugc_get_item_update_info", F_SteamUGC_GetItemUpdateInfo, 2},
    {"steam_ugc_request_item_details", F_SteamUGC_RequestItemDetails, 2},
    {"steam_ugc_create_query_user", F_SteamUGC_CreateQueryUser, 4},
    {"steam_ugc_create_query_user_ex", F_SteamUGC_CreateQueryUserEx, 7},
    {"steam_ugc_create_query_all", F_SteamUGC_CreateQueryAll, 3},
    {"steam_ugc_create_query_all_ex", F_SteamUGC_CreateQueryAllEx, 5},
    {"steam_ugc_query_set_cloud_filename_filter", F_SteamUGC_QuerySetCloudFilenameFilter, 2},
    {"steam_ugc_query_set_match_any_tag", F_SteamUGC_QuerySetMatchAnyTag, 2},
    {"steam_ugc_query_set_search_text", F_SteamUGC_QuerySetSearchText, 2},
    {"steam_ugc_query_set_ranked_by_trend_days", F_SteamUGC_QuerySetRankedByTrendDays, 2},
    {"steam_ugc_query_add_required_tag", F_SteamUGC_QueryAddRequiredTag, 2},
    {"steam_ugc_query_add_excluded_tag", F_SteamUGC_QueryAddExcludedTag, 2},
    {"steam_ugc_query_set_return_long_description", F_SteamUGC_SetReturnLongDesc, 2},
    {"steam_ugc_query_set_return_total_only", F_SteamUGC_QuerySetReturnTotalOnly, 2},
    {"steam_ugc_query_set_allow_cached_response", F_SteamUGC_QuerySetAllowCachedResponse, 2},
    {"steam_ugc_send_query", F_SteamUGC_SendQuery, 1},
};

} // namespace

// Script name and handler name are tied together only by their row and need not resemble each
// other: steam_get_persona_name runs F_Steam_GetPersonalName, and
// steam_ugc_query_set_return_long_description runs F_SteamUGC_SetReturnLongDesc. Renaming a
// handler therefore leaves scripts alone, while renaming the string changes what scripts must
// call.
void InitSteamFunctions()
{
    // No result is looked at here, so the registration below goes ahead however the start turned
    // out. The handlers can therefore be registered while the client is absent, and the services
    // behind them have to cope with that themselves, as the cloud-file functions do by testing for
    // a null storage interface.
    Steam_Init();
    // The row count is worked out from the array, so a new row needs no second edit and the table
    // needs no end marker. With three rows the division is three times the entry size over one
    // entry size, which gives 3. This holds only while STEAM_FUNCTIONS is a true array in view of
    // this line; through a pointer, sizeof would measure the pointer and the count would be wrong.
    Family_Register(STEAM_FUNCTIONS, sizeof STEAM_FUNCTIONS / sizeof STEAM_FUNCTIONS[0]);
}
