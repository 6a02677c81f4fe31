// Room drawing.
// TODO(room drawing): placeholder until room drawing exists.

#include "rooms/RoomDraw.h"

#include "platform/GLHost.h"
#include "render/Display.h"

kzMatrix g_ScreenToGUITransform = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
int g_GUI_Width = -1;
int g_GUI_Height = -1;
bool g_InGUI_Zone = false;

void Draw_Room() {}

void UpdateDefaultCamera(float x, float y, float w, float h, float angle) { GR_D3D_Set_View_Area(x, y, w, h, angle); }

void SetGuiView()
{
    GR_D3D_Set_View_Port(0, 0, g_DeviceWidth, g_DeviceHeight);
    GR_D3D_Set_View_Area(0, 0, (float)g_DeviceWidth, (float)g_DeviceHeight, 0);
}
