// The steam_ family's registration: the 82 names in their order with their argument counts and
// flag 0, and, without a started layer, each name's fixed value with no error and no line.
#include "ServicesCall.h"

#include "services/Steam.h"
#include "support/Values.h"

namespace {

// One expected row; its place in the table is part of the expectation, since the test compares row
// i with the function registered at index i.
struct SSteamName {
    const char* name;
    int argumentCount;
    const char* result; // kind and text without the layer
};

// Most names give number -1 without the layer. Names that return text give an empty string, so
// their rows end in a space; the user's id and the four query handles are int64 -1;
// steam_reset_all_stats, steam_reset_all_stats_achievements and steam_ugc_start_item_update leave
// undefined. A new name has to go in at its registered position, or every later row is compared
// with the wrong function.
const SSteamName STEAM_NAMES[] = {
    {"steam_activate_overlay", 1, "number -1"},
    {"steam_is_overlay_enabled", 0, "number -1"},
    {"steam_is_overlay_activated", 0, "number -1"},
    {"steam_get_persona_name", 0, "string "},
    {"steam_initialised", 0, "number 0"},
    {"steam_is_cloud_enabled_for_app", 0, "number -1"},
    {"steam_is_cloud_enabled_for_account", 0, "number -1"},
    {"steam_file_persisted", 1, "number -1"},
    {"steam_get_quota_total", 0, "number -1"},
    {"steam_get_quota_free", 0, "number -1"},
    {"steam_file_write", 3, "number -1"},
    {"steam_file_write_file", 2, "number -1"},
    {"steam_file_read", 1, "string "},
    {"steam_file_delete", 1, "number -1"},
    {"steam_file_exists", 1, "number -1"},
    {"steam_file_size", 1, "number -1"},
    {"steam_file_share", 1, "number -1"},
    {"steam_publish_workshop_file", 4, "number -1"},
    {"steam_is_screenshot_requested", 0, "number -1"},
    {"steam_send_screenshot", 3, "number -1"},
    {"steam_is_user_logged_on", 0, "number -1"},
    {"steam_get_user_steam_id", 0, "int64 -1"},
    {"steam_current_game_language", 1, "string "},
    {"steam_available_languages", 1, "string "},
    {"steam_activate_overlay_browser", 1, "number 0"},
    {"steam_activate_overlay_user", 2, "number 0"},
    {"steam_activate_overlay_store", 1, "number 0"},
    {"steam_get_user_persona_name", 1, "number 0"},
    {"steam_set_achievement", 1, "number -1"},
    {"steam_get_achievement", 1, "number -1"},
    {"steam_clear_achievement", 1, "number -1"},
    {"steam_set_stat_int", 2, "number -1"},
    {"steam_set_stat_float", 2, "number -1"},
    {"steam_set_stat_avg_rate", 3, "number -1"},
    {"steam_get_stat_int", 1, "number -1"},
    {"steam_get_stat_float", 1, "number -1"},
    {"steam_get_stat_avg_rate", 1, "number -1"},
    {"steam_reset_all_stats", 0, "undefined undefined"},
    {"steam_reset_all_stats_achievements", 0, "undefined undefined"},
    {"steam_stats_ready", 0, "number -1"},
    {"steam_create_leaderboard", 3, "number -1"},
    {"steam_upload_score", 2, "number -1"},
    {"steam_download_scores_around_user", 3, "number -1"},
    {"steam_download_scores", 3, "number -1"},
    {"steam_download_friends_scores", 1, "number -1"},
    {"steam_upload_score_buffer", 3, "number -1"},
    {"steam_upload_score_ext", 3, "number -1"},
    {"steam_upload_score_buffer_ext", 4, "number -1"},
    {"steam_get_app_id", 0, "number -1"},
    {"steam_get_user_account_id", 0, "number -1"},
    {"steam_ugc_download", 2, "number -1"},
    {"steam_ugc_create_item", 2, "number -1"},
    {"steam_ugc_start_item_update", 2, "undefined undefined"},
    {"steam_ugc_set_item_title", 2, "number -1"},
    {"steam_ugc_set_item_description", 2, "number -1"},
    {"steam_ugc_set_item_visibility", 2, "number -1"},
    {"steam_ugc_set_item_tags", 2, "number -1"},
    {"steam_ugc_set_item_content", 2, "number -1"},
    {"steam_ugc_set_item_preview", 2, "number -1"},
    {"steam_ugc_submit_item_update", 2, "number -1"},
    {"steam_ugc_get_item_update_progress", 2, "number -1"},
    {"steam_ugc_subscribe_item", 1, "number -1"},
    {"steam_ugc_unsubscribe_item", 1, "number -1"},
    {"steam_ugc_num_subscribed_items", 0, "number -1"},
    {"steam_ugc_get_subscribed_items", 1, "number -1"},
    {"steam_ugc_get_item_install_info", 2, "number -1"},
    {"steam_ugc_get_item_update_info", 2, "number -1"},
    {"steam_ugc_request_item_details", 2, "number -1"},
    {"steam_ugc_create_query_user", 4, "int64 -1"},
    {"steam_ugc_create_query_user_ex", 7, "int64 -1"},
    {"steam_ugc_create_query_all", 3, "int64 -1"},
    {"steam_ugc_create_query_all_ex", 5, "int64 -1"},
    {"steam_ugc_query_set_cloud_filename_filter", 2, "number -1"},
    {"steam_ugc_query_set_match_any_tag", 2, "number -1"},
    {"steam_ugc_query_set_search_text", 2, "number -1"},
    {"steam_ugc_query_set_ranked_by_trend_days", 2, "number -1"},
    {"steam_ugc_query_add_required_tag", 2, "number -1"},
    {"steam_ugc_query_add_excluded_tag", 2, "number -1"},
    {"steam_ugc_query_set_return_long_description", 2, "number -1"},
    {"steam_ugc_query_set_return_total_only", 2, "number -1"},
    {"steam_ugc_query_set_allow_cached_response", 2, "number -1"},
    {"steam_ugc_send_query", 1, "number -1"},
};

} // namespace

TEST(SteamRegistration, EightyTwoNamesInOrderGiveTheirFixedValuesWithoutTheLayer)
{
    // The fixed values hold only while the layer is down, so a layer still running from another
    // test has to stop this one here.
    ASSERT_FALSE(Steam_IsInitialised());
    // Starts from an empty function table, so that the_numb counts this family alone and its first
    // name has index 0.
    FINALIZE_Code_Function();
    // No application id: the start does nothing.
    EXPECT_EQ(Output([] { InitSteamFunctions(); }), "");
    ASSERT_FALSE(Steam_IsInitialised());
    constexpr int COUNT = (int)(sizeof STEAM_NAMES / sizeof STEAM_NAMES[0]);
    // Adding or removing a row fails the build until this count is changed with it.
    static_assert(COUNT == 82);
    // Checked before the loop: with fewer functions registered, the lookups by index would run
    // past the last of them.
    ASSERT_EQ(the_numb, COUNT);
    for (int i = 0; i < COUNT; ++i) {
        const SSteamName& n = STEAM_NAMES[i];
        const char* name = "";
        TRoutine function = nullptr;
        // Neither -100 nor -1 is an expected value of its variable, so an output that the lookup
        // leaves unset fails the checks below.
        int count = -100, flag = -1;
        Code_Function_GET_the_function(i, &name, &function, &count, &flag);
        EXPECT_STREQ(name, n.name) << i;
        EXPECT_EQ(count, n.argumentCount) << n.name;
        EXPECT_EQ(flag, 0) << n.name;

        // Called with no argument: padded with undefined, which no reader may see (the overlay
        // page aside, which is read first).
        const bool page = i == 0;
        // Set up before the call, so that an error raised while arguments are read is caught and
        // counted instead of ending the test.
        KZErrorCapture errors;
        KZRValue result;
        // The call goes by name, not through the function pointer fetched above, so finding each
        // function by its name is tested as well. Only index 0, steam_activate_overlay, gets an
        // argument, page 0.
        const std::string out = Output([&] { result = CallBuiltin(n.name, page ? std::vector<KZRValue>{Num(0)} : std::vector<KZRValue>{}); });
        // The kind is compared along with the text, which tells the int64 -1 of an id from a plain
        // number -1.
        EXPECT_EQ(std::string(KindName(&result)) + " " + TextOf(result), n.result) << n.name;
        EXPECT_EQ(out, "") << n.name;
        EXPECT_EQ(errors.Count(), 0) << n.name << " " << errors.Text();
    }
    // Empties the table again, so the 82 names don't stay registered for the tests that follow in
    // the same process.
    FINALIZE_Code_Function();
}
