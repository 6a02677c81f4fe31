// The game's life: the running room, the pending room code acted on at the end of the frame,
// and the run-wide state (score, lives, health and their captions, the cursor, the frame
// counters and the game timer).
// TODO(issue 9): placeholder until rooms and the game's life exist: the state, and a run that
// starts and ends at its first frame.
#pragma once

#include "core/Arrays.h"
#include "core/RValue.h"
#include "core/Timing.h"

#include <cstdint>

class CRoom;

// -1 nothing pending; a room index; -100 end the game; -200 restart; -300 load; -400 end the run.
extern int New_Room;
// The running room, null outside rooms, and its index.
extern CRoom* Run_Room;
extern int Current_Room;
// Room transition kind (always 0: transitions are not drawn).
extern int Transition_Kind;
// Score, lives and health with their caption settings.
extern int Score;
extern int Lives;
extern double Health;
extern bool Score_ShowCaption;
extern bool Score_ShowCaptionSet; // the score caption was switched by code
extern bool Lives_ShowCaption;
extern bool Health_ShowCaption;
extern RefString* Score_Caption;
extern RefString* Lives_Caption;
extern RefString* Health_Caption;
// The view being drawn.
extern int Current_View;
extern bool Secure_Mode;
// The cursor sprite, -1 none, and its frame.
extern int Cursor_Sprite;
extern int Cursor_Subimage;
// The step draws the room each frame.
extern bool Draw_Automatic;
// The running rooms by room index: the running room and persistent rooms that were left; null
// slots otherwise. The rooms belong to the list's user.
extern cARRAY_CLASS<CRoom*> Run_Room_List;
// A run is going on; steps are held.
extern bool Run_Running;
extern bool Run_Paused;
// The game's id and identifier from the header (saved games, high scores).
extern int Game_Id;
extern uint8_t Game_GUID[16];
// The application surface's size; the header sets both to the initial window size.
extern int g_ApplicationWidth;
extern int g_ApplicationHeight;
// Surface id of the application surface (0xFEEEDEAD: none).
extern int g_ApplicationSurface;
// Frames counted in the last whole second.
extern int Fps;
// Microseconds between the starts of the last two steps.
extern int64_t g_QSL_DeltaTime;
// The game timer (its frame rate is the game speed in the new format).
extern CTimingSource g_GameTimer;
// The ds map of the asynchronous event being run and of the generic event data (-1 none).
extern int g_HTTP_AsyncLoad;
extern int g_Generic_EventData;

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
