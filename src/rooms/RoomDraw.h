// Room drawing: one frame of the running room through its views, the GUI layer and the
// application surface.
// TODO(room drawing): placeholder until room drawing exists: nothing is drawn.
#pragma once

// Draws one frame of the running room.
void Draw_Room();
// Recomputes the drawing region from the visible views (the room size without views).
void Draw_Room_SetSize();
