// Room drawing.
// TODO(room drawing): placeholder until room drawing exists.

#include "rooms/RoomDraw.h"

void Draw_Room() {}
