// The frame: pacing to the speed, the frame counter, one step inside a graphics frame, and the
// pending room code acted on last; the run controls (start, stop, pause, single step).
//
// Pacing waits out what is left of 1,000,000 / speed microseconds since the end of the last
// wait. The wait sleeps and spins only through its last millisecond on the monotonic clock,
// so a paced game does not keep a core busy while it waits.

#include "gameloop/MainLoop.h"

#include "audio/Sound.h"
#include "audio/SoundTable.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Timing.h"
#include "gameloop/CommandLine.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "js/MathRandom.h"
#include "platform/IO.h"
#include "platform/Shell.h"
#include "render/Graphics.h"
#include "rooms/Room.h"
#include "services/Player.h"
#include "vm/DebuggerLink.h"
#include "vm/Profiler.h"

int g_RoomSpeed = 60;
int Fps = 0;
int newfps = 0;
int64_t lasttime = 0;
int64_t curtime = 0;
int64_t lastfpstime = 0;
int64_t g_QSL_DeltaTime = 0;
int64_t g_QSL_LastTime = 0;
bool g_bRoomSpeedSync = true;
bool g_DoResizeEvent = false;
char* Load_GameName = nullptr;
int64_t g_ProfileCodeTime = 0;

namespace {

constexpr int64_t ONE_SECOND = 1000000;
// The part of a wait spent spinning rather than sleeping.
constexpr int64_t SPIN_MARGIN = 1000;
constexpr int DEFAULT_SPEED = 60;

// Waits us microseconds: sleeps all but the last millisecond, then spins to the end.
void PaceWait(int64_t us)
{
    if (us <= 0)
        return;
    const int64_t end = Timing_Time() + us;
    if (us > SPIN_MARGIN)
        Timing_Sleep(us - SPIN_MARGIN);
    while (Timing_Time() < end) {
    }
}

// The speed of the running room (a speed of 0 or less is stored back as 1), or 60 without one.
int RoomSpeed()
{
    if (!Run_Room)
        return DEFAULT_SPEED;
    if (Run_Room->m_speed <= 0)
        Run_Room->m_speed = 1;
    return Run_Room->m_speed;
}

// The game timer's rate truncated (a rate below 1 counts as 1), 0 when it has none.
int TimerSpeed()
{
    double rate = g_GameTimer.m_frameRate;
    if (!(rate > 0.0))
        return 0;
    if (rate >= 2147483647.0)
        return INT32_MAX;
    return rate < 1.0 ? 1 : (int)rate;
}

int PacingSpeed()
{
    if (g_isTolvar) {
        int rate = TimerSpeed();
        return rate > 0 ? rate : DEFAULT_SPEED;
    }
    return RoomSpeed();
}

// Acts on the pending room code at the end of a frame; false when the run ended.
bool ActOnNewRoom()
{
    switch (New_Room) {
    case -1:
        return true;
    case -100:
    case -400:
        Run_Running = false;
        return false;
    case -300:
        LoadGame();
        ProcessMessages();
        return true;
    case -200:
        Run_EndGame();
        GamePadRestart();
        StartGame();
        // Math.random's sequence starts again from the fixed seed.
        JS_Math_SeedRandom(JS_MATH_RANDOM_SEED);
        return true;
    default:
        // NOTE: only an existing room can be entered; any other code ends the run, as an
        // unknown room does when it is asked for by the room commands.
        if (!Room_Exists(New_Room)) {
            rel_csol->Output("ERROR: Unexisting room number: %d\n", New_Room);
            New_Room = -400;
            Run_Running = false;
            return false;
        }
        SwitchRoom(New_Room);
        return true;
    }
}

} // namespace

void MainLoop_Init()
{
    lasttime = lastfpstime = Timing_Time();
    Fps = newfps = 0;
    ProcessMessages();
    init_csol->Output("**********************************.\n");
    init_csol->Output("Entering main loop.\n");
    init_csol->Output("**********************************.\n");
    g_QSL_LastTime = Timing_Time();
}

int MainLoop_Process()
{
    // The profiler decides here whether this frame is profiled (it sets g_bProfile).
    g_Profiler.BeginFrame();
    Memory_Tick();
    curtime = Timing_Time();
    if (curtime < lasttime)
        lasttime = curtime;

    int speed;
    bool timed = true;
    if (g_isTolvar) {
        g_GameTimer.Update();
        int rate = TimerSpeed();
        timed = rate > 0;
        speed = timed ? rate : DEFAULT_SPEED;
    } else {
        speed = RoomSpeed();
    }
    g_RoomSpeed = speed;

    int64_t diff = curtime - lasttime;
    if (g_bProfile)
        diff -= g_ProfileCodeTime;
    int64_t slp = (int64_t)(1000000.0f / (float)speed - (float)diff);
    slp = slp < 0 ? 0 : (slp > ONE_SECOND ? ONE_SECOND : slp);
    if (!timed)
        slp = 0;
    if (g_bRoomSpeedSync) {
        CProfileScope profile(PROFILE_ENGINE, 20);
        PaceWait(slp);
    }

    int64_t now = Timing_Time();
    lasttime = now;
    if (now < lastfpstime)
        lastfpstime = now;
    if (now / ONE_SECOND > lastfpstime / ONE_SECOND) {
        Fps = newfps;
        lastfpstime = now;
        newfps = 1;
    } else {
        ++newfps;
    }
    Sound_Tick();

    if (!Run_Paused) {
        if (g_DoReset >= 2) {
            GR_D3D_PartialReset();
            --g_DoReset;
        } else if (g_DoReset == 1) {
            GR_D3D_Reset();
            g_DoReset = 0;
        }
        GR_D3D_Start_Frame();
        if (g_bProfile)
            g_Profiler.BeginStep();
        DoAStep();
        if (g_bProfile)
            g_Profiler.EndStep();
        IO_Render();
        GR_D3D_Finish_Frame(Draw_Automatic && New_Room < 0);
        if (g_pExecuteGame) {
            New_Room = -400;
            Run_Running = false;
            return DEFAULT_SPEED;
        }
        if (!ActOnNewRoom())
            return DEFAULT_SPEED;
    }
    g_Profiler.EndFrame();
    TickDebugger();
    return PacingSpeed();
}

void SingleStep()
{
    ProcessMessages();
    DoAStep();
    if (New_Room == -1 && Draw_Automatic) {
        GR_D3D_Finish_Frame(true);
        GR_D3D_Start_Frame();
    }
    if (g_pExecuteGame) {
        New_Room = -400;
        Run_Running = false;
        return;
    }
    ActOnNewRoom();
}

void Run_Start()
{
    if (!Run_Running) {
        Run_Running = true;
        StartGame();
    }
    Run_Running = true;
    Run_Paused = false;
    MainLoop_Init();
    if (g_bWaitForDebuggerConnect) {
        Run_Paused = true;
        g_Profiler.Init(nullptr, 0);
        rel_csol->Output("...Waiting for debugger to connect...\n");
    } else if (g_ProfileDumpFileName) {
        g_Profiler.Init(g_ProfileDumpFileName, g_ProfileDumpInterval);
    }
}

void Run_Stop()
{
    Run_Running = false;
    Run_Paused = false;
    // The shell ends the application once the run has stopped.
    if (!DebugMode)
        Run_EndGame();
}

void Run_Pause() { Run_Paused = true; }

void Run_Step()
{
    if (Run_Running && Run_Paused)
        SingleStep();
}

void Run_ResizeEvent(int, int) { g_DoResizeEvent = true; }
