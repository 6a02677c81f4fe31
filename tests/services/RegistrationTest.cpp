// The platform-service module's registration: 345 names in their families' order, their
// argument counts and flags, and the functions of other platforms answering -1.
#include "ServicesCall.h"

#include "support/Values.h"

namespace {

// Reads the function table back by index and by name and compares it with the expected layout.
// Record fetches one entry, and the tests rely on position: family sizes add up to start indices,
// and the flag and answer tests reuse those indices as ranges. A name added or moved in the module
// therefore shifts the numbers in the three tests together. The fixture registers the table afresh
// before a test and frees it afterwards.
struct SRecord {
    std::string name;
    int argumentCount;
    int flag;
};

SRecord Record(int index)
{
    const char* name = "";
    TRoutine function = nullptr;
    // The count starts at -100 because -1 is a real value, used for functions that take any number
    // of arguments; an entry that was not filled in stays distinguishable.
    int count = -100, flag = -1;
    Code_Function_GET_the_function(index, &name, &function, &count, &flag);
    return {name, count, flag};
}

} // namespace

TEST_F(ServicesFamily, ModuleRegistersItsFamiliesInOrder)
{
    // The module, its 24 object-layer helpers, then the four push and 33 Windows 8 names.
    ASSERT_EQ(the_numb, 345 + 24 + 4 + 33);
    // First and last name of each family, with its size, count and flag.
    const struct {
        const char* first;
        const char* last;
        int size;
    } families[] = {
        {"Zumo_AddVirtualKey", "virtual_key_hide", 8},
        {"Zumo_LoginAchievements", "achievement_show_challenge_notifications", 24},
        {"cloud_file_save", "cloud_synchronise", 3},
        {"Zumo_OpenURL", "url_get_domain", 7},
        {"Zumo_EnableAds", "shop_leave_rating", 25},
        {"Zumo_GetTimer", "os_get_region", 10},
        {"os_request_permission", "os_check_permission", 2},
        {"code_is_compiled", "display_get_dpi_y", 3},
        {"display_set_gui_size", "display_set_gui_maximise", 4},
        {"Zumo_OF_StartDashboard", "openfeint_send_result", 20},
        {"Zumo_MouseCheckButton", "device_is_keypad_open", 24},
        {"facebook_init", "facebook_request_publish_permissions", 14},
        {"Zumo_OSPauseEvent", "window_has_focus", 3},
        {"base64_encode", "sha1_file", 8},
        {"os_is_network_connected", "os_lock_orientation", 3},
        {"analytics_event", "analytics_event_ext", 2},
        {"winphone_tile_title", "winphone_tile_small_background_image", 17},
        {"tombforgeLogin", "tombforgeIsLoaded", 5},
        {"immersion_play_effect", "immersion_stop", 2},
        {"qsl_release_mode", "application_surface_is_enabled", 5},
        {"kzg_player_run", "kzg_player_launch_args", 3},
        {"extension_stubfunc_real", "extension_stubfunc_string", 2},
        {"ps4_share_screenshot_enable", "video_set_volume", 151},
    };
    // The index moves on by the family sizes: 8 + 24 = 32 is where the cloud names begin, and the
    // last family starts at 194 and ends at 194 + 151 = 345.
    int index = 0;
    for (const auto& f : families) {
        EXPECT_EQ(Record(index).name, f.first);
        EXPECT_EQ(Record(index + f.size - 1).name, f.last);
        index += f.size;
    }
    EXPECT_EQ(index, 345);
    // The blocks after the module start at 345, 345 + 24 = 369 and 369 + 4 = 373.
    EXPECT_EQ(Record(345).name, "$ERROR");
    EXPECT_EQ(Record(369).name, "push_local_notification");
    EXPECT_EQ(Record(373).name, "win8_livetile_tile_notification");

    // Spot checks of counts, including the any-count ones.
    const struct {
        const char* name;
        int count;
    } counts[] = {
        {"Zumo_DisableAds", 0}, {"ads_disable", 1}, {"clickable_add_ext", 8}, {"facebook_post_message", 7},
        {"analytics_event_ext", -1}, {"winphone_tile_cycle_images", -1}, {"xboxone_fire_event", -1},
        {"xboxlive_chat_set_muted", 2}, {"xboxone_chat_set_muted", 1}, {"psn_get_leaderboard_score_range", 4},
        {"win8_secondarytile_pin", 8}, {"push_local_notification", 4},
    };
    for (const auto& c : counts)
        EXPECT_EQ(the_functions[IndexOf(c.name)].argumentCount, c.count) << c.name;
}

TEST_F(ServicesFamily, FlagsMarkCloudApplicationSurfaceAndUnsupportedFunctions)
{
    for (int i = 0; i < 345; ++i) {
        SRecord r = Record(i);
        // Indices 32 to 34 are the three cloud names, after families of 8 and 24.
        bool cloud = i >= 32 && i < 35;
        // The five names from 184 to 188 are the application surface family, in which
        // application_get_position alone has no flag.
        bool surface = i >= 184 && i < 189 && r.name != "application_get_position";
        // From 194 on lies the family of 151 names that the next test expects to answer -1.
        bool unsupported = i >= 194;
        EXPECT_EQ(r.flag, cloud || surface || unsupported ? 1 : 0) << r.name;
    }
    // The object-layer helpers carry the flag; push and Windows 8 names do not.
    for (int i = 345; i < the_numb; ++i)
        EXPECT_EQ(Record(i).flag, i < 369 ? 1 : 0) << Record(i).name;
}

TEST_F(ServicesFamily, OtherPlatformsFunctionsAnswerMinusOneWithAnyArguments)
{
    const std::vector<std::vector<KZRValue>> argumentLists = {
        {}, {Str("x")}, {Num(1), Num(2), Num(3), Num(4), Num(5)}, {OfKind(KIND_UNDEFINED), Int64(7)}};
    // A result that is not a number becomes NaN in NumberOf and so fails the comparison too.
    for (int i = 194; i < 345; ++i) {
        const std::string name = Record(i).name;
        for (const auto& args : argumentLists)
            EXPECT_EQ(NumberOf(CallBuiltin(name.c_str(), args)), -1.0) << name;
    }
}
