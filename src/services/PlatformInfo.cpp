// Platform information: the platform constants that scripts compare os_type, os_device,
// os_browser and the service results with, the six read-only platform variables, and the
// information functions. The shape editor's export compares os_type (1) with os_windows (0),
// so these values are binding.

#include "services/ZumoFamilies.h"
#include "services/ZumoFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/Constants.h"
#include "core/GameFlags.h"
#include "core/Timing.h"
#include "core/Variables.h"
#include "gameloop/Header.h"
#include "services/PlatformHooks.h"

#include <cstring>

// The tilt readings start at 0 and are returned as they stand by the three tilt functions below,
// with no scaling or clamping, so whatever code stores into them decides the unit and range that
// scripts see.
float g_AccelX = 0.0f;
float g_AccelY = 0.0f;
float g_AccelZ = 0.0f;
// Starts closed; the keypad query turns it into a real 1 or 0 for scripts.
bool g_fKeypadOpen = false;

namespace {

// One row per name. Values repeat across names (os_win32 and os_windows are both 0,
// device_ios_ipad and device_tablet both 2), so a value cannot be turned back into a single name.
struct SPlatformConstant {
    const char* name;
    double value;
};

// In registration order. os_psp is left out in the new format.
const SPlatformConstant s_constants[] = {
    {"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}, {"os_macosx", 1}, {"os_psp", 2}, {"os_ios", 3},
    {"os_android", 4}, {"os_symbian", 5}, {"os_linux", 6}, {"os_winphone", 7}, {"os_tizen", 8},
    {"os_win8native", 9}, {"os_wiiu", 10}, {"os_3ds", 11}, {"os_psvita", 12}, {"os_bb10", 13}, {"os_ps4", 14},
    {"os_xboxone", 15}, {"os_ps3", 16}, {"os_xbox360", 17}, {"os_uwp", 18}, {"os_amazon", 19},
    // Compiled-code builds: the same numbers plus 0x10000.
    {"os_llvm_win32", 65536}, {"os_llvm_macosx", 65537}, {"os_llvm_psp", 65538}, {"os_llvm_ios", 65539},
    {"os_llvm_android", 65540}, {"os_llvm_symbian", 65541}, {"os_llvm_linux", 65542}, {"os_llvm_winphone", 65543},
    {"device_ios_unknown", -1}, {"device_ios_iphone", 0}, {"device_ios_iphone_retina", 1}, {"device_ios_ipad", 2},
    {"device_ios_ipad_retina", 3}, {"device_ios_iphone5", 4}, {"device_emulator", 256}, {"device_tablet", 2},
    {"browser_not_a_browser", -1}, {"browser_unknown", 0}, {"browser_ie", 1}, {"browser_firefox", 2},
    {"browser_chrome", 3}, {"browser_safari", 4}, {"browser_safari_mobile", 5}, {"browser_opera", 6},
    {"browser_android_default", 7}, {"browser_windows_store", 8}, {"browser_tizen", 9}, {"browser_ie_mobile", 10},
    {"of_challenge_win", 0}, {"of_challenge_lose", 1}, {"of_challenge_tie", 2},
    {"leaderboard_type_number", 0}, {"leaderboard_type_time_mins_secs", 1},
    {"achievement_our_info", 1002}, {"achievement_friends_info", 1003}, {"achievement_leaderboard_info", 1004},
    {"achievement_achievement_info", 1005}, {"achievement_pic_loaded", 1006},
    {"achievement_challenge_completed", 1007}, {"achievement_challenge_completed_by_remote", 1008},
    {"achievement_challenge_received", 1009}, {"achievement_challenge_list_received", 1010},
    {"achievement_challenge_launched", 1011},
    {"achievement_filter_all_players", 0}, {"achievement_filter_friends_only", 1},
    {"achievement_filter_favorites_only", 2}, {"achievement_filter_friends_alt", 3},
    {"achievement_type_achievement_challenge", 0}, {"achievement_type_achievement_score", 1},
    {"asset_unknown", -1}, {"asset_object", 0}, {"asset_sprite", 1}, {"asset_sound", 2}, {"asset_room", 3},
    {"asset_background", 4}, {"asset_path", 5}, {"asset_script", 6}, {"asset_font", 7}, {"asset_timeline", 8},
    {"ds_type_map", 1}, {"ds_type_list", 2}, {"ds_type_stack", 3}, {"ds_type_queue", 4}, {"ds_type_grid", 5},
    {"ds_type_priority", 6},
    {"fb_login_default", 0}, {"fb_login_fallback_to_webview", 1}, {"fb_login_no_fallback_to_webview", 2},
    {"fb_login_forcing_webview", 3}, {"fb_login_use_system_account", 4}, {"fb_login_forcing_safari", 5},
};

// ---- Variables: getters only, so scripts cannot assign them ----

bool GET_Zumo_GetPlatform(CInstance*, int, RValue* out)
{
    // Shares its source with F_Zumo_GetPlatform, so the variable and the function cannot disagree.
    RV_SetReal(out, Zumo_GetPlatform_DoWork());
    return true;
}

bool GET_Zumo_GetDevice(CInstance*, int, RValue* out)
{
    // GetDeviceM gives -1 here, which scripts can compare with device_ios_unknown.
    RV_SetReal(out, GetDeviceM());
    return true;
}

bool GET_Zumo_GetOSVersion(CInstance*, int, RValue* out)
{
    // The kernel release is read and packed again on each access. A release of "6.1.0-18-amd64"
    // parses to 6, 1, 0 and becomes 6 * 16777216 + 1 * 4096 + 0 = 100667392.
    RV_SetReal(out, GetVersionM());
    return true;
}

// browser_not_a_browser.
bool GET_Zumo_GetOSBrowser(CInstance*, int, RValue* out)
{
    RV_SetReal(out, -1.0);
    return true;
}

bool GET_Zumo_GetBrowserWidth(CInstance*, int, RValue* out)
{
    // Although os_browser says there is no browser, this still gives the window's drawable width,
    // read afresh each time so that a changed size shows at once.
    RV_SetReal(out, GetBrowserWidthM());
    return true;
}

bool GET_Zumo_GetBrowserHeight(CInstance*, int, RValue* out)
{
    RV_SetReal(out, GetBrowserHeightM());
    return true;
}

} // namespace

// The one place the platform number is set: 1, equal to os_macosx in the table. Both os_type and
// the script function take it from here, so a change reaches every script that branches on the
// platform.
double Zumo_GetPlatform_DoWork() { return 1.0; }

void InitZumoFunctionConstants()
{
    // The platform's own constants would come first; this platform has none.
    for (const SPlatformConstant& c : s_constants) {
        // The flag is tested only while the table is being registered, so it must be settled
        // before this call; changing it later neither adds nor removes os_psp. Only the exact name
        // is skipped: os_llvm_psp (65538) is registered either way.
        if (g_isTolvar && strcmp(c.name, "os_psp") == 0)
            continue;
        AddRealConstant(c.name, c.value);
    }
}

void InitZumoBuiltInVariables()
{
    // The null is the setter slot, and that is what makes these variables read-only. Each getter
    // works its value out on every read, so nothing has to be refreshed after registration.
    Variable_BuiltIn_Add("os_type", GET_Zumo_GetPlatform, nullptr, false);
    Variable_BuiltIn_Add("os_device", GET_Zumo_GetDevice, nullptr, false);
    Variable_BuiltIn_Add("os_version", GET_Zumo_GetOSVersion, nullptr, false);
    Variable_BuiltIn_Add("os_browser", GET_Zumo_GetOSBrowser, nullptr, false);
    Variable_BuiltIn_Add("browser_width", GET_Zumo_GetBrowserWidth, nullptr, false);
    Variable_BuiltIn_Add("browser_height", GET_Zumo_GetBrowserHeight, nullptr, false);
}

// ---- Script functions ----

void F_Zumo_GetPlatform(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, Zumo_GetPlatform_DoWork());
}

void F_Zumo_GetDevice(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, GetDeviceM()); }

void F_Zumo_GetCPUDetails(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GetCPUDetailsM());
}

void F_Zumo_GetTimer(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Script numbers are reals, so the time is converted; whole numbers stay exact in a double up
    // to 2^53.
    Result_SetReal(result, (double)Timing_Time());
}

void F_Zumo_GetConfig(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // The pointer is read at each call, so a script gets the configuration text current at that
    // moment.
    KZCreateString(&result, (const char*)g_pZumoConfig);
}

// Every call builds a new ds_map and returns its id. The script owns that map and has to destroy
// it, or repeated calls pile up maps.
void F_Zumo_OsGetInfo(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, Os_Get_Info()); }

void F_Zumo_GetLanguage(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // The text belongs to the locale cache in the hooks and must not be freed here. With
    // "de_AT.UTF-8" it is "de"; with no locale set it is "en".
    KZCreateString(&result, GetLanguageString());
}

void F_Zumo_GetRegion(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Filled together with the language, so whichever of the two is asked for first fixes both.
    // "de_AT.UTF-8" gives "AT", while a name without an underscore, such as "de", gives an empty
    // string.
    KZCreateString(&result, GetRegionString());
}

void F_Zumo_IsNetworkConnected(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Walks the local interfaces on each call and contacts no host, so a machine on a network
    // without internet access still gets 1.
    Result_SetReal(result, GetIsNetworkConnected() ? 1.0 : 0.0);
}

// Always 1: a running game is taken to have the focus.
void F_Zumo_OSHasFocus(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, 1.0); }

// Scripts are told that they run as compiled code, yet os_type stays 1 and not the 65537 of
// os_llvm_macosx.
void F_CodeIsCompiled(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, 1.0); }

// Can be 0 when there is no window, so a script that divides by it has to check first.
void F_Zumo_GetDPIX(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, GetDPIX()); }

void F_Zumo_GetDPIY(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, GetDPIY()); }

void F_Zumo_GetTiltX(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, g_AccelX); }

void F_Zumo_GetTiltY(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, g_AccelY); }

void F_Zumo_GetTiltZ(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, g_AccelZ); }

void F_Zumo_IsKeypadOpen(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_fKeypadOpen ? 1.0 : 0.0);
}

void F_Zumo_OSPauseEvent(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    // Reading the flag does not clear it: repeated calls keep giving 1 until the code that owns it
    // resets it.
    Result_SetReal(result, g_OSPauseEvent ? 1.0 : 0.0);
}
