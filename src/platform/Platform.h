// The platform contract: every call the engine makes of the platform it runs on. The engine
// reaches windows, OpenGL contexts (and, as they are added, events, time, input, clipboard,
// message boxes, file roots and the audio device) only through these functions; a backend
// implements them. The SDL2 backend lives in platform/sdl2/; headless runs use the same backend
// on SDL's offscreen video driver (no window system, the context still real).
//
// Rules for every section: functions are plain calls on the main thread; failures are returned
// as false or null with the reason in Platform_GetError; nothing here throws.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------------------------

// The text of the platform's last failure ("" when there was none).
const char* Platform_GetError();
// Sets the text Platform_GetError returns (backends outside the window layer report through it).
void Platform_SetError(const char* text);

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

// The number of displays (0 when the video system is not running).
int Platform_GetDisplayCount();
// The index of the display showing the window; 0 without a window.
int Platform_GetWindowDisplay();
// The rectangle of display index in desktop coordinates, whole or without the desktop's panels
// and docks (usable); false (all 0) for a bad index.
bool Platform_GetDisplayBounds(int index, int* x, int* y, int* width, int* height);
bool Platform_GetDisplayUsableBounds(int index, int* x, int* y, int* width, int* height);

// ---------------------------------------------------------------------------------------------
// Window services
//
// The window of the open context. Sizes and positions are in window points (equal to pixels
// without a high-resolution surface); positions are in the desktop's coordinates, origin at the
// top left of the first display, y downwards. Without a context every call does nothing and
// every query answers 0 (false).
// ---------------------------------------------------------------------------------------------

// Sets the window's title.
void Platform_SetWindowTitle(const char* title);
// Shows the window, raises it and gives it the keyboard focus; or hides it.
void Platform_ShowWindow(bool show);
// The size of the window's client area.
void Platform_SetWindowSize(int width, int height);
// The top-left corner of the window's frame (its decorations included).
void Platform_SetWindowPosition(int x, int y);
void Platform_GetWindowPosition(int* x, int* y);
// The thickness of the decorations around the client area; all 0 when the window system does
// not tell (offscreen, no window manager).
void Platform_GetWindowBorders(int* top, int* left, int* bottom, int* right);
// Whether the user may resize the window.
void Platform_SetWindowResizable(bool resizable);
// Enters or leaves full screen (the desktop's resolution, no mode change); false when the
// window system refuses.
bool Platform_SetFullScreen(bool on);
// True while the window is in full screen.
bool Platform_IsFullScreen();
// True while the window is minimised.
bool Platform_IsMinimised();

// ---------------------------------------------------------------------------------------------
// Pointer and cursor
// ---------------------------------------------------------------------------------------------

// Moves the pointer to (x, y) of the window's client area.
void Platform_WarpMouse(int x, int y);
// Where the pointer is now (not where the last event put it), in points of the window's client
// area; false (nothing written) without a window.
bool Platform_GetPointerInWindow(float* x, float* y);
// Shows or hides the system cursor over the window.
void Platform_ShowCursor(bool show);

// ---------------------------------------------------------------------------------------------
// Events and the main loop
//
// The backend reads the window system's events; input events go to the input layer, the rest
// to the shell's answers below (implemented by the shell, called only from Platform_PumpEvents).
// ---------------------------------------------------------------------------------------------

// Window events the shell answers.
enum ePlatformWindowEvent {
    ePlatformWindow_Close,       // the user asked to close the window
    ePlatformWindow_FocusGained, // the window got the keyboard focus
    ePlatformWindow_FocusLost,
    ePlatformWindow_Resized,     // the client area changed size (width, height in points)
    ePlatformWindow_Entered,     // the pointer entered the client area
    ePlatformWindow_Left,
    ePlatformWindow_Exposed,     // the window system lost the client area's contents
};

// Handles every pending event; returns when none is left.
void Platform_PumpEvents();
// Waits until an event is pending or ms milliseconds have passed; returns at once under the
// fixed clock.
void Platform_WaitEvents(int ms);
// The shell's answers: the application was asked to quit; a window event.
void Shell_QuitRequested();
void Shell_WindowEvent(ePlatformWindowEvent event, int width, int height);

// ---------------------------------------------------------------------------------------------
// Clock
// ---------------------------------------------------------------------------------------------

// Microseconds on a monotonic clock, or the fixed clock's time while one is set
// (headless/FixedClock.h).
int64_t Platform_GetTime();

// ---------------------------------------------------------------------------------------------
// Message box
// ---------------------------------------------------------------------------------------------

// Shows a modal message box with one "OK" button and waits until it is closed, by the user or by
// a request to end the game (as Platform_ShowButtonBox); false when the window system can show
// none (the caller logs the text instead).
bool Platform_ShowMessageBox(const char* title, const char* text);

// ---------------------------------------------------------------------------------------------
// HTTP downloads
//
// A GET whose response body is written to a file. Callbacks run on the main thread from
// Platform_HttpPoll, which the shell calls once per tick. No redirect is followed: the file
// comes from the address asked for or not at all.
// ---------------------------------------------------------------------------------------------

// The end of a download: the response arrived (finished true; status is its HTTP status, error
// null or the reason the body could not be kept) or the transfer failed (finished false, error
// its reason).
typedef void (*PFN_PlatformHttpDone)(void* user, bool finished, int status, const char* error);
// Starts downloading url into the file at destination (created or replaced); a request number
// above 0, or 0 when it cannot start (the reason in Platform_GetError).
int Platform_HttpDownload(const char* url, const char* destination, PFN_PlatformHttpDone done, void* user);
// Cancels a request; its callback is never called.
void Platform_HttpCancel(int request);
// Runs the transfers and delivers the callbacks of the requests that ended.
void Platform_HttpPoll();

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
// Turns the window system's text input (typed text events) on or off; whether it was on.
bool Platform_SetTextInput(bool on);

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
