// The Windows 8 script names: registered so that projects which call them still run, every
// one bound to the same stub.

#include "containers/functions/FunctionFamily.h"
#include "core/Console.h"
#include "gameloop/QSLFunctions.h"

namespace {

// Ignores its arguments.
void F_Zumo_Win8_NULL(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // The result is set on each call, so a script that uses the return value gets a defined
    // number. A query such as win8_device_touchscreen_available therefore answers 0, which reads
    // as "no touchscreen".
    Result_SetReal(result, 0.0);
    // Written on each call and not just the first, so a script calling one of these names every
    // frame repeats the line every frame.
    dbg_csol->Output("Windows8 functionality not supported\n");
}

// Rows differ only in the name and the last number. The stub never looks at its argument count, so
// that number has no effect inside this handler. To support another name, add a row; nothing else
// here needs changing.
const SFunctionEntry s_functions[] = {
    {"win8_livetile_tile_notification", F_Zumo_Win8_NULL, 4},
    {"win8_livetile_tile_clear", F_Zumo_Win8_NULL, 0},
    {"win8_livetile_badge_notification", F_Zumo_Win8_NULL, 1},
    {"win8_livetile_badge_clear", F_Zumo_Win8_NULL, 0},
    {"win8_livetile_queue_enable", F_Zumo_Win8_NULL, 1},
    {"win8_appbar_enable", F_Zumo_Win8_NULL, 1},
    {"win8_appbar_add_element", F_Zumo_Win8_NULL, 6},
    {"win8_appbar_remove_element", F_Zumo_Win8_NULL, 1},
    {"win8_share_image", F_Zumo_Win8_NULL, 3},
    {"win8_share_screenshot", F_Zumo_Win8_NULL, 2},
    {"win8_share_file", F_Zumo_Win8_NULL, 3},
    {"win8_share_url", F_Zumo_Win8_NULL, 3},
    {"win8_share_text", F_Zumo_Win8_NULL, 3},
    {"win8_settingscharm_add_entry", F_Zumo_Win8_NULL, 2},
    {"win8_settingscharm_add_html_entry", F_Zumo_Win8_NULL, 3},
    {"win8_settingscharm_add_xaml_entry", F_Zumo_Win8_NULL, 4},
    {"win8_settingscharm_set_xaml_property", F_Zumo_Win8_NULL, 4},
    {"win8_settingscharm_get_xaml_property", F_Zumo_Win8_NULL, 3},
    {"win8_settingscharm_remove_entry", F_Zumo_Win8_NULL, 1},
    {"win8_search_enable", F_Zumo_Win8_NULL, 1},
    {"win8_search_disable", F_Zumo_Win8_NULL, 0},
    {"win8_search_add_suggestions", F_Zumo_Win8_NULL, 1},
    {"win8_device_touchscreen_available", F_Zumo_Win8_NULL, 0},
    {"win8_secondarytile_pin", F_Zumo_Win8_NULL, 8},
    {"win8_secondarytile_delete", F_Zumo_Win8_NULL, 1},
    {"win8_secondarytile_badge_notification", F_Zumo_Win8_NULL, 2},
    {"win8_livetile_notification_begin", F_Zumo_Win8_NULL, 1},
    {"win8_livetile_notification_secondary_begin", F_Zumo_Win8_NULL, 2},
    {"win8_livetile_notification_expiry", F_Zumo_Win8_NULL, 1},
    {"win8_livetile_notification_tag", F_Zumo_Win8_NULL, 1},
    {"win8_livetile_notification_text_add", F_Zumo_Win8_NULL, 1},
    {"win8_livetile_notification_image_add", F_Zumo_Win8_NULL, 1},
    {"win8_livetile_notification_end", F_Zumo_Win8_NULL, 0},
};

} // namespace

// The row count comes from the array's own size, so it follows the table as rows are added or
// removed. This works only while s_functions is a true array in view here, since sizeof on a
// pointer would give a wrong count.
void InitMetroFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
