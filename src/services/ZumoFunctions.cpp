// Platform information: the platform variables and constants.
// TODO: placeholder until the platform information functions exist; the version and the
// browser size read 0, and only the container-kind constants are registered.

#include "services/ZumoFunctions.h"

#include "core/Constants.h"
#include "core/Variables.h"

namespace {

bool GET_Zumo_GetPlatform(CInstance*, int, RValue* out)
{
    RV_SetReal(out, Zumo_GetPlatform_DoWork());
    return true;
}

// device_ios_unknown: this is no handheld device.
bool GET_Zumo_GetDevice(CInstance*, int, RValue* out)
{
    RV_SetReal(out, -1.0);
    return true;
}

bool GET_Zumo_GetOSVersion(CInstance*, int, RValue* out)
{
    RV_SetReal(out, 0.0);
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
    RV_SetReal(out, 0.0);
    return true;
}

bool GET_Zumo_GetBrowserHeight(CInstance*, int, RValue* out)
{
    RV_SetReal(out, 0.0);
    return true;
}

} // namespace

double Zumo_GetPlatform_DoWork() { return 1.0; }

void InitZumoFunctionConstants()
{
    AddRealConstant("ds_type_map", 1);
    AddRealConstant("ds_type_list", 2);
    AddRealConstant("ds_type_stack", 3);
    AddRealConstant("ds_type_queue", 4);
    AddRealConstant("ds_type_grid", 5);
    AddRealConstant("ds_type_priority", 6);
}

void InitZumoBuiltInVariables()
{
    Variable_BuiltIn_Add("os_type", GET_Zumo_GetPlatform, nullptr, false);
    Variable_BuiltIn_Add("os_device", GET_Zumo_GetDevice, nullptr, false);
    Variable_BuiltIn_Add("os_version", GET_Zumo_GetOSVersion, nullptr, false);
    Variable_BuiltIn_Add("os_browser", GET_Zumo_GetOSBrowser, nullptr, false);
    Variable_BuiltIn_Add("browser_width", GET_Zumo_GetBrowserWidth, nullptr, false);
    Variable_BuiltIn_Add("browser_height", GET_Zumo_GetBrowserHeight, nullptr, false);
}

void UpdateZumoFunctions() {}
