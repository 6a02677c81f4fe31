// The view and window state drawing needs: the drawing region, the window's size limits, the
// GUI's size and transform, the application surface, kept here and set by the rooms and the
// window; and what only the rooms know (the GUI view, the default camera, the letterbox, the
// active camera, the running room's size and views), which rooms register at start-up
// (View_SetHooks, from CoreHooks_Install). A view call that was never registered says so once
// on stderr and answers as if there were no room.
#pragma once

#include "core/Matrix.h"

// The drawing region.
extern int wind_regionwidth;
extern int wind_regionheight;
// The game's limits on the window's client size (-1 until set).
extern int g_WindowMinWidth;
extern int g_WindowMaxWidth;
extern int g_WindowMinHeight;
extern int g_WindowMaxHeight;
// The matrix from device pixels to GUI coordinates (row vectors) and the GUI size, -1 meaning
// the device size.
extern kzMatrix g_ScreenToGUITransform;
extern int g_GUI_Width;
extern int g_GUI_Height;
// True during the GUI passes.
extern bool g_InGUI_Zone;
// The application surface: its id (0xFEEEDEAD: none) and size (the header sets it to the
// initial window size).
extern int g_ApplicationSurface;
extern int g_ApplicationWidth;
extern int g_ApplicationHeight;

// The width and height in pixels of the current drawing region.
int GR_Window_Get_Region_Width();
int GR_Window_Get_Region_Height();

// What the rooms answer for drawing (rooms/RoomDraw.h, GraphicsWindow.h, CameraManager.h).
struct SViewHooks {
    // Sets the GUI's view and projection (SetGuiView).
    void (*setGuiView)();
    // The default camera shows the rectangle turned by angle (UpdateDefaultCamera).
    void (*updateDefaultCamera)(float x, float y, float w, float h, float angle);
    // The rectangle the application surface occupies in the window (Get_FullScreenOffset).
    void (*fullScreenOffset)(int& x0, int& y0, int& x1, int& y1);
    // True when the active camera has a 3D projection.
    bool (*activeCameraIs3D)();
    // The running room's size; false without a running room.
    bool (*roomSize)(int& w, int& h);
    // The size the debug overlay spans: view 0's port when the room draws through views and
    // view 0 is visible, else the room's; false without a running room.
    bool (*overlaySpace)(int& w, int& h);
};

// Registers the rooms' answers.
void View_SetHooks(const SViewHooks& hooks);
// The registered answers.
extern SViewHooks g_ViewHooks;
