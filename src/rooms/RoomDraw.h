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
