// Keyboard and mouse for scripts. The checks read the input arrays as they were taken at the
// start of the step (keys 0 to 255, buttons 1 to 3 of devices 0 to 9), with the special values
// "any" and "none"; simulated presses go to the view and are seen from the next step; the
// clear functions first let the window system's pending events in. The joystick family and
// the wait, number-lock, browser-capture and GPIO functions exist for scripts that call them
// and do nothing: they read no argument and set no result.

#include "gameplay/InputFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "platform/IO.h"
#include "platform/OpenGLView.h"
#include "platform/Shell.h"

#include <iterator>

bool g_fDoubleClickAsMbRight = false;

namespace {

// Special keys and buttons of the checks.
constexpr int KEY_NONE = 0;
constexpr int KEY_ANY = 1;
constexpr int BUTTON_ANY = -1;
constexpr int BUTTON_NONE = 0;
constexpr int BUTTON_LEFT = 1;
constexpr int BUTTON_MIDDLE = 3;
constexpr int MOUSE_DEVICE = 0;

// Key 1: the flag is set for any key; key 0: for none; 2 to 255 that key's flag; anything
// else false.
bool CheckKey(bool (*flag)(int), int key)
{
    if (key == KEY_NONE || key == KEY_ANY) {
        bool any = false;
        for (int k = 0; k < 256 && !any; ++k)
            any = flag(k);
        return key == KEY_ANY ? any : !any;
    }
    return key > KEY_ANY && key < 256 && flag(key);
}

// Button -1: the flag is set for any of 1 to 3; 0: for none; 1 to 3 that button's flag;
// anything else false.
bool CheckButton(bool (*flag)(int, int), int button, int device)
{
    if (button == BUTTON_ANY || button == BUTTON_NONE) {
        bool any = false;
        for (int b = BUTTON_LEFT; b <= BUTTON_MIDDLE && !any; ++b)
            any = flag(b, device);
        return button == BUTTON_ANY ? any : !any;
    }
    return button >= BUTTON_LEFT && button <= BUTTON_MIDDLE && flag(button, device);
}

// ---- Keyboard ----

void F_KeyboardKeyPress(RValue&, CInstance*, CInstance*, int, RValue* args) { FakeKeyDown(KZGetInt32(args, 0)); }

void F_KeyboardKeyRelease(RValue&, CInstance*, CInstance*, int, RValue* args) { FakeKeyUp(KZGetInt32(args, 0)); }

void F_KeyboardSetMap(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    IO_Keymap_Set(KZGetInt32(args, 0), KZGetInt32(args, 1));
}

void F_KeyboardGetMap(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, IO_Keymap_Get(KZGetInt32(args, 0)));
}

void F_KeyboardUnsetMap(RValue&, CInstance*, CInstance*, int, RValue*) { IO_Keymap_Clear(); }

// A key check through the function table.
template <bool (*Flag)(int)>
void F_CheckKeyOf(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, CheckKey(Flag, KZGetInt32(args, 0)) ? 1 : 0);
}

// ---- Mouse ----

// A button check of the mouse through the function table.
template <void (*Common)(RValue&, CInstance*, CInstance*, int, int)>
void F_CheckMouseButtonOf(RValue& result, CInstance* self, CInstance* other, int, RValue* args)
{
    Common(result, self, other, KZGetInt32(args, 0), MOUSE_DEVICE);
}

void F_MouseWheelUp(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, IO_Wheel_Up(MOUSE_DEVICE) ? 1 : 0);
}

void F_MouseWheelDown(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, IO_Wheel_Down(MOUSE_DEVICE) ? 1 : 0);
}

// ---- Clearing input ----

void F_KeyboardClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    ProcessMessages();
    IO_Key_Clear(KZGetInt32(args, 0));
}

void F_MouseClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    ProcessMessages();
    const int button = KZGetInt32(args, 0);
    if (button == BUTTON_ANY)
        for (int b = BUTTON_LEFT; b <= BUTTON_MIDDLE; ++b)
            IO_Button_Clear(b, MOUSE_DEVICE);
    else
        IO_Button_Clear(button, MOUSE_DEVICE);
}

void F_IoClear(RValue&, CInstance*, CInstance*, int, RValue*)
{
    ProcessMessages();
    IO_Clear();
}

void F_IoHandle(RValue&, CInstance*, CInstance*, int, RValue*) { ProcessMessages(); }

void F_IoEnableDbClickAsMbRight(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    g_fDoubleClickAsMbRight = KZGetBool(args, 0);
}

// What this platform does not have; also keyboard_check_direct through the function table.
void F_Nothing(RValue&, CInstance*, CInstance*, int, RValue*) {}

const SFunctionEntry s_keyboardMouseFunctions[] = {
    {"keyboard_get_numlock", F_Nothing, 0},
    {"keyboard_set_numlock", F_Nothing, 1},
    {"keyboard_key_press", F_KeyboardKeyPress, 1},
    {"keyboard_key_release", F_KeyboardKeyRelease, 1},
    {"keyboard_set_map", F_KeyboardSetMap, 2},
    {"keyboard_get_map", F_KeyboardGetMap, 1},
    {"keyboard_unset_map", F_KeyboardUnsetMap, 0},
    {"keyboard_check", F_CheckKeyOf<IO_Key_Down>, 1},
    {"keyboard_check_pressed", F_CheckKeyOf<IO_Key_Pressed>, 1},
    {"keyboard_check_released", F_CheckKeyOf<IO_Key_Released>, 1},
    {"keyboard_check_direct", F_Nothing, 1},
    {"mouse_check_button", F_CheckMouseButtonOf<F_CheckMouseButton_Common>, 1},
    {"mouse_check_button_pressed", F_CheckMouseButtonOf<F_CheckMouseButtonPressed_Common>, 1},
    {"mouse_check_button_released", F_CheckMouseButtonOf<F_CheckMouseButtonReleased_Common>, 1},
    {"mouse_wheel_up", F_MouseWheelUp, 0},
    {"mouse_wheel_down", F_MouseWheelDown, 0},
};

const SFunctionEntry s_joystickFunctions[] = {
    {"joystick_exists", F_Nothing, 1},
    {"joystick_direction", F_Nothing, 1},
    {"joystick_name", F_Nothing, 1},
    {"joystick_axes", F_Nothing, 1},
    {"joystick_buttons", F_Nothing, 1},
    {"joystick_has_pov", F_Nothing, 1},
    {"joystick_check_button", F_Nothing, 2},
    {"joystick_xpos", F_Nothing, 1},
    {"joystick_ypos", F_Nothing, 1},
    {"joystick_zpos", F_Nothing, 1},
    {"joystick_rpos", F_Nothing, 1},
    {"joystick_upos", F_Nothing, 1},
    {"joystick_vpos", F_Nothing, 1},
    {"joystick_pov", F_Nothing, 1},
};

const SFunctionEntry s_ioFunctions[] = {
    {"keyboard_clear", F_KeyboardClear, 1},
    {"mouse_clear", F_MouseClear, 1},
    {"io_clear", F_IoClear, 0},
    {"io_handle", F_IoHandle, 0},
    {"device_mouse_dbclick_enable", F_IoEnableDbClickAsMbRight, 1},
    {"keyboard_wait", F_Nothing, 0},
    {"mouse_wait", F_Nothing, 0},
    {"browser_input_capture", F_Nothing, 1},
    {"gpio_set", F_Nothing, 2},
    {"gpio_clear", F_Nothing, 1},
    {"gpio_get", F_Nothing, 1},
    {"gpio_set_mode", F_Nothing, 2},
    // NOTE: registered under its function's name.
    {"F_GPIO_Set_Function", F_Nothing, 2},
};

} // namespace

void AddKeyboardMouseFunctions() { Family_Register(s_keyboardMouseFunctions, std::size(s_keyboardMouseFunctions)); }

void AddJoystickFunctions() { Family_Register(s_joystickFunctions, std::size(s_joystickFunctions)); }

void AddIOFunctions() { Family_Register(s_ioFunctions, std::size(s_ioFunctions)); }

void F_CheckMouseButton_Common(RValue& result, CInstance*, CInstance*, int button, int device)
{
    Result_SetReal(result, CheckButton(IO_Button_Down, button, device) ? 1 : 0);
}

void F_CheckMouseButtonPressed_Common(RValue& result, CInstance*, CInstance*, int button, int device)
{
    Result_SetReal(result, CheckButton(IO_Button_Pressed, button, device) ? 1 : 0);
}

void F_CheckMouseButtonReleased_Common(RValue& result, CInstance*, CInstance*, int button, int device)
{
    Result_SetReal(result, CheckButton(IO_Button_Released, button, device) ? 1 : 0);
}

bool KZQSL_keyboard_check(int key) { return CheckKey(IO_Key_Down, key); }

bool KZQSL_keyboard_check_direct(int key) { return CheckKey(IO_Key_Down, key); }
