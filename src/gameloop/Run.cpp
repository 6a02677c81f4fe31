// The run-wide state of the game's life: the running room and the running copies of rooms,
// the carried persistent instances, score, lives, health and their captions, the cursor and
// the application surface settings, with their start values and their release at the end of
// a run.

#include "gameloop/Run.h"

#include "core/BuiltinVariables.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/Variables.h"
#include "rooms/Room.h"

#include <cstring>

// Defines the globals shared across the game loop, with one function that puts them at their start
// values and one that releases what they own. Both use the same two helpers for the captions and
// the application surface, so that part of the state is treated alike at start and end. Neither
// function assigns Run_Room_List, persinst, g_GameTimer or the two event map ids.
int New_Room = -1;
CRoom* Run_Room = nullptr;
int Current_Room = 0;
cARRAY_CLASS<CRoom*> Run_Room_List;
SPersistentInstances persinst;
int persnumb = 0;
bool g_GameStarted = false;
int Transition_Kind = 0;
int Score = 0;
int Lives = -1;
double Health = 100.0;
bool Score_ShowCaption = true;
bool Score_ShowCaptionSet = false;
bool Lives_ShowCaption = false;
bool Health_ShowCaption = false;
RefString* Score_Caption = nullptr;
RefString* Lives_Caption = nullptr;
// Null only until INITIALIZE_Run_Global creates its text; the other start values here are repeated
// there, so change both together.
RefString* Health_Caption = nullptr;
int Current_View = 0;
int Cursor_Sprite = -1;
int Cursor_Subimage = 0;
bool Draw_Automatic = true;
int Game_Id = 0;
uint8_t Game_GUID[16] = {};
int g_NewApplicationWidth = -1;
int g_NewApplicationHeight = -1;
bool g_NewApplicationSize = false;
bool g_Application_Surface_Autodraw = true;
bool g_ApplicationSurfaceSeen = false;
void* g_CurrViewSurfaceTexture = nullptr;
int g_MouseTimer = -1;
CTimingSource g_GameTimer;
int g_HTTP_AsyncLoad = -1;
int g_Generic_EventData = -1;

namespace {

// Takes the pointer by reference so the global itself becomes null, which makes a second release
// harmless.
void ReleaseCaption(RefString*& caption)
{
    if (caption)
        caption->dec();
    caption = nullptr;
}

void ResetApplicationSurface()
{
    // The constant is above the largest 32-bit int, so the cast gives a negative id, -17899859.
    g_ApplicationSurface = (int)0xFEEEDEAD;
    g_ApplicationWidth = g_ApplicationHeight = -1;
    g_NewApplicationWidth = g_NewApplicationHeight = -1;
    g_Application_Surface_Autodraw = true;
    g_ApplicationSurfaceSeen = false;
    // Cleared along with the pending width and height, so no resize request outlives the reset.
    g_NewApplicationSize = false;
    g_CurrViewSurfaceTexture = nullptr;
}

} // namespace

void INITIALIZE_Run_Global()
{
    New_Room = -1;
    // Only the pointer is dropped; the room it named is not destroyed here.
    Run_Room = nullptr;
    Current_Room = 0;
    persnumb = 0;
    g_GameStarted = false;
    Run_Running = false;
    Run_Paused = false;
    Transition_Kind = 0;
    Score = 0;
    Score_ShowCaption = true;
    Score_ShowCaptionSet = false;
    ReleaseCaption(Score_Caption);
    Lives = -1;
    Lives_ShowCaption = false;
    ReleaseCaption(Lives_Caption);
    Health = 100.0;
    Health_ShowCaption = false;
    ReleaseCaption(Health_Caption);
    // Health alone starts with a caption text, while score and lives stay null. The release just
    // before drops the previous string, whose reference would otherwise leak on a repeated call.
    Health_Caption = new RefString("Health: ");
    Current_View = 0;
    Secure_Mode = false;
    Cursor_Sprite = -1;
    Cursor_Subimage = 0;
    Draw_Automatic = true;
    Game_Id = 0;
    ResetApplicationSurface();
    g_MouseTimer = -1;
}

void FINALIZE_Run_Global()
{
    ReleaseCaption(Score_Caption);
    ReleaseCaption(Lives_Caption);
    ReleaseCaption(Health_Caption);
    MemoryManager::Free(Load_GameName);
    Load_GameName = nullptr;
    MemoryManager::Free(g_pWorkingDirectory);
    g_pWorkingDirectory = nullptr;
    Game_Id = 0;
    memset(Game_GUID, 0, sizeof Game_GUID);
    ResetApplicationSurface();
    if (g_pGlobal) {
        // The scope head may be the global object itself, so it is cleared first and never left
        // pointing at freed memory.
        if (g_pScopeHead == g_pGlobal)
            g_pScopeHead = nullptr;
        KZObjectBase::Free(g_pGlobal);
        g_pGlobal = nullptr;
    }
    // Stands outside the check, so it runs even when there is no global object.
    KZObjectBase::FreeAll();
}

void Run_Room_Set(CRoom* room) { Run_Room = room; }
