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
// Errors
// ---------------------------------------------------------------------------------------------

// The text of the platform's last failure ("" when there was none).
const char* Platform_GetError();

// ---------------------------------------------------------------------------------------------
// Window and OpenGL context
//
// One context at a time: an OpenGL 2.1 compatibility context (GLSL 1.20) on a double-buffered
// drawable with a 24-bit depth buffer and an 8-bit stencil buffer, current on the main thread
// from Platform_OpenContext to Platform_CloseContext. The drawable's framebuffer is the
// default framebuffer (name 0).
// ---------------------------------------------------------------------------------------------

// Where the context draws.
enum ePlatformSurface {
    ePlatformSurface_Window = 0,   // a window of the window system, shown
    ePlatformSurface_Headless = 1, // no window system: SDL's offscreen driver, nothing shown
};

// Opens the video system, a drawable of width x height pixels titled title, and a current
// OpenGL context on it; clears the error OpenGL may leave behind. False when any step fails;
// nothing stays open then. False too when a context is open already.
bool Platform_OpenContext(const char* title, int width, int height, ePlatformSurface surface);
// True while a context is open.
bool Platform_HasContext();
// The drawable's size in pixels (0 x 0 without a context).
void Platform_GetDrawableSize(int* width, int* height);
// The window's client size in window units (0 x 0 without a context).
void Platform_GetWindowSize(int* width, int* height);
// Shows what was drawn into the back buffer (a buffer swap); nothing without a context.
void Platform_Present();
// Presents in step with the display's vertical blank (true) or at once; false when the
// context cannot (or there is none).
bool Platform_SetSwapInterval(bool sync);
// Deletes the context and its drawable and closes the video system; nothing without a context.
void Platform_CloseContext();
// The address of an OpenGL entry point (core or extension) of the open context; null without
// a context. NOTE: a non-null answer does not prove the driver implements the function.
void* Platform_GLGetProcAddress(const char* name);
// The window system's handles of the open context's window and of the context itself (opaque;
// null without a context).
void* Platform_GetWindowHandle();
void* Platform_GetContextHandle();

// ---------------------------------------------------------------------------------------------
// Display
// ---------------------------------------------------------------------------------------------

// The dots per inch of the display showing the window of the context, horizontally and
// vertically; both 0 without a context or when the display does not report them.
void Platform_GetDisplayDPI(float* x, float* y);
// The size in pixels of the desktop of the display showing the window of the context; false
// (nothing written) without a context or when the display does not report it.
bool Platform_GetDisplaySize(int* width, int* height);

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
