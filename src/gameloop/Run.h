// The game's life: the running room and the running copies of rooms, the pending room code
// acted on at the end of the frame, the persistent instances carried between rooms, the
// run-wide state (score, lives, health and their captions, the cursor, the application
// surface settings), and starting and ending games and rooms.
#pragma once

#include "core/Arrays.h"
#include "core/RValue.h"
#include "core/Timing.h"
#include "gameloop/MainLoop.h"
#include "render/ViewState.h"

#include <cstdint>

class CInstance;
class CRoom;

// Copies of the persistent instances carried from the room that ends to the room that starts.
struct SPersistentInstances {
    int32_t m_length = 0;
    CInstance** m_pData = nullptr;
};

// -1 nothing pending; a room index; -100 end the game; -200 restart; -300 load; -400 end the run.
extern int New_Room;
// The running room, null outside rooms (set through Run_Room_Set), and its index.
extern CRoom* Run_Room;
extern int Current_Room;
// The running copies of rooms by room index: a slot is null unless its room is running or is
// a persistent room that was left. The game's life creates and deletes the rooms.
extern cARRAY_CLASS<CRoom*> Run_Room_List;
extern SPersistentInstances persinst;
extern int persnumb;
// Set at the end of every room start.
extern bool g_GameStarted;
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
// The cursor sprite (-1 none) and its image, advanced once per step.
extern int Cursor_Sprite;
extern int Cursor_Subimage;
// Rooms are drawn at the end of each step.
extern bool Draw_Automatic;
// The game's id and identifier from the header (saved games, high scores).
extern int Game_Id;
extern uint8_t Game_GUID[16];
// The application surface's pending size and automatic draw (its id and size are in
// render/ViewState.h).
extern int g_NewApplicationWidth;
extern int g_NewApplicationHeight;
extern bool g_NewApplicationSize;
extern bool g_Application_Surface_Autodraw;
// Set once game code has read the application surface's id (application_surface): from then on
// the room is always drawn on the surface, never straight into the window in its place.
extern bool g_ApplicationSurfaceSeen;
extern void* g_CurrViewSurfaceTexture;
extern int g_MouseTimer;
// The game timer (its frame rate is the game speed in the new format).
extern CTimingSource g_GameTimer;
// The ds map of the asynchronous event being run and of the generic event data (-1 none).
extern int g_HTTP_AsyncLoad;
extern int g_Generic_EventData;

// Run-wide state to its start values (start-up).
void INITIALIZE_Run_Global();
// Releases the captions and the script objects; the application surface values back to their
// start values (end of a run).
void FINALIZE_Run_Global();
// Sets the running room.
void Run_Room_Set(CRoom* room);

// Enters room index: the running copy is made from the template (or a kept persistent room is
// taken up again), carried persistent instances join it, then the create events and creation
// codes, game start (with gameStart), the room creation code and room start run.
void StartRoom(int index, bool gameStart);
// Leaves the running room: room end (and, with gameEnd, clean-up of persistent instances and
// game end) run, persistent instances are carried, the room is destroyed or kept.
void EndRoom(bool gameEnd);
// EndRoom and StartRoom of index (no game start or end).
void SwitchRoom(int index);
// Starts or restarts the game at the first room of the room order.
void StartGame();
// Ends the game: the running room ends, every running copy is destroyed.
void Run_EndGame();
// Clears input and queues the load of the game file Load_GameName (-300).
void LoadGame();
// The movement pass: the physics world step, or friction, gravity, path following and the
// position update of every active instance; true when a physics step ran.
bool HandleInstanceMovement(bool anyPath);
