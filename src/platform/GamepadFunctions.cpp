// The gamepad script functions: thin readers of the pad objects by slot. A slot is valid when
// it is below the slot count and holds a pad; an invalid slot gives 0 (the empty string for
// the description) and changes nothing. Button and axis arguments are script codes (gp_...),
// translated into the pad's codes by the backend.

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "platform/Families.h"
#include "platform/GamePad.h"

namespace {

// Turns script arguments into calls on the pad objects and writes the answer into result. Pad maps
// argument 0 to a pad or null, and the handlers that use it test for null before touching the pad
// or translating a code. Button codes and axis codes go through separate translators before they
// reach the pad's queries. The table at the end ties script names to handlers, and
// InitGamepadFunctions registers it before starting the backend.
WZGamePad* Pad(const RValue* args) { return WZGamePad::Get(KZGetInt32(args, 0)); }

// Stores argument 1 as a pad's threshold or dead zone: 0 to 1 (a value that is not a number is
// outside too); another value is reported and the old one stays.
void SetUnitSetting(RValue& result, const RValue* args, float WZGamePad::*setting, const char* outside)
{
    // Set before the early return, so that result holds a number on every path.
    Result_SetReal(result, 0);
    WZGamePad* pad = Pad(args);
    // An invalid slot returns before the range test, so a bad value for it is not reported.
    if (!pad)
        return;
    const float v = KZGetFloat(args, 1);
    // The member pointer picks the field to write. With 0.5 stored, an argument of 1.2 is reported
    // and 0.5 remains.
    if (v >= 0.0f && v <= 1.0f)
        pad->*setting = v;
    else
        Error_Show(outside, false);
}

// The translated button code of argument 1 for the pad in slot argument 0.
int ButtonCode(const RValue* args) { return TranslateGamepadButtonM(KZGetInt32(args, 0), KZGetInt32(args, 1)); }

void F_GamepadSupported(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, GamepadSupportedM() ? 1 : 0);
}

// Counts slots, not connected pads: 12 slots with one pad connected give 12.
void F_GamepadGetDeviceCount(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, WZGamePad::msGamePadCount);
}

// An empty slot and a disconnected pad both give 0.
void F_GamepadConnected(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    Result_SetReal(result, pad && pad->m_connected ? 1 : 0);
}

// The text survives disconnection, since neither SetConnected nor Clear touches it.
void F_GamepadGetDescription(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    KZCreateString(&result, pad ? pad->m_description : "");
}

void F_GamepadGetButtonThreshold(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->m_buttonThreshold : 0);
}

// The setting belongs to one pad object and outlasts a disconnection.
void F_GamepadSetButtonThreshold(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetUnitSetting(result, args, &WZGamePad::m_buttonThreshold, "Button threshold is outside the accepted range");
}

void F_GamepadGetAxisDeadzone(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->m_axisDeadzone : 0);
}

// The dead zone affects axis values and also axes read as buttons.
void F_GamepadSetAxisDeadzone(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    SetUnitSetting(result, args, &WZGamePad::m_axisDeadzone, "Axis dead zone is outside the accepted range");
}

// Gives 0 for a disconnected pad even though its arrays are still allocated.
void F_GamepadButtonCount(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->ButtonCount() : 0);
}

void F_GamepadButtonCheck(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    // The && skips the translation when the slot has no pad.
    Result_SetReal(result, pad && pad->ButtonDown(ButtonCode(args)) ? 1 : 0);
}

// Asking does not use up the press: repeated calls between two backend updates give the same
// answer.
void F_GamepadButtonCheckPressed(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    Result_SetReal(result, pad && pad->ButtonPressed(ButtonCode(args)) ? 1 : 0);
}

void F_GamepadButtonCheckReleased(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    Result_SetReal(result, pad && pad->ButtonReleased(ButtonCode(args)) ? 1 : 0);
}

// The threshold plays no part here: a trigger at 0.3 gives 0.3 while gamepad_button_check, at
// threshold 0.5, gives 0.
void F_GamepadButtonValue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->ButtonValue(ButtonCode(args)) : 0);
}

void F_GamepadAxisCount(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    Result_SetReal(result, pad ? pad->AxisCount() : 0);
}

void F_GamepadAxisValue(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    WZGamePad* pad = Pad(args);
    // Needs the axis translator, since bits such as 0x1000 mean different things in button and
    // axis codes.
    Result_SetReal(result, pad ? pad->AxisValue(TranslateGamepadAxisM(KZGetInt32(args, 0), KZGetInt32(args, 1))) : 0);
}

// Speeds outside 0 to 1 are clamped by the pad, so 1.5 is stored as 1.
void F_GamepadSetVibration(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, 0);
    if (WZGamePad* pad = Pad(args))
        pad->SetMotorSpeeds(KZGetFloat(args, 1), KZGetFloat(args, 2));
}

void F_GamepadSetColour(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, 0);
    const int colour = KZGetInt32(args, 1);
    // Logged before the slot is looked up, so the line appears for an invalid slot too. The mask
    // keeps the low 24 bits and bit 24 is then set: 0xFF prints as 0x10000ff. The pad itself is
    // given the unmasked colour.
    dbg_csol->Output("setting pad color to 0x%x\n", (unsigned)((colour & 0xFFFFFF) | 0x1000000));
    if (WZGamePad* pad = Pad(args))
        pad->SetColour(KZGetInt32(args, 0), colour);
}

// Each row gives the script name, the handler and its argument count. The handlers ignore the
// count they are passed and read fixed positions, so a row's number must cover the highest
// argument read: vibration reads argument 2 and declares 3. Registration order fixes call indices,
// so inserting a row shifts those after it. Both spellings of colour share one handler.
const SFunctionEntry s_functions[] = {
    {"gamepad_is_supported", F_GamepadSupported, 0, true},
    {"gamepad_get_device_count", F_GamepadGetDeviceCount, 0, true},
    {"gamepad_is_connected", F_GamepadConnected, 1, true},
    {"gamepad_get_description", F_GamepadGetDescription, 1, true},
    {"gamepad_get_button_threshold", F_GamepadGetButtonThreshold, 1, true},
    {"gamepad_set_button_threshold", F_GamepadSetButtonThreshold, 2, true},
    {"gamepad_get_axis_deadzone", F_GamepadGetAxisDeadzone, 1, true},
    {"gamepad_set_axis_deadzone", F_GamepadSetAxisDeadzone, 2, true},
    {"gamepad_button_count", F_GamepadButtonCount, 1, true},
    {"gamepad_button_check", F_GamepadButtonCheck, 2, true},
    {"gamepad_button_check_pressed", F_GamepadButtonCheckPressed, 2, true},
    {"gamepad_button_check_released", F_GamepadButtonCheckReleased, 2, true},
    {"gamepad_button_value", F_GamepadButtonValue, 2, true},
    {"gamepad_axis_count", F_GamepadAxisCount, 1, true},
    {"gamepad_axis_value", F_GamepadAxisValue, 2, true},
    {"gamepad_set_vibration", F_GamepadSetVibration, 3, true},
    {"gamepad_set_color", F_GamepadSetColour, 2, true},
    {"gamepad_set_colour", F_GamepadSetColour, 2, true},
};

} // namespace

void InitGamepadFunctions()
{
    // The length comes from the array itself, so a new row is registered without further edits.
    Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]);
    GamepadInitM();
}
