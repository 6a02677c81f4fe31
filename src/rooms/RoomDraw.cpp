// Room drawing.
// TODO(room drawing): placeholder until room drawing exists.

#include "rooms/RoomDraw.h"

kzMatrix g_ScreenToGUITransform = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
int g_GUI_Width = -1;
int g_GUI_Height = -1;

void Draw_Room() {}
