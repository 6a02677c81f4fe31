// The engine-state machine's tick: the start-up, splash, running and ending states (the
// development package's states are in DevPackage.cpp). Everything the engine does, compiled
// game code included, runs inside performGameStep.
#include "platform/AppDelegate.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "platform/MessageWindow.h"
#include "platform/OpenGLView.h"
#include "platform/OpenGLViewRender.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "platform/ShellHooks.h"
#include "platform/SplashRedraw.h"
#include "platform/StartOptions.h"
#include "platform/WindowServices.h"
#include "render/Graphics.h"

#include <algorithm>

namespace {

// The splash: the first frame 0.2 s into state 6, frames for 0.2 s in state 7, and until 3 s
// in state 8.
constexpr float kSplashDelay = 0.2f;
constexpr float kSplashHold = 0.2f;
constexpr float kSplashEnd = 3.0f;

// The full-screen-at-start display option.
constexpr unsigned kStartFullScreen = 0x01;

} // namespace

void Mac_RunnerAppDelegate::performGameStep()
{
    if (engineState == eEngineState_Quit)
        return;
    if (engineState >= 10) {
        g_fFlip = true;
        g_GLViewRender.beginRender(false);
    }
    if (g_windowMessage.bIsInMessageMode) {
        performMessageStep();
    } else {
        switch (engineState) {
        case eEngineState_NoGame:
            stateNoGame();
            break;
        case eEngineState_Downloading:
            break;
        case eEngineState_Downloaded:
            panelMessage("Downloaded: Expanding...");
            enterState(eEngineState_Expand);
            break;
        case eEngineState_Expand:
            stateExpand();
            break;
        case eEngineState_Retry:
            enterState(eEngineState_NoGame);
            break;
        case eEngineState_Startup:
            m_firstPassOk = Mac_Startup();
            if (g_InitialScreenFlags & kStartFullScreen) {
                safeToggleFullScreen();
                wind_fullscreen = true;
            }
            enterState(eEngineState_Splash);
            break;
        case eEngineState_Splash:
            // A headless run shows no window: the splash states pass at once.
            if (g_fHeadless) {
                enterState(eEngineState_BeginGame);
            } else if (beenInStateForSecs(kSplashDelay)) {
                SplashRedraw_Invalidate();
                drawSplash();
                enterState(eEngineState_SplashHold);
            }
            break;
        case eEngineState_SplashHold:
            drawSplash();
            if (beenInStateForSecs(kSplashHold))
                enterState(eEngineState_SplashEnd);
            break;
        case eEngineState_SplashEnd:
            if (!beenInStateForSecs(kSplashEnd)) {
                drawSplash();
            } else {
                g_GLViewRender.beginRender(false);
                g_GLViewRender.endRender(false);
                enterState(eEngineState_BeginGame);
            }
            break;
        case eEngineState_BeginGame:
            stateBeginGame();
            break;
        case eEngineState_Running:
            stateRunning();
            break;
        case eEngineState_Ending:
            stateEnding();
            break;
        default:
            break;
        }
    }
    if (engineState >= 10 && g_GLViewRender.bContextCreated)
        g_GLViewRender.endRender(g_fFlip);
}

int64_t Mac_RunnerAppDelegate::nextTickDue(int64_t timerTick, int64_t now) const
{
    // Minimised or showing a message, every tick stays on the timer.
    if (g_windowMessage.bIsInMessageMode || Platform_IsMinimised())
        return timerTick;
    switch (engineState) {
    case eEngineState_Running:
        // The frame paces itself to the room speed; waiting for the timer on top of it would
        // cap an unpaced game at the timer's rate. A paused game's frame runs no step, and the
        // timer keeps it from spinning when pacing is off.
        return Run_Paused && !singleStep ? timerTick : now;
    case eEngineState_Splash:
        // Nothing is drawn before the delay is over.
        return g_fHeadless ? timerTick : std::max(timerTick, stateDeadline(kSplashDelay));
    default:
        return timerTick;
    }
}

void Mac_RunnerAppDelegate::drawSplash()
{
    int width = 0, height = 0;
    Platform_GetDrawableSize(&width, &height);
    if (!SplashRedraw_Due(width, height))
        return;
    g_GLViewRender.beginRender(true);
    g_GLViewRender.endRender(false);
    init_csol->Output("Splash frame drawn\n");
}

void Mac_RunnerAppDelegate::stateBeginGame()
{
    g_ReStart = false;
    // The state reads 11 while the second pass runs.
    enterState(eEngineState_Running);
    g_GLViewRender.beginRender(false);
    g_GLViewRender.clearBuffers();
    g_GLViewRender.endRender(false);
    // A restart starts from the first pass with the command line RunGame prepared (Quit has
    // dropped the data file).
    if (g_bGetResolution)
        m_firstPassOk = Mac_Restart();
    const bool ok = m_firstPassOk && g_ShellCallbacks.beginToEnd();
    if (!Run_Running) {
        if (!ok)
            m_exitCode = 1;
        Mac_End();
        enterState(eEngineState_Quit);
    }
}

void Mac_RunnerAppDelegate::stateRunning()
{
    g_fFlip = false;
    const bool paused = Run_Paused;
    if (singleStep)
        Run_Paused = false;
    g_GLView.updateEvents();
    Mac_Process();
    if (!Run_Running) {
        Mac_End();
        if (g_ReStart) {
            g_FirstRun = false;
            enterState(eEngineState_BeginGame);
        } else {
            enterState(eEngineState_Quit);
        }
    }
    if (singleStep) {
        singleStep = false;
        Run_Paused = paused;
    }
}

void Mac_RunnerAppDelegate::stateEnding()
{
    Mac_End();
    if (g_bLaunchedFromPlayer || g_ReStart) {
        g_FirstRun = false;
        enterState(eEngineState_BeginGame);
    }
}

void Mac_RunnerAppDelegate::performMessageStep()
{
    beginFrame();
    updateRenderMessageWindow((int)g_GLViewRender.renderWidth(), (int)g_GLViewRender.renderHeight());
    endFrame();
}

void Mac_RunnerAppDelegate::beginFrame()
{
    g_GLViewRender.beginRender(false);
    g_GLView.updateEvents();
    GR_D3D_Start_Frame();
}

void Mac_RunnerAppDelegate::endFrame()
{
    GR_D3D_Finish_Frame(true);
    g_GLViewRender.endRender(true);
}
