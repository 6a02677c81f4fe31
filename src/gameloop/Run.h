// The game's life: the running room, the pending room code, the run flags and the run-wide
// state the loader sets, and the calls that start and end a run and run one frame.
// TODO(issue 9): placeholder until rooms, the frame and the game's life exist: a run starts
// and ends at its first frame.
#pragma once

#include "core/Timing.h"

#include <cstdint>

class CRoom;

// -1 nothing pending; a room index; -100 end the game; -200 restart; -300 load; -400 end the run.
extern int New_Room;
// The running room, null outside rooms.
extern CRoom* Run_Room;
// A run is going on; steps are held.
extern bool Run_Running;
extern bool Run_Paused;
// The game's id and identifier from the header (saved games, high scores).
extern int Game_Id;
extern uint8_t Game_GUID[16];
// The game timer (frame rate from the header in the new format).
extern CTimingSource g_GameTimer;
// The application surface's size; the header sets both to the initial window size.
extern int g_ApplicationWidth;
extern int g_ApplicationHeight;

// Run-wide state to its start values (start-up) and released (end of a run).
void INITIALIZE_Run_Global();
void FINALIZE_Run_Global();
void FINALIZE_Run_Main();
// Starts or restarts the game at the first room of the room order.
void StartGame();
// Begins a run: starts the game unless running, then the run clocks.
void Run_Start();
// Ends the game.
void Run_EndGame();
// One frame; the pacing speed.
int MainLoop_Process();
