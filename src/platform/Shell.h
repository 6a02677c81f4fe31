// The platform shell: the window, the splash hooks, the application's identity and version,
// and the three steps the runner's main drives (start, frame, end).
// TODO: placeholder until the platform shell exists: no window, no splash.
#pragma once

class IniFile;

// The application's version (options.ini may set it).
extern int g_MajorVersion;
extern int g_MinorVersion;
extern int g_BuildVersion;

// Opens the main window with its OpenGL context (the OpenGL host; headless with -headless)
// unless it is open already.
void CreateDesktopWindow(int width, int height);
// The main window (null without one).
void* Shell_MainWindow();
// Pumps the window system's messages into the input (a quit request ends the run) and
// updates the view's pointer record.
void ProcessMessages();
// One tick in the in-window message mode: a frame drawing the message (MessageWindow.h).
void performMessageStep();
// Stores the window cursor: -1 hides the pointer, 0 is the normal cursor.
void GR_Window_Set_Cursor(int cursor);
// The window's title; its size limits; the pointer moved to (x, y) of the client area; the
// window moved to (x, y); sized to width x height (both above 0).
// TODO(platform shell): placeholder until the window services exist: nothing happens.
void GR_Window_Set_CaptionM(const char* caption, bool flag);
void GR_Window_Set_Min_WidthM(int width);
void GR_Window_Set_Max_WidthM(int width);
void GR_Window_Set_Min_HeightM(int height);
void GR_Window_Set_Max_HeightM(int height);
void GR_Window_Mouse_Set(int x, int y);
void GR_Window_Set_Position(int x, int y);
void GR_Window_Set_Size(int width, int height);
// Draws frame n of the splash logo (-1: done); whether the splash is shown at all.
void DrawLogo(int n);
bool ShouldDisplaySplash();
// Pass options.ini's display name and copyright to the application.
void PropagateGameName(const char* name);
void PropagateCopyright(const char* text);
// Applies the four orientation flags (no effect on this platform).
void RestrictOrientation();
// The executable's path (not to be freed; empty when it cannot be read).
const char* GetExeName();
// Platform module start and shutdown.
void INITIALIZE_PlatformSpecific();
void FINALIZE_PlatformSpecific();
void INITIALIZE_Support_File();
void FINALIZE_Support_File();

// The shell's start: takes the arguments as words (adding "-game <folder of the executable>/
// assets/game.ios" when none names a game), processes them, then Init and the first pass of
// start-up. False when the first pass failed.
bool Mac_Startup(int argc, const char* const* argv);
// One frame tick: MainLoop_Process inside the host's part of the frame.
int Mac_Process();
// The end of a run: the game's end when it still runs, EndOfGame, Quit, RunGame and the
// run-wide state released. g_ReStart then says whether the shell starts again.
void Mac_End();
