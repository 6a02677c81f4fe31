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

bool g_OSPauseEventRaised = false;
bool g_OSPauseEvent = false;

namespace {

// TODO: stands for the functions of the families whose services are not built yet (named at
// each family); it leaves the result undefined.
void Pending(RValue&, CInstance*, CInstance*, int, RValue*) {}

// Families 1 to 22, in registration order.
const SFunctionEntry s_functions[] = {
    // 1. virtual keys
    // TODO(cloud saves and virtual keys): families 1 and 3.
    {"Zumo_AddVirtualKey", Pending, 5},
    {"Zumo_DeleteVirtualKey", Pending, 1},
    {"Zumo_ShowVirtualKey", Pending, 1},
    {"Zumo_HideVirtualKey", Pending, 1},
    {"virtual_key_add", Pending, 5},
    {"virtual_key_delete", Pending, 1},
    {"virtual_key_show", Pending, 1},
    {"virtual_key_hide", Pending, 1},
    // 2. achievements
    // TODO(achievements): families 2 and 10.
    {"Zumo_LoginAchievements", Pending, 0},
    {"Zumo_LogoutAchievements", Pending, 0},
    {"Zumo_PostAchievement", Pending, 2},
    {"Zumo_PostScore", Pending, 2},
    {"Zumo_AchievementsAvailable", Pending, 0},
    {"achievement_available", Pending, 0},
    {"achievement_post_score", Pending, 2},
    {"achievement_post", Pending, 2},
    {"achievement_increment", Pending, 2},
    {"achievement_event", Pending, 1},
    {"achievement_login", Pending, 0},
    {"achievement_logout", Pending, 0},
    {"achievement_reset", Pending, 0},
    {"achievement_show_achievements", Pending, 0},
    {"achievement_show", Pending, 2},
    {"achievement_show_leaderboards", Pending, 0},
    {"achievement_load_friends", Pending, 0},
    {"achievement_load_leaderboard", Pending, 4},
    {"achievement_get_pic", Pending, 1},
    {"achievement_get_info", Pending, 1},
    {"achievement_load_progress", Pending, 0},
    {"achievement_send_challenge", Pending, 5},
    {"achievement_get_challenges", Pending, 0},
    {"achievement_show_challenge_notifications", Pending, 3},
    // 3. cloud saves
    {"cloud_file_save", Pending, 2, true},
    {"cloud_string_save", Pending, 2, true},
    {"cloud_synchronise", Pending, 0, true},
    // 4. URLs
    // TODO(digests, encodings and URLs): families 4 and 14.
    {"Zumo_OpenURL", Pending, 1},
    {"Zumo_OpenURL_ext", Pending, 2},
    {"Zumo_OpenURL_full", Pending, 3},
    {"url_open", Pending, 1},
    {"url_open_ext", Pending, 2},
    {"url_open_full", Pending, 3},
    {"url_get_domain", Pending, 1},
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
    // TODO(application, GUI layer and device mouse): families 9, 20 and 21 and the mouse rows of 11.
    {"display_set_gui_size", Pending, 2},
    {"display_get_gui_width", Pending, 0},
    {"display_get_gui_height", Pending, 0},
    {"display_set_gui_maximise", Pending, 2},
    // 10. challenges and leaderboard mapping
    {"Zumo_OF_StartDashboard", Pending, 0},
    {"Zumo_OF_AddAchievement", Pending, 2},
    {"Zumo_OF_AddLeaderboard", Pending, 3},
    {"Zumo_OF_SendChallenge", Pending, 3},
    {"Zumo_OF_SendInvite", Pending, 1},
    {"Zumo_OF_SendSocial", Pending, 3},
    {"Zumo_OF_SetURL", Pending, 1},
    {"Zumo_OF_AcceptChallenge", Pending, 0},
    {"Zumo_OF_IsOnline", Pending, 0},
    {"Zumo_OF_SendChallengeResult", Pending, 2},
    {"openfeint_start", Pending, 0},
    {"achievement_map_achievement", Pending, 2},
    {"achievement_map_leaderboard", Pending, 3},
    {"openfeint_send_challenge", Pending, 3},
    {"openfeint_send_invite", Pending, 1},
    {"openfeint_send_social", Pending, 3},
    {"openfeint_set_url", Pending, 1},
    {"openfeint_accept_challenge", Pending, 0},
    {"achievement_login_status", Pending, 0},
    {"openfeint_send_result", Pending, 2},
    // 11. mouse devices, tilt and keypad
    {"Zumo_MouseCheckButton", Pending, 2},
    {"Zumo_MouseCheckButtonPressed", Pending, 2},
    {"Zumo_MouseCheckButtonReleased", Pending, 2},
    {"Zumo_MouseX", Pending, 1},
    {"Zumo_MouseY", Pending, 1},
    {"Zumo_MouseXRaw", Pending, 1},
    {"Zumo_MouseYRaw", Pending, 1},
    {"Zumo_GetTiltX", F_Zumo_GetTiltX, 0},
    {"Zumo_GetTiltY", F_Zumo_GetTiltY, 0},
    {"Zumo_GetTiltZ", F_Zumo_GetTiltZ, 0},
    {"Zumo_IsKeypadOpen", F_Zumo_IsKeypadOpen, 0},
    {"device_mouse_check_button", Pending, 2},
    {"device_mouse_check_button_pressed", Pending, 2},
    {"device_mouse_check_button_released", Pending, 2},
    {"device_mouse_x", Pending, 1},
    {"device_mouse_y", Pending, 1},
    {"device_mouse_raw_x", Pending, 1},
    {"device_mouse_raw_y", Pending, 1},
    {"device_mouse_x_to_gui", Pending, 1},
    {"device_mouse_y_to_gui", Pending, 1},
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
    {"base64_encode", Pending, 1},
    {"base64_decode", Pending, 1},
    {"md5_string_unicode", Pending, 1},
    {"md5_string_utf8", Pending, 1},
    {"md5_file", Pending, 1},
    {"sha1_string_unicode", Pending, 1},
    {"sha1_string_utf8", Pending, 1},
    {"sha1_file", Pending, 1},
    // 15. network, power and orientation
    // TODO(machine tag, directory test and orientation): the power and orientation rows.
    {"os_is_network_connected", F_Zumo_IsNetworkConnected, 0},
    {"os_powersave_enable", Pending, 1},
    {"os_lock_orientation", Pending, 1},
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
    {"qsl_release_mode", Pending, 1, true},
    {"application_surface_draw_enable", Pending, 1, true},
    {"application_get_position", Pending, 0},
    {"application_surface_enable", Pending, 1, true},
    {"application_surface_is_enabled", Pending, 0, true},
    // 21. player launch
    {"kzg_player_run", Pending, 4},
    {"kzg_player_restarted", Pending, 0},
    {"kzg_player_launch_args", Pending, 0},
    // 22. extension stubs
    {"extension_stubfunc_real", F_Stub_Zero, 0},
    {"extension_stubfunc_string", F_Stub_EmptyString, 0},
};

// Family 23: the functions of other platforms, all answering -1, all with flag 1.
struct SUnsupportedFunction {
    const char* name;
    int argumentCount;
};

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

void InitZumoFunctions()
{
    if (!g_pComsMutex)
        g_pComsMutex = new Mutex("comsachievementcache");
    UpdateCache();
    Set_AchievementSystem(AreOnlineAchievementsAvailable());
    Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]);
    for (const SUnsupportedFunction& f : s_unsupported)
        Function_Add(f.name, F_Platform_Function_Not_Supported, f.argumentCount, true);
    InitJavaScriptFunctions();
}

void UpdateZumoFunctions()
{
    UpdateAchievementCache();
    UpdateOSEvents();
}

void QuitZumoFunctions() { FlushAchievementCache(); }

void RaiseOSPauseEvent() { g_OSPauseEventRaised = true; }

void RaiseOSPauseEvent_Metro(bool suspending)
{
    if (suspending) {
        g_OSPauseEventRaised = true;
        return;
    }
    g_OSPauseEventRaised = false;
    g_OSPauseEvent = false;
    if (!g_bWaitForDebuggerConnect && !DebuggerIsConnected())
        Run_Paused = false;
}

void UpdateOSEvents()
{
    if (g_OSPauseEventRaised) {
        dbg_csol->Output("Pause event has been registered for this frame\n");
        g_OSPauseEvent = true;
        g_OSPauseEventRaised = false;
    } else if (g_OSPauseEvent) {
        dbg_csol->Output("Pause event has been unregistered\n");
        g_OSPauseEvent = false;
    }
}
