// Room drawing: one frame of the running room through its views, the GUI layer and the
// application surface (the drawing region's size is the window's, rooms/GraphicsWindow.h).
// TODO(room drawing): placeholder until room drawing exists: nothing is drawn.
#pragma once

#include "core/Matrix.h"

// Draws one frame of the running room.
void Draw_Room();

// The matrix from device pixels to GUI coordinates (row vectors; identity until the GUI
// transform is computed) and the GUI size, -1 meaning the device size.
extern kzMatrix g_ScreenToGUITransform;
extern int g_GUI_Width;
extern int g_GUI_Height;
// True during the GUI passes.
extern bool g_InGUI_Zone;
// Points the default camera at a room area (new-format mode); the surface targets use it too.
// TODO(room drawing): placeholder until the default camera exists: sets the 2D view area.
void UpdateDefaultCamera(float x, float y, float w, float h, float angle);
// Puts the GUI view back (surface_reset_target during the GUI passes).
// TODO(room drawing): placeholder until the GUI transform exists: port and view over the window.
void SetGuiView();
