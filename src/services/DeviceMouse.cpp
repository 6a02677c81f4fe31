// The per-device mouse script functions (buttons, room, window and GUI coordinates of
// pointer devices 0 to 9) and the helpers behind them.

#include "services/DeviceMouse.h"
#include "services/ZumoFamilies.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "gameplay/InputFunctions.h"
#include "platform/IO.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/RoomDraw.h"

#include <cmath>

namespace {

// Answers script queries about pointer devices. Raw and GUI queries pass this index test before
// reading g_MousePosX and g_MousePosY, while button and room queries hand the device number on
// unchanged. GUI queries also apply g_ScreenToGUITransform as it stands at the call.
bool IsDevice(int device) { return device >= 0 && device < IO_MAX_POINTERS; }

// Device argument 0 on the GUI layer: floor of the converted x (or y); undefined for a device
// outside 0 to 9.
void MouseToGUI(RValue& result, const RValue* args, bool wantY)
{
    const int device = KZGetInt32(args, 0);
    // Leaves the result unwritten and keeps the array reads below within bounds.
    if (!IsDevice(device))
        return;
    float gx, gy;
    ConvertRawToGUI((float)g_MousePosX[device], (float)g_MousePosY[device], gx, gy);
    // Floor rounds toward minus infinity, so -0.5 becomes -1, where an int cast would give 0.
    Result_SetReal(result, std::floor(wantY ? gy : gx));
}

} // namespace

int GetRawMouseX(int device) { return IsDevice(device) ? g_MousePosX[device] : 0; }

int GetRawMouseY(int device) { return IsDevice(device) ? g_MousePosY[device] : 0; }

void ConvertRawToGUI(float x, float y, float& gx, float& gy)
{
    // Elements 12 and 13 are the translation. With m[0] = 0.5, m[4] = 0 and m[12] = -10, x = 100
    // gives gx = 40.
    const float* m = g_ScreenToGUITransform.m;
    gx = m[0] * x + m[4] * y + m[12];
    gy = m[1] * x + m[5] * y + m[13];
}

void F_Zumo_MouseCheckButton(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    const int device = KZGetInt32(args, 0), button = KZGetInt32(args, 1);
    // Scripts pass device then button, but the shared helper takes button then device; both are
    // ints, so a swap would compile unnoticed.
    F_CheckMouseButton_Common(result, self, other, button, device);
}

void F_Zumo_MouseCheckButtonPressed(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    const int device = KZGetInt32(args, 0), button = KZGetInt32(args, 1);
    F_CheckMouseButtonPressed_Common(result, self, other, button, device);
}

void F_Zumo_MouseCheckButtonReleased(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    const int device = KZGetInt32(args, 0), button = KZGetInt32(args, 1);
    F_CheckMouseButtonReleased_Common(result, self, other, button, device);
}

void F_Zumo_MouseX(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Window_Views_Mouse_Get_X(KZGetInt32(args, 0)));
}

void F_Zumo_MouseY(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Window_Views_Mouse_Get_Y(KZGetInt32(args, 0)));
}

void F_Zumo_MouseXRaw(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // A device out of range gives 0 here, whereas the GUI variant leaves its result unwritten.
    Result_SetReal(result, GetRawMouseX(KZGetInt32(args, 0)));
}

void F_Zumo_MouseYRaw(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GetRawMouseY(KZGetInt32(args, 0)));
}

void F_MouseXToGUI(RValue& result, CInstance*, CInstance*, int, RValue* args) { MouseToGUI(result, args, false); }

void F_MouseYToGUI(RValue& result, CInstance*, CInstance*, int, RValue* args) { MouseToGUI(result, args, true); }
