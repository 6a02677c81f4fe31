// The device mouse helpers.
// TODO(platform services): placeholder until the device mouse functions exist.

#include "services/DeviceMouse.h"

#include "platform/IO.h"
#include "rooms/RoomDraw.h"

int GetRawMouseX(int device) { return device >= 0 && device < IO_MAX_POINTERS ? g_MousePosX[device] : 0; }

int GetRawMouseY(int device) { return device >= 0 && device < IO_MAX_POINTERS ? g_MousePosY[device] : 0; }

void ConvertRawToGUI(float x, float y, float& gx, float& gy)
{
    const float* m = g_ScreenToGUITransform.m;
    gx = m[0] * x + m[4] * y + m[12];
    gy = m[1] * x + m[5] * y + m[13];
}
