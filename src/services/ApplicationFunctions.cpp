// The GUI layer size, application surface and release-mode script functions.

#include "services/PlatformHooks.h"
#include "services/ZumoFamilies.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "drawing/functions/ArrayResult.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/RoomDraw.h"

#include <cmath>

namespace {

// The offsets' "not set" value, 2^31.
constexpr float GUI_OFFSET_UNSET = 2147483648.0f;

// Offsets unset, scales 1.
void ResetGuiPlacement()
{
    g_GUI_Xoffset = g_GUI_Yoffset = GUI_OFFSET_UNSET;
    g_GUI_X_Scale = g_GUI_Y_Scale = 1.0f;
}

// A change made while the GUI is being drawn takes effect at once; otherwise the next GUI
// pass computes the transform.
void ApplyGuiChange()
{
    if (g_InGUI_Zone)
        Calc_GUI_Scale();
}

} // namespace

void F_Zumo_SetGUISize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    g_GUI_Width = KZGetInt32(args, 0);
    g_GUI_Height = KZGetInt32(args, 1);
    g_GUI_Maximise = false;
    ResetGuiPlacement();
    ApplyGuiChange();
    Result_SetReal(result, 0.0);
}

// Registered with two arguments; reads up to four (x scale, y scale, x offset, y offset) when
// the call passes them. A scale of 0 or one that is not finite, or an offset that is not, is
// refused (the GUI transform divides by the scales) with a script error, changing nothing.
void F_Zumo_SetGUIMaximise(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    float values[4] = {};
    for (int i = 0; i < 4 && i < argc; ++i) {
        values[i] = KZGetFloat(args, i);
        if (!std::isfinite(values[i]) || (i < 2 && values[i] == 0.0f)) {
            Error_Show_Action("display_set_gui_maximise: the scales must be finite and not 0, the offsets finite",
                              false);
            return;
        }
    }
    g_GUI_Maximise = true;
    g_GUI_Width = g_GUI_Height = -1;
    ResetGuiPlacement();
    float* fields[] = {&g_GUI_X_Scale, &g_GUI_Y_Scale, &g_GUI_Xoffset, &g_GUI_Yoffset};
    for (int i = 0; i < 4 && i < argc; ++i)
        *fields[i] = values[i];
    ApplyGuiChange();
}

void F_Zumo_GetGUIWidth(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_GUI_Width >= 0 ? g_GUI_Width : GetBrowserWidthM());
}

void F_Zumo_GetGUIHeight(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_GUI_Height >= 0 ? g_GUI_Height : GetBrowserHeightM());
}

// The size in use is kept for when the surface is switched back on.
void F_AppSurfaceEnable(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (g_AppSurfaceEnabled) {
        g_OldApplicationWidth = g_ApplicationWidth;
        g_OldApplicationHeight = g_ApplicationHeight;
    }
    g_AppSurfaceEnabled = KZGetReal(args, 0) > 0.5;
}

void F_AppSurfaceIsEnabled(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, g_AppSurfaceEnabled ? 1.0 : 0.0);
}

void F_QSLApplicationSurfaceDrawEnable(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    g_Application_Surface_Autodraw = KZGetReal(args, 0) > 0.5;
}

// [x offset, y offset, drawn width, drawn height] of the application surface in the window.
void F_ApplicationGetPos(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    int x0, y0, x1, y1;
    Get_FullScreenOffset(x0, y0, x1, y1);
    CreateArray(result, 4, (double)x0, (double)y0, (double)(x1 - x0), (double)(y1 - y0));
}

// Release mode on is debug mode off.
void F_QSLReleaseMode(RValue&, CInstance*, CInstance*, int, RValue* args) { SetDebugMode(KZGetReal(args, 0) < 0.5); }
