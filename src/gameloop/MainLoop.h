// The frame: MainLoop_Process paces the game to its speed, counts frames per second, runs one
// game step (DoAStep) inside a graphics frame and last acts on the pending room code. DoAStep
// runs the per-step passes in their fixed order, applies the deferred instance changes after
// each pass and stops early as soon as a room change is pending. Also the run controls and the
// image animation of instances.
#pragma once

#include "platform/ShellHooks.h"

#include <cstdint>

class CInstance;

// Steps per second used for pacing this frame.
extern int g_RoomSpeed;
// Frames counted in the last whole second, and so far in the current one.
extern int Fps;
extern int newfps;
// Pacing clocks (microseconds): end of the previous wait, start of this frame, start of the
// current second's count.
extern int64_t lasttime;
extern int64_t curtime;
extern int64_t lastfpstime;
// Microseconds between the starts of the last two steps, and the start of the last step.
extern int64_t g_QSL_DeltaTime;
extern int64_t g_QSL_LastTime;
// Pace frames to the speed (the debugger may turn it off).
extern bool g_bRoomSpeedSync;
// A window resize is pending: the next step raises the resize draw event.
extern bool g_DoResizeEvent;
// The file named by a queued game load (memory-manager copy, or null).
extern char* Load_GameName;
// Microseconds spent in profiling code this frame.
extern int64_t g_ProfileCodeTime;

// Resets the pacing clocks, prints the main-loop banner and sets the step clock.
void MainLoop_Init();
// One frame; the pacing speed for the caller (60 when the run ended in this frame).
int MainLoop_Process();
// One game step: the passes in their fixed order; then the objects deleted in it are freed.
void DoAStep();
// One step outside the paced loop (debugger stepping), then the pending room code.
void SingleStep();
// Begins a run: starts the game unless running, then the run clocks.
void Run_Start();
// Ends the run (and, outside debug mode, the game).
void Run_Stop();
// Holds the steps.
void Run_Pause();
// One step while running and paused.
void Run_Step();
// A window resize: the next step raises the resize draw event.
void Run_ResizeEvent(int width, int height);

// Applies the deferred changes: activation, object type and depth.
void UpdateActiveLists();
// The running room's activation update, and the activation count cleared.
void ProcessActivateDeactveLists();
// Relinks every instance whose object changed, and empties the list.
void ChangeInstanceTypes();
// Re-sorts the instances whose depth changed (each once) and empties the list.
void ChangeInstanceDepths();
// Advances the image index by one step; wrapping past either end raises animation end.
void Instance_Animate(CInstance* inst);
// Empties the deferred lists (start-up).
void INITIALIZE_Main();
// Destroys every instance still carried in persinst and frees the list (shutdown).
void FINALIZE_Run_Main();
