// The keyboard, joystick and mouse passes of the step.
// TODO: placeholder until the keyboard and mouse events exist.

#include "gameloop/InputEvents.h"

void HandleKeyboard() {}

// Joystick sub-types are never raised on this platform.
void HandleJoystick() {}

void HandleMouse() {}
