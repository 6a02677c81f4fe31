// The platform contract: every call the engine makes of the window system, one comment each.
// The SDL2 backend in platform/sdl2/ implements it; nothing else includes SDL headers.
#pragma once

// ---- Input -------------------------------------------------------------------------------
// Keys, text, the pointer and the window's visibility reach the OpenGL view (OpenGLView.h) from
// the backend's event handler; the view's record is copied into the input arrays at the start
// of each step (IO.h). Game controllers feed the pad objects (GamePad.h).

// The main window is visible; the mouse and gesture passes run only while it is.
extern bool g_Visible;

// Drains the window system's pending events through the input handler; false when one of them
// asked the program to quit. The shell's own pump, which also answers window events, takes its
// place in the main loop.
bool Platform_PumpInputEvents();

// Screen dots per inch, horizontally and vertically; 96 when the system tells none.
float GetDPIX();
float GetDPIY();

// The gamepad backend, bound in process by the gamepad layer (GamepadInitM and its siblings).
// Starts the game-controller subsystem and opens the controllers present; false when it cannot
// start (the gamepad layer then runs without pads).
bool EnumerateGamepads();
// Puts every open controller into a pad slot (connected, with its counts and description).
void ZumoGamepadInitM();
// Brings every connected pad's button and axis values up to date (once per step).
void ZumoGamepadUpdateM();
// Closes the controllers, destroys the pads and stops the subsystem.
void ZumoGamepadQuitM();
// The pad's code for a script button (gp_face1 ...) or axis (gp_axislh ...); -1 for none.
int ZumoTranslateGamepadButtonM(int slot, int button);
int ZumoTranslateGamepadAxisM(int slot, int axis);
