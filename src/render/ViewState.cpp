// The view and window state shared by drawing and the rooms, and the rooms' answers for drawing.
// Until the rooms register theirs, each one names itself as a missing hook.

#include "render/ViewState.h"

#include "core/Hooks.h"

int wind_regionwidth = 0;
int wind_regionheight = 0;
int g_WindowMinWidth = -1;
int g_WindowMaxWidth = -1;
int g_WindowMinHeight = -1;
int g_WindowMaxHeight = -1;
kzMatrix g_ScreenToGUITransform = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
int g_GUI_Width = -1;
int g_GUI_Height = -1;
bool g_InGUI_Zone = false;
int g_ApplicationSurface = (int)0xFEEEDEAD;
int g_ApplicationWidth = -1;
int g_ApplicationHeight = -1;

int GR_Window_Get_Region_Width() { return wind_regionwidth; }

int GR_Window_Get_Region_Height() { return wind_regionheight; }

namespace {

constexpr const char* kMissing = "View_SetHooks (the rooms' views, cameras and GUI)";

} // namespace

SViewHooks g_ViewHooks = {
    [] { Hook_Missing(kMissing); },
    [](float, float, float, float, float) { Hook_Missing(kMissing); },
    [](int& x0, int& y0, int& x1, int& y1) {
        Hook_Missing(kMissing);
        x0 = y0 = x1 = y1 = 0;
    },
    [] {
        Hook_Missing(kMissing);
        return false;
    },
    [](int&, int&) {
        Hook_Missing(kMissing);
        return false;
    },
    [](int&, int&) {
        Hook_Missing(kMissing);
        return false;
    },
};

void View_SetHooks(const SViewHooks& hooks) { g_ViewHooks = hooks; }
