// The window's state on the engine's side: the drawing region, the colour outside the views,
// the caption and size limits (handed to the platform's window services), the application
// surface and display-scale settings room drawing keeps, and the table of view definitions.
// The conversions between window and room coordinates through that table are in
// ViewConvert.cpp.

#include "rooms/GraphicsWindow.h"

#include "core/MemoryManager.h"
#include "platform/Shell.h"

#include <cmath>

bool g_AppSurfaceEnabled = true;
bool g_bUsingAppSurface = true;
int g_OldApplicationWidth = -1;
int g_OldApplicationHeight = -1;
bool g_creatingApplicationSurface = false;
int g_Which = 1;
float g_DisplayScaleX = 1.0f;
float g_DisplayScaleY = 1.0f;
float g_DisplayOffsetX = 0.0f;
float g_DisplayOffsetY = 0.0f;

uint32_t g_OutsideViewColour = 0xFF000000;
char* g_pWindowCaption = nullptr;
bool g_DontMoveWindow = false;

SWindowView _views[WINDOW_VIEW_SLOTS];
int _views_count = 0;

void INITIALIZE_Graphics_Window()
{
    for (SWindowView& v : _views)
        v.defined = false;
    _views_count = 0;
}

void GR_Window_Set_Min_Width(int width)
{
    g_WindowMinWidth = width;
    GR_Window_Set_Min_WidthM(width);
}

void GR_Window_Set_Max_Width(int width)
{
    g_WindowMaxWidth = width;
    GR_Window_Set_Max_WidthM(width);
}

void GR_Window_Set_Min_Height(int height)
{
    g_WindowMinHeight = height;
    GR_Window_Set_Min_HeightM(height);
}

void GR_Window_Set_Max_Height(int height)
{
    g_WindowMaxHeight = height;
    GR_Window_Set_Max_HeightM(height);
}

void GR_Window_Set_Rectangle(int x, int y, int width, int height)
{
    GR_Window_Set_Position(x, y);
    GR_Window_Set_Size(width, height);
    g_DontMoveWindow = true;
}

void GR_Window_Set_Color(uint32_t colour) { g_OutsideViewColour = (colour & 0xFFFFFF) | 0xFF000000; }

uint32_t GR_Window_Get_Color() { return g_OutsideViewColour & 0xFFFFFF; }

void GR_Window_Set_Caption(const char* text, bool flag)
{
    if (!text)
        text = "";
    MemoryManager::Free(g_pWindowCaption);
    g_pWindowCaption = KZStrDup(text);
    GR_Window_Set_CaptionM(text, flag);
}

const char* GR_Window_Get_Caption() { return g_pWindowCaption; }

void GR_Window_View_Define(int i, float portX, float portY, float portW, float portH, float viewX, float viewY,
                           float viewW, float viewH, float angle, int surface, int camera)
{
    if (i < 0 || i >= WINDOW_VIEW_SLOTS)
        return;
    SWindowView& v = _views[i];
    if (!v.defined)
        ++_views_count;
    // Angles are turned the other way round: r = angle x -pi/180 (a float constant).
    const double r = angle * (double)-0.017453292f;
    v = {true, viewX, viewY, viewW, viewH, portX, portY, portW, portH, angle, surface, camera, cos(r), sin(r)};
}

void GR_Window_View_UnDefine(int i)
{
    if (i < 0 || i >= WINDOW_VIEW_SLOTS || !_views[i].defined)
        return;
    _views[i].defined = false;
    --_views_count;
}

int GR_Window_Views_Count() { return _views_count; }
