// The keyboard, mouse and joystick script functions: checks of the keys and mouse buttons as
// the input state holds them for the current step, the keymap, simulated key presses,
// clearing input, and the joystick, wait, number-lock, browser-capture and GPIO functions this
// platform does not have. InitInteractionFunctions registers them.
#pragma once

#include "core/RValue.h"

class CInstance;

// device_mouse_dbclick_enable's flag (nothing reads it on this platform).
extern bool g_fDoubleClickAsMbRight;

// Registers the keymap, keyboard and mouse-button functions, mouse_wheel_up and
// mouse_wheel_down.
void AddKeyboardMouseFunctions();
// Registers the fourteen joystick_ functions.
void AddJoystickFunctions();
// Registers keyboard_clear through F_GPIO_Set_Function.
void AddIOFunctions();

// The mouse-button checks of a device (0 the mouse): held, gone down and gone up this step.
// Button -1 is any of 1 to 3, 0 none of them; result 1 or 0.
void F_CheckMouseButton_Common(RValue& result, CInstance* self, CInstance* other, int button, int device);
void F_CheckMouseButtonPressed_Common(RValue& result, CInstance* self, CInstance* other, int button, int device);
void F_CheckMouseButtonReleased_Common(RValue& result, CInstance* self, CInstance* other, int button, int device);

// keyboard_check for compiled code: key 2 to 255 held; 1 any key, 0 none.
bool KZQSL_keyboard_check(int key);
// keyboard_check_direct for compiled code: the same test on the same state.
bool KZQSL_keyboard_check_direct(int key);
