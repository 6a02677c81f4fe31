// The platform shell's start, frame and end of a run (what the engine-state machine calls), the
// two path prefixes and the executable's path, the application's identity and version, and the
// platform hooks that other platforms fill in.
#pragma once

#include "platform/WindowServices.h"

// The application's version (options.ini may set it).
extern int g_MajorVersion;
extern int g_MinorVersion;
extern int g_BuildVersion;
// The process arguments, the program's path first (set by main).
extern int g_argc;
extern char** g_argv;
// The file and save prefixes are computed; clearing it makes the next GetFilePrePend or
// GetSavePrePend compute them again (the game file changed, or a run ended). Set at start: the
// file layer begins with its own defaults.
extern bool g_InitFilePathBuffer;
// Cleared when a run restarts.
extern bool g_FirstRun;

// The first run's platform start: the banner, the command line built from the process
// arguments (with the game file when it came with the application), the memory manager, the
// command line processed, Init and the first start-up pass. False when Init or the first pass
// failed.
bool Mac_Startup();
// A restart's start: the command line RunGame prepared (else the first run's) processed, Init
// and the first start-up pass again; false when they failed.
bool Mac_Restart();
// One frame: MainLoop_Process.
int Mac_Process();
// The end of a run: the game's end when it has stopped running, EndOfGame, Quit, RunGame, the
// run-wide state released and the prefixes marked for recomputing. g_ReStart then says
// whether another run follows.
void Mac_End();

// Computes the prefixes again when g_InitFilePathBuffer was cleared: the file prefix from
// g_pGameName (the save folder is made at its first use, not here).
void sysInitPrePends();
// The file prefix of a game file path: its folder and '/', or "/" when the path has no folder
// (or there is none).
const char* sysFilePrePendOf(const char* gameName, char* out, int size);
// The save folder (no trailing '/'), created when missing (a failure is ignored).
const char* pathForDataFile();
// The executable's path (not to be freed; empty when it cannot be read).
const char* GetExeName();
// A memory-manager copy of the current directory; the caller frees it.
char* GetCurrentDir();

// Platform hooks: no logo and no splash of the engine's own (the shell shows its splash);
// Terminate and ProcessMessages do nothing (the shell's loop handles the window system).
void DrawLogo(int n);
bool ShouldDisplaySplash();
void Terminate();
void ProcessMessages();
// Sets the orientations the display may take (no effect on this platform).
void RestrictOrientation(bool landscape, bool portrait, bool landscapeFlipped, bool portraitFlipped);
// Platform module start and shutdown (nothing to do).
void INITIALIZE_PlatformSpecific();
void FINALIZE_PlatformSpecific();
void INITIALIZE_Support_File();
void FINALIZE_Support_File();
