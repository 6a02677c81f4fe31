// The platform contract: every call the engine makes of the platform it runs on. The engine
// reaches windows, OpenGL contexts (and, as they are added, events, time, input, clipboard,
// message boxes, file roots and the audio device) only through these functions; a backend
// implements them. The SDL2 backend lives in platform/sdl2/; headless runs use the same backend
// on SDL's offscreen video driver (no window system, the context still real).
//
// Rules for every section: functions are plain calls on the main thread; failures are returned
// as false or null with the reason in Platform_GetError; nothing here throws.
#pragma once

// ---------------------------------------------------------------------------------------------
// Input
//
// Keys, text, the pointer and the window's visibility reach the OpenGL view (OpenGLView.h) from
// the backend's event handler (sdl2/SDLInput.h, which the shell's event pump calls for every
// event); the view's record is copied into the input arrays at the start of each step (IO.h).
// Game controllers feed the pad objects (GamePad.h).
// ---------------------------------------------------------------------------------------------

// The main window is visible; the mouse and gesture passes run only while it is.
extern bool g_Visible;

// Drains the window system's pending events through the input handler; false when one of them
// asked the program to quit. The shell's own pump, which also answers window events, takes its
// place in the main loop.
bool Platform_PumpInputEvents();

// The gamepad backend, bound in process by the gamepad layer (GamepadInitM and its siblings).
// Starts the game-controller subsystem and opens the controllers present; false when it cannot
// start, reporting why on the release console (the gamepad layer then runs without pads).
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
