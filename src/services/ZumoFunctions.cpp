// The platform-service module's life cycle: its locks, the registration of its 345 script
// functions in their one order (the order fixes their call indices), the per-step update with
// the one-step pause flag, and the shutdown.

#include "services/ZumoFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/Console.h"
#include "core/Mutex.h"
#include "gameloop/MainLoop.h"
#include "gameloop/QSLFunctions.h"
#include "js/JavaScript.h"
#include "services/AchievementCache.h"
#include "services/ZumoFamilies.h"
#include "vm/DebuggerLink.h"

// Binds the script-visible names of the platform services to their routines and turns operating
// system pause notices into a flag that scripts can read for one step. InitZumoFunctions sets up
// the achievement side first, then registers the main table, the not-supported table and the
// JavaScript functions. From then on UpdateZumoFunctions moves the achievement cache and the pause
// state on by one step at a time, and QuitZumoFunctions writes out and frees the cache. The pause
// state is a pair of flags: the raise functions set g_OSPauseEventRaised, and UpdateOSEvents turns
// it into g_OSPauseEvent, so a notice shows up only at a step boundary.
bool g_OSPauseEvent = false;

namespace {

// Families 1 to 22, in registration order.
const SFunctionEntry s_functions[] = {
    // 1. virtual keys
    {"Zumo_AddVirtualKey", F_IO_AddVirtualKey, 5},
    {"Zumo_DeleteVirtualKey", F_IO_DeleteVirtualKey, 1},
    {"Zumo_ShowVirtualKey", F_IO_ShowVirtualKey, 1},
    {"Zumo_HideVirtualKey", F_IO_HideVirtualKey, 1},
    {"virtual_key_add", F_IO_AddVirtualKey, 5},
    {"virtual_key_delete", F_IO_DeleteVirtualKey, 1},
    {"virtual_key_show", F_IO_ShowVirtualKey, 1},
    {"virtual_key_hide", F_IO_HideVirtualKey, 1},
    // 2. achievements
    {"Zumo_LoginAchievements", F_Zumo_LoginAchievements, 0},
    {"Zumo_LogoutAchievements", F_Zumo_LogoutAchievements, 0},
    {"Zumo_PostAchievement", F_Zumo_PostAchievement, 2},
    {"Zumo_PostScore", F_Zumo_PostScore, 2},
    {"Zumo_AchievementsAvailable", F_Zumo_AchievementsAvailable, 0},
    {"achievement_available", F_Zumo_AchievementsAvailable, 0},
    {"achievement_post_score", F_Zumo_PostScore, 2},
    {"achievement_post", F_Zumo_PostAchievement, 2},
    {"achievement_increment", F_Zumo_IncrementAchievement, 2},
    {"achievement_event", F_Zumo_AchievementEvent, 1},
    {"achievement_login", F_Zumo_LoginAchievements, 0},
    {"achievement_logout", F_Zumo_LogoutAchievements, 0},
    {"achievement_reset", F_Zumo_AchievementReset, 0},
    {"achievement_show_achievements", F_Zumo_AchievementsShowAchievements, 0},
    {"achievement_show", F_Zumo_AchievementsShow, 2},
    {"achievement_show_leaderboards", F_Zumo_AchievementsShowLeaderboards, 0},
    {"achievement_load_friends", F_Zumo_AchievementsLoadFriends, 0},
    {"achievement_load_leaderboard", F_Zumo_AchievementLoadLeaderboard, 4},
    {"achievement_get_pic", F_Zumo_Achievement_GetPic, 1},
    {"achievement_get_info", F_Zumo_Achievement_GetInfo, 1},
    {"achievement_load_progress", F_Zumo_AchievementLoadProgress, 0},
    {"achievement_send_challenge", F_Zumo_AchievementSendChallenge, 5},
    {"achievement_get_challenges", F_Zumo_AchievementGetChallenges, 0},
    {"achievement_show_challenge_notifications", F_Zumo_AchievementShowChallengeNotifications, 3},
    // 3. cloud saves
    {"cloud_file_save", F_Zumo_CloudFileSave, 2, true},
    {"cloud_string_save", F_Zumo_CloudStringSave, 2, true},
    {"cloud_synchronise", F_Zumo_CloudSynchronise, 0, true},
    // 4. URLs
    {"Zumo_OpenURL", F_Zumo_OpenURL, 1},
    {"Zumo_OpenURL_ext", F_Zumo_OpenURL_ext, 2},
    {"Zumo_OpenURL_full", F_Zumo_OpenURL_full, 3},
    {"url_open", F_Zumo_OpenURL, 1},
    {"url_open_ext", F_Zumo_OpenURL_ext, 2},
    {"url_open_full", F_Zumo_OpenURL_full, 3},
    {"url_get_domain", F_Zumo_GetDomain, 1},
    // 5. ads, clickables and rating
    {"Zumo_EnableAds", F_Zumo_EnableAds, 5},
    {"Zumo_DisableAds", F_Zumo_DisableAds, 0},
    {"Zumo_LeaveRating", F_Zumo_LeaveRating, 4},
    {"ads_enable", F_Ads_Enable, 3},
    {"ads_disable", F_Zumo_DisableAds, 1},
    {"ads_event", F_Ads_Event, 1},
    {"ads_event_preload", F_Ads_Event, 1},
    {"ads_get_display_width", F_Ads_GetDisplaySize, 1},
    {"ads_get_display_height", F_Ads_GetDisplaySize, 1},
    {"ads_move", F_Ads_Move, 3},
    {"ads_interstitial_available", F_Stub_Zero, 0},
    {"ads_interstitial_display", F_Stub_Zero, 0},
    {"ads_engagement_available", F_Stub_Zero, 1},
    {"ads_engagement_launch", F_Stub_Undefined, 1},
    {"ads_engagement_active", F_Stub_Zero, 1},
    {"ads_setup", F_Ads_Event, 2},
    {"ads_set_reward_callback", F_Stub_Undefined, 1},
    {"clickable_add", F_Stub_Undefined, 6},
    {"clickable_add_ext", F_Stub_Undefined, 8},
    {"clickable_change", F_Stub_Undefined, 4},
    {"clickable_change_ext", F_Stub_Undefined, 5},
    {"clickable_delete", F_Stub_Undefined, 1},
    {"clickable_exists", F_Stub_Undefined, 1},
    {"clickable_set_style", F_Stub_Undefined, 2},
    {"shop_leave_rating", F_Zumo_LeaveRating, 4},
    // 6. timer, platform and system information
    {"Zumo_GetTimer", F_Zumo_GetTimer, 0},
    {"Zumo_GetPlatform", F_Zumo_GetPlatform, 0},
    {"Zumo_GetDevice", F_Zumo_GetDevice, 0},
    {"Zumo_GetCPUDetails", F_Zumo_GetCPUDetails, 0},
    {"Zumo_GetConfig", F_Zumo_GetConfig, 0},
    {"get_timer", F_Zumo_GetTimer, 0},
    {"os_get_config", F_Zumo_GetConfig, 0},
    {"os_get_info", F_Zumo_OsGetInfo, 0},
    {"os_get_language", F_Zumo_GetLanguage, 0},
    {"os_get_region", F_Zumo_GetRegion, 0},
    // 7. permissions
    {"os_request_permission", F_Stub_Zero, 1},
    {"os_check_permission", F_Stub_Zero, 1},
    // 8. compiled-code test and DPI
    {"code_is_compiled", F_CodeIsCompiled, 0},
    {"display_get_dpi_x", F_Zumo_GetDPIX, 0},
    {"display_get_dpi_y", F_Zumo_GetDPIY, 0},
    // 9. GUI layer size
    {"display_set_gui_size", F_Zumo_SetGUISize, 2},
    {"display_get_gui_width", F_Zumo_GetGUIWidth, 0},
    {"display_get_gui_height", F_Zumo_GetGUIHeight, 0},
    {"display_set_gui_maximise", F_Zumo_SetGUIMaximise, 2},
    // 10. challenges and leaderboard mapping
    {"Zumo_OF_StartDashboard", F_Zumo_OF_StartDashboard, 0},
    {"Zumo_OF_AddAchievement", F_Zumo_OF_AddAchievement, 2},
    {"Zumo_OF_AddLeaderboard", F_Zumo_OF_AddLeaderboard, 3},
    {"Zumo_OF_SendChallenge", F_Zumo_OF_SendChallenge, 3},
    {"Zumo_OF_SendInvite", F_Zumo_OF_SendInvite, 1},
    {"Zumo_OF_SendSocial", F_Zumo_OF_SendSocial, 3},
    {"Zumo_OF_SetURL", F_Zumo_OF_SetURL, 1},
    {"Zumo_OF_AcceptChallenge", F_Zumo_OF_AcceptChallenge, 0},
    {"Zumo_OF_IsOnline", F_Zumo_Achievement_IsOnline, 0},
    {"Zumo_OF_SendChallengeResult", F_Zumo_OF_SendChallengeResult, 2},
    {"openfeint_start", F_Zumo_OF_StartDashboard, 0},
    {"achievement_map_achievement", F_Zumo_OF_AddAchievement, 2},
    {"achievement_map_leaderboard", F_Zumo_OF_AddLeaderboard, 3},
    {"openfeint_send_challenge", F_Zumo_OF_SendChallenge, 3},
    {"openfeint_send_invite", F_Zumo_OF_SendInvite, 1},
    {"openfeint_send_social", F_Zumo_OF_SendSocial, 3},
    {"openfeint_set_url", F_Zumo_OF_SetURL, 1},
    {"openfeint_accept_challenge", F_Zumo_OF_AcceptChallenge, 0},
    {"achievement_login_status", F_Zumo_Achievement_IsOnline, 0},
    {"openfeint_send_result", F_Zumo_OF_SendChallengeResult, 2},
    // 11. mouse devices, tilt and keypad
    {"Zumo_MouseCheckButton", F_Zumo_MouseCheckButton, 2},
    {"Zumo_MouseCheckButtonPressed", F_Zumo_MouseCheckButtonPressed, 2},
    {"Zumo_MouseCheckButtonReleased", F_Zumo_MouseCheckButtonReleased, 2},
    {"Zumo_MouseX", F_Zumo_MouseX, 1},
    {"Zumo_MouseY", F_Zumo_MouseY, 1},
    {"Zumo_MouseXRaw", F_Zumo_MouseXRaw, 1},
    {"Zumo_MouseYRaw", F_Zumo_MouseYRaw, 1},
    {"Zumo_GetTiltX", F_Zumo_GetTiltX, 0},
    {"Zumo_GetTiltY", F_Zumo_GetTiltY, 0},
    {"Zumo_GetTiltZ", F_Zumo_GetTiltZ, 0},
    {"Zumo_IsKeypadOpen", F_Zumo_IsKeypadOpen, 0},
    {"device_mouse_check_button", F_Zumo_MouseCheckButton, 2},
    {"device_mouse_check_button_pressed", F_Zumo_MouseCheckButtonPressed, 2},
    {"device_mouse_check_button_released", F_Zumo_MouseCheckButtonReleased, 2},
    {"device_mouse_x", F_Zumo_MouseX, 1},
    {"device_mouse_y", F_Zumo_MouseY, 1},
    {"device_mouse_raw_x", F_Zumo_MouseXRaw, 1},
    {"device_mouse_raw_y", F_Zumo_MouseYRaw, 1},
    {"device_mouse_x_to_gui", F_MouseXToGUI, 1},
    {"device_mouse_y_to_gui", F_MouseYToGUI, 1},
    {"device_get_tilt_x", F_Zumo_GetTiltX, 0},
    {"device_get_tilt_y", F_Zumo_GetTiltY, 0},
    {"device_get_tilt_z", F_Zumo_GetTiltZ, 0},
    {"device_is_keypad_open", F_Zumo_IsKeypadOpen, 0},
    // 12. social network
    {"facebook_init", F_Stub_Zero, 0},
    {"facebook_login", F_Facebook_Login, 2},
    {"facebook_status", F_Facebook_Status, 0},
    {"facebook_graph_request", F_Facebook_GraphRequest, 4},
    {"facebook_dialog", F_Facebook_Dialog, 3},
    {"facebook_logout", F_Stub_Zero, 0},
    {"facebook_user_id", F_Stub_EmptyString, 0},
    {"facebook_accesstoken", F_Stub_EmptyString, 0},
    {"facebook_launch_offerwall", F_Stub_Zero, 1},
    {"facebook_post_message", F_Facebook_PostMessage, 7},
    {"facebook_send_invite", F_Facebook_SendInvite, 5},
    {"facebook_check_permission", F_Stub_Zero, 1},
    {"facebook_request_read_permissions", F_Stub_Zero, 1},
    {"facebook_request_publish_permissions", F_Stub_Zero, 1},
    // 13. pause and focus
    {"Zumo_OSPauseEvent", F_Zumo_OSPauseEvent, 0},
    {"os_is_paused", F_Zumo_OSPauseEvent, 0},
    {"window_has_focus", F_Zumo_OSHasFocus, 0},
    // 14. encodings and digests
    {"base64_encode", F_Zumo_Base64Encode, 1},
    {"base64_decode", F_Zumo_Base64Decode, 1},
    {"md5_string_unicode", F_Zumo_MD5Unicode, 1},
    {"md5_string_utf8", F_Zumo_MD5Utf8, 1},
    {"md5_file", F_Zumo_MD5File, 1},
    {"sha1_string_unicode", F_Zumo_SHA1Unicode, 1},
    {"sha1_string_utf8", F_Zumo_SHA1Utf8, 1},
    {"sha1_file", F_Zumo_SHA1File, 1},
    // 15. network, power and orientation
    {"os_is_network_connected", F_Zumo_IsNetworkConnected, 0},
    {"os_powersave_enable", F_Zumo_PowersaveEnable, 1},
    {"os_lock_orientation", F_Zumo_LockOrientation, 1},
    // 16. analytics
    {"analytics_event", F_Analytics_Event, 1},
    {"analytics_event_ext", F_Analytics_EventExt, -1},
    // 17. phone tiles
    {"winphone_tile_title", F_WinPhone_TileTitle, 1},
    {"winphone_tile_count", F_WinPhone_TileUnchecked, 1},
    {"winphone_tile_back_title", F_WinPhone_TileBackTitle, 1},
    {"winphone_tile_back_content", F_WinPhone_TileBackContent, 1},
    {"winphone_tile_back_content_wide", F_WinPhone_TileBackContentWide, 1},
    {"winphone_tile_front_image", F_WinPhone_TileFrontImage, 1},
    {"winphone_tile_front_image_small", F_WinPhone_TileFrontImageSmall, 1},
    {"winphone_tile_front_image_wide", F_WinPhone_TileFrontImageWide, 1},
    {"winphone_tile_back_image", F_WinPhone_TileBackImage, 1},
    {"winphone_tile_back_image_wide", F_WinPhone_TileBackImageWide, 1},
    {"winphone_tile_background_color", F_WinPhone_TileUnchecked, 1},
    {"winphone_tile_background_colour", F_WinPhone_TileUnchecked, 1},
    {"winphone_tile_icon_image", F_WinPhone_TileIconImage, 1},
    {"winphone_tile_small_icon_image", F_WinPhone_TileSmallIconImage, 1},
    {"winphone_tile_wide_content", F_WinPhone_TileWideContent, 2},
    {"winphone_tile_cycle_images", F_WinPhone_TileCycleImages, -1},
    {"winphone_tile_small_background_image", F_WinPhone_TileSmallBackgroundImage, 1},
    // 18. online save service
    {"tombforgeLogin", F_Tombforge, 2},
    {"tombforgeSave", F_Tombforge, 2},
    {"tombforgeLoad", F_Tombforge, 1},
    {"tombforgeIsLoggedIn", F_Tombforge, 0},
    {"tombforgeIsLoaded", F_Tombforge, 0},
    // 19. haptics
    {"immersion_play_effect", F_Immersion_PlayEffect, 1},
    {"immersion_stop", F_Stub_Undefined, 0},
    // 20. release mode and application surface
    {"qsl_release_mode", F_QSLReleaseMode, 1, true},
    {"application_surface_draw_enable", F_QSLApplicationSurfaceDrawEnable, 1, true},
    {"application_get_position", F_ApplicationGetPos, 0},
    {"application_surface_enable", F_AppSurfaceEnable, 1, true},
    {"application_surface_is_enabled", F_AppSurfaceIsEnabled, 0, true},
    // 21. player launch
    {"kzg_player_run", F_PlayerRun, 4},
    {"kzg_player_restarted", F_PlayerRestarted, 0},
    {"kzg_player_launch_args", F_PlayerGetLaunchArgs, 0},
    // 22. extension stubs
    {"extension_stubfunc_real", F_Stub_Zero, 0},
    {"extension_stubfunc_string", F_Stub_EmptyString, 0},
};

// Family 23: the functions of other platforms, all answering -1, all with flag 1.
struct SUnsupportedFunction {
    // Points at a string literal in the table below, so the text stays valid for the whole life of
    // the process and nobody has to free it.
    const char* name;
    // The number of arguments the function is registered with. The value -1 stands for a variable
    // number, as it does in the main table for winphone_tile_cycle_images, which takes one to nine
    // file names.
    int argumentCount;
};

// A row needs no routine of its own because the loop in InitZumoFunctions gives them all the same
// one. The position of a row matters as much as its text: a row inserted, removed or moved here
// shifts the call index of the rows below it, and of whatever is registered after this table. The
// xboxone_ and xboxlive_ names are separate rows even where they differ only in the prefix, so
// each spelling has its own index.
const SUnsupportedFunction s_unsupported[] = {
    {"ps4_share_screenshot_enable", 1},
    {"ps4_share_video_enable", 1},
    {"xboxone_get_user_count", 0},
    {"xboxone_get_user", 1},
    {"xboxone_get_activating_user", 1},
    {"xboxone_user_is_active", 1},
    {"xboxone_user_is_guest", 1},
    {"xboxone_user_is_signed_in", 1},
    {"xboxone_user_is_remote", 1},
    {"xboxone_gamedisplayname_for_user", 1},
    {"xboxone_appdisplayname_for_user", 1},
    {"xboxone_user_id_for_user", 1},
    {"xboxone_agegroup_for_user", 1},
    {"xboxone_gamerscore_for_user", 1},
    {"xboxone_reputation_for_user", 1},
    {"xboxone_user_for_pad", 1},
    {"xboxone_pad_count_for_user", 1},
    {"xboxone_pad_for_user", 2},
    {"xboxone_sponsor_for_user", 2},
    {"xboxone_show_account_picker", 2},
    {"xboxone_sprite_add_from_gamerpicture", 4},
    {"xboxone_show_profile_card_for_user", 2},
    {"xboxone_generate_player_session_id", 0},
    {"xboxone_set_savedata_user", 1},
    {"xboxone_get_savedata_user", 0},
    {"xboxone_get_file_error", 0},
    {"xboxone_was_terminated", 0},
    {"xboxone_is_suspending", 0},
    {"xboxone_is_constrained", 0},
    {"xboxone_suspend", 0},
    {"xboxone_show_help", 1},
    {"xboxone_check_privilege", 3},
    {"xboxone_fire_event", -1},
    {"xboxone_get_stats_for_user", -1},
    {"xboxone_stats_setup", 2},
    {"xboxone_set_rich_presence", 3},
    {"xboxone_matchmaking_create", 4},
    {"xboxone_matchmaking_find", 3},
    {"xboxone_matchmaking_start", 1},
    {"xboxone_matchmaking_stop", 1},
    {"xboxone_matchmaking_session_get_users", 1},
    {"xboxone_matchmaking_session_leave", 1},
    {"xboxone_matchmaking_send_invites", 3},
    {"xboxone_matchmaking_set_joinable_session", 2},
    {"xboxone_matchmaking_join_invite", 4},
    {"xboxone_chat_add_user_to_channel", 2},
    {"xboxone_chat_remove_user_from_channel", 2},
    {"xboxone_chat_set_muted", 1},
    {"xboxone_set_service_configuration_id", 1},
    {"xboxone_read_player_leaderboard", 4},
    {"xboxlive_get_user_count", 0},
    {"xboxlive_get_user", 1},
    {"xboxlive_get_activating_user", 1},
    {"xboxlive_user_is_active", 1},
    {"xboxlive_user_is_guest", 1},
    {"xboxlive_user_is_signed_in", 1},
    {"xboxlive_user_is_remote", 1},
    {"xboxlive_gamedisplayname_for_user", 1},
    {"xboxlive_appdisplayname_for_user", 1},
    {"xboxlive_user_id_for_user", 1},
    {"xboxlive_agegroup_for_user", 1},
    {"xboxlive_gamerscore_for_user", 1},
    {"xboxlive_reputation_for_user", 1},
    {"xboxlive_user_for_pad", 1},
    {"xboxlive_pad_count_for_user", 1},
    {"xboxlive_pad_for_user", 2},
    {"xboxlive_sponsor_for_user", 2},
    {"xboxlive_show_account_picker", 2},
    {"xboxlive_sprite_add_from_gamerpicture", 4},
    {"xboxlive_show_profile_card_for_user", 2},
    {"xboxlive_generate_player_session_id", 0},
    {"xboxlive_read_player_leaderboard", 4},
    {"xboxlive_set_savedata_user", 1},
    {"xboxlive_get_savedata_user", 0},
    {"xboxlive_get_file_error", 0},
    {"xboxlive_fire_event", -1},
    {"xboxlive_get_stats_for_user", -1},
    {"xboxlive_stats_setup", 2},
    {"xboxlive_set_rich_presence", 3},
    {"xboxlive_matchmaking_create", 4},
    {"xboxlive_matchmaking_find", 3},
    {"xboxlive_matchmaking_start", 1},
    {"xboxlive_matchmaking_stop", 1},
    {"xboxlive_matchmaking_session_get_users", 1},
    {"xboxlive_matchmaking_session_leave", 1},
    {"xboxlive_matchmaking_send_invites", 3},
    {"xboxlive_matchmaking_set_joinable_session", 2},
    {"xboxlive_matchmaking_join_invite", 4},
    {"xboxlive_chat_add_user_to_channel", 2},
    {"xboxlive_chat_remove_user_from_channel", 2},
    {"xboxlive_chat_set_muted", 2},
    {"xboxlive_set_service_configuration_id", 1},
    {"uwp_was_terminated", 0},
    {"uwp_is_suspending", 0},
    {"uwp_is_constrained", 0},
    {"uwp_suspend", 0},
    {"uwp_show_help", 1},
    {"uwp_check_privilege", 3},
    {"psn_get_leaderboard_score_range", 4},
    {"psn_default_user_name", 0},
    {"psn_name_for_pad", 1},
    {"psn_unlock_trophy", 2},
    {"psn_init_np_libs", 3},
    {"psn_exit_np_libs", 0},
    {"psn_get_leaderboard_score", 2},
    {"psn_post_leaderboard_score", 3},
    {"psn_post_leaderboard_score_comment", 4},
    {"psn_check_np_availability", 2},
    {"psn_tick_error_dialog", 0},
    {"psn_get_friends_scores", 4},
    {"psn_name_for_user", 1},
    {"psn_default_user", 0},
    {"psn_user_for_pad", 1},
    {"psn_set_content_restriction", 1},
    {"psn_load_modules", 0},
    {"psn_get_avatar_url", 1},
    {"psn_get_tus_data", 2},
    {"psn_set_tus_data", 4},
    {"psn_get_tus_variable", 2},
    {"psn_set_tus_variable", 3},
    {"psn_delete_tus_data", 2},
    {"psn_content_restriction_add", 2},
    {"psn_net_check", 1},
    {"psn_setup_trophies", 0},
    {"psn_tick", 0},
    {"psn_init_trophy", 1},
    {"psn_np_status", 1},
    {"psn_show_error_dialog", 1},
    {"psn_check_free_space", 2},
    {"matchmaking_reset_create_params", 0},
    {"matchmaking_add_create_param", 2},
    {"matchmaking_session_create", 2},
    {"matchmaking_session_get_users", 1},
    {"matchmaking_session_get_owner", 1},
    {"matchmaking_session_set_closed", 1},
    {"matchmaking_session_set_open", 1},
    {"matchmaking_reset_find_params", 0},
    {"matchmaking_add_find_param", 3},
    {"matchmaking_session_find", 0},
    {"matchmaking_session_join", 1},
    {"matchmaking_session_leave", 1},
    {"matchmaking_session_update", 1},
    {"matchmaking_start", 2},
    {"matchmaking_stop", 0},
    {"matchmaking_send_invites", 3},
    {"matchmaking_tick_invites", 0},
    {"matchmaking_join_invite", 1},
    {"video_open", 1},
    {"video_close", 0},
    {"video_draw", 0},
    {"video_set_volume", 1},
};

} // namespace

// Brings the module up at the start of a run. The achievement steps come before the registration,
// and the three registration steps must keep their order, since a function's index follows from
// how many were added before it. QuitZumoFunctions is the counterpart for the cache, which is why
// the cache is set up again on each call while the mutex is made only once.
void InitZumoFunctions()
{
    // The mutex outlives a run: QuitZumoFunctions does not delete it, so a second start finds the
    // pointer set and keeps the same object. Without the test each restart would leak a mutex and
    // swap the lock under anyone still holding the old one. It is made before the first cache call
    // below, so the lock already exists when the cache work begins.
    if (!g_pComsMutex)
        g_pComsMutex = new Mutex("comsachievementcache");
    // Done on every start and not just the first, because the shutdown of the previous run has
    // freed the cache.
    UpdateCache();
    // The availability is asked for once, here, and the answer is handed straight on. The per-step
    // update in this file does not ask again.
    Set_AchievementSystem(AreOnlineAchievementsAvailable());
    // The division gives the number of rows, so a new row needs no count to be changed by hand. It
    // works only while s_functions is a true array; through a pointer the result would be wrong.
    // Several rows may share one routine under two names: the first row, Zumo_AddVirtualKey, and
    // the fifth, virtual_key_add, both bind F_IO_AddVirtualKey with 5 arguments, yet each takes an
    // index of its own.
    Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]);
    // Family 23 has to follow the main table so that its indices come after those of family 22.
    // The row {"video_open", 1}, for example, is added with the shared not-supported routine, 1
    // argument and the flag set. The name therefore still resolves in a script, and the call
    // answers -1 instead of failing as an unknown function.
    for (const SUnsupportedFunction& f : s_unsupported)
        Function_Add(f.name, F_Platform_Function_Not_Supported, f.argumentCount, true);
    // Comes last, so that anything it registers lands behind the two tables. Moving it up would
    // shift the indices of all the functions added after it.
    InitJavaScriptFunctions();
}

// Meant to run exactly once per step. A second call within the same step would end the pause event
// early: the first call would raise g_OSPauseEvent and the second would clear it before a script
// had a whole step to see it.
void UpdateZumoFunctions()
{
    // Gives the achievement cache its regular turn. Only the final flush and the release are left
    // to QuitZumoFunctions.
    UpdateAchievementCache();
    // Publishes or withdraws the pause flag for the step. Notices that arrive after this call wait
    // for the next one.
    UpdateOSEvents();
}

// Ends the run for the achievement cache only. The mutex stays for the next start, and the pause
// flags are left as they are.
void QuitZumoFunctions()
{
    // The flush must come before the release below: once the cache is freed, there is nothing left
    // to write out, and entries still waiting would be lost.
    FlushAchievementCache();
    // The next run loads the file again.
    FreeAchievementCache();
}

// Only leaves a note for UpdateOSEvents; a script sees no change until that runs. The note is a
// flag and not a counter, so three notices between two updates still make a single pause event.
void RaiseOSPauseEvent() { g_OSPauseEventRaised = true; }

// Handles both directions of a suspend notice. With true it does the same as RaiseOSPauseEvent;
// with false it withdraws the pause at once, without waiting for the next update, and may let the
// game run on.
void RaiseOSPauseEvent_Metro(bool suspending)
{
    // The early return keeps the resume steps below from wiping out the notice that has just been
    // set.
    if (suspending) {
        g_OSPauseEventRaised = true;
        return;
    }
    // Drops a notice that has not been published yet. If a suspend and a resume both arrive
    // between two updates, scripts never see a pause event at all.
    g_OSPauseEventRaised = false;
    // Takes back an event that is already published, so os_is_paused answers 0 from here on and
    // not just after the next update. With both flags down, UpdateOSEvents then has nothing to do
    // and does not log that the event was unregistered.
    g_OSPauseEvent = false;
    // The game is released only when no debugger is involved. While one is awaited or connected,
    // Run_Paused is left untouched, because the pause may be the debugger's own and a resume from
    // the system must not end it. The connection is asked about only if the game is not already
    // waiting for one.
    if (!g_bWaitForDebuggerConnect && !DebuggerIsConnected())
        Run_Paused = false;
}

// Moves the pause state on by one step. Take one notice raised during step 1: the next call finds
// it, sets g_OSPauseEvent and clears the notice; the call after that finds no notice and clears
// g_OSPauseEvent. The event is thus visible between exactly two calls, unless a resume withdraws
// it sooner.
void UpdateOSEvents()
{
    // The new notice is tested before the old event. If another one arrives while the event is
    // still up, the event stays up for a further step without a gap. The else keeps an event set
    // in this call from being cleared in the same call.
    if (g_OSPauseEventRaised) {
        dbg_csol->Output("Pause event has been registered for this frame\n");
        g_OSPauseEvent = true;
        // The notice is used up here. If it stayed set, each later call would take this branch
        // again and the event would never end.
        g_OSPauseEventRaised = false;
    } else if (g_OSPauseEvent) {
        dbg_csol->Output("Pause event has been unregistered\n");
        // Reached one call after the event was published, when no new notice has come in. When
        // both flags are down, neither branch runs and nothing is logged, so ordinary steps leave
        // the console quiet.
        g_OSPauseEvent = false;
    }
}
