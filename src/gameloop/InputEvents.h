// The keyboard and mouse passes of the step: the step's input state (platform/IO.h) becomes
// keyboard, key press, key release and mouse events on the instances of the objects that have
// them; the mouse pass first runs the gesture recognisers.
#pragma once

// The pointer position in room coordinates used by the mouse pass (pointer 0 through the
// views, taken at the start of the pass).
extern int mousex;
extern int mousey;

// Keyboard (5), key press (9) and key release (10) events for every key of the step, then the
// no-key (0) or any-key (1) sub-type of each.
void HandleKeyboard();
// Joystick events: none on this platform.
void HandleJoystick();
// Mouse events (6) and gestures, while the window is visible.
void HandleMouse();

// Keyboard, key press and key release events of one key code.
void HandleKey(int key);
void HandleKeyPress(int key);
void HandleKeyRelease(int key);
// Mouse events of a sub-type on the instances under the pointer; on every instance.
void HandleButton(int sub);
void HandleMouseGlobal(int sub);
// Mouse enter (10) and leave (11) events.
void HandleEnter();
// Joystick sub-types on every instance (nothing calls it on this platform).
void HandleJoy(int sub);
