// The keyboard, joystick and mouse passes of the step.
// TODO: placeholder until the keyboard and mouse events exist: no input event is raised.
#pragma once

// Keyboard, key press and key release events.
void HandleKeyboard();
// Joystick events: none on this platform.
void HandleJoystick();
// Mouse and gesture events.
void HandleMouse();
