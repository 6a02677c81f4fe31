// The game's life: the pending room code, the running room and the run-wide state.
// TODO(issue 9): placeholder until rooms and the game's life exist.

#include "gameloop/Run.h"

#include "core/BuiltinVariables.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/Variables.h"
#include "gameloop/CommandLine.h"
#include "vm/DebuggerLink.h"
#include "vm/Profiler.h"

#include <cstring>

int New_Room = -1;
CRoom* Run_Room = nullptr;
int Current_Room = 0;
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
RefString* Health_Caption = nullptr;
int Current_View = 0;
bool Secure_Mode = false;
int Cursor_Sprite = -1;
int Cursor_Subimage = 0;
bool Draw_Automatic = true;
cARRAY_CLASS<CRoom*> Run_Room_List;
bool Run_Running = false;
bool Run_Paused = false;
int Game_Id = 0;
uint8_t Game_GUID[16] = {};
int g_ApplicationWidth = -1;
int g_ApplicationHeight = -1;
int g_ApplicationSurface = (int)0xFEEEDEAD;
int Fps = 0;
int64_t g_QSL_DeltaTime = 0;
CTimingSource g_GameTimer;
int g_HTTP_AsyncLoad = -1;
int g_Generic_EventData = -1;

void INITIALIZE_Run_Global()
{
    New_Room = -1;
    Run_Running = false;
    Run_Paused = false;
    Game_Id = 0;
    g_ApplicationWidth = g_ApplicationHeight = -1;
}

void FINALIZE_Run_Global()
{
    Game_Id = 0;
    memset(Game_GUID, 0, sizeof Game_GUID);
    g_ApplicationWidth = g_ApplicationHeight = -1;
    MemoryManager::Free(g_pWorkingDirectory);
    g_pWorkingDirectory = nullptr;
    if (g_pGlobal) {
        if (g_pScopeHead == g_pGlobal)
            g_pScopeHead = nullptr;
        KZObjectBase::Free(g_pGlobal);
        g_pGlobal = nullptr;
    }
    KZObjectBase::FreeAll();
}

void FINALIZE_Run_Main() {}

// TODO(issue 9): the first room of the room order starts here; after its creation code
// CommandLine_AfterFirstRoomCreationCode() ends a headless run.
void StartGame() { New_Room = -1; }

void Run_Start()
{
    if (!Run_Running) {
        Run_Running = true;
        StartGame();
    }
    Run_Running = true;
    Run_Paused = false;
    if (g_bWaitForDebuggerConnect) {
        Run_Paused = true;
        g_Profiler.Init(nullptr, 0);
        rel_csol->Output("...Waiting for debugger to connect...\n");
    } else if (g_ProfileDumpFileName) {
        g_Profiler.Init(g_ProfileDumpFileName, g_ProfileDumpInterval);
    }
}

void Run_EndGame() { Run_Room = nullptr; }

// TODO(issue 9): the frame; until it exists a run ends at its first frame.
int MainLoop_Process()
{
    Run_Running = false;
    return 60;
}
