// Room drawing: one frame of the running room through its views, the GUI layer and the
// application surface (the drawing region's size is the window's, rooms/GraphicsWindow.h).
// TODO(room drawing): placeholder until room drawing exists: nothing is drawn.
#pragma once

// Draws one frame of the running room.
void Draw_Room();
