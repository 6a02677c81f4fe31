// Start-up and shutdown: module initialisation, the two passes of start-up (first: the data
// file read and checked, the header read, the window created; second: graphics, input, the
// rest of the data, preparation and the first room), the splash loop, the end of a run and
// the command line of a restart.
#pragma once

#include "platform/ShellHooks.h"

#include <cstdint>

// Time of day in seconds when the data file was read.
extern int64_t g_StartTime;

// Module initialisation in the fixed order; true.
bool Init();
// The first pass on the first call, the second afterwards. First pass: true when the data
// file was read and accepted. Second pass: true when the game started.
bool BeginToEnd();
// The start-up splash loop (nothing without a window or splash).
void DrawSplash();
// The second pass's last step: the data loaded, the globals, the preparation and the run
// started; true when the game started.
bool DoTheWork();
// End of a run: input, audio, the profiler's dump.
void EndOfGame();
// Module shutdown in the fixed order; the data file and everything read from it is freed.
void Quit();
// Prepares a restart when another game was asked for (by the player functions or "-exit").
void RunGame();
// Stores the debug mode (g_DebugMode) and switches the checked or unchecked variants of the
// container functions (and of the vertex-buffer functions once they exist).
void SetDebugMode(bool flag);
