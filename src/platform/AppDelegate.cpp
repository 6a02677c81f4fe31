// The application delegate's launch, start and timer, its answers to quitting and closing the
// window, the titles, the debug window's actions and the error window; and the shell's loop,
// which stands in for the application framework: it drains the window system's events into the
// delegate's answers, delivers the download callbacks, ticks the timer and waits until the next
// tick is due.
#include "platform/AppDelegate.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "platform/Dialogs.h"
#include "platform/LoadSave.h"
#include "platform/MessageWindow.h"
#include "platform/OpenGLViewRender.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "platform/ShellHooks.h"
#include "platform/SplashRedraw.h"
#include "platform/StartOptions.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Mac_RunnerAppDelegate s_delegate;

// The timer's interval, 0.002 s, and the time of its next tick.
constexpr int64_t kTickMicros = 2000;
int64_t s_timerTick = 0;
// The window's size before a game names one.
constexpr int kFirstWidth = 800;
constexpr int kFirstHeight = 480;

// The process arguments joined with single blanks, each one holding a blank in double quotes
// (so that it stays one token); from argument first on.
std::string JoinArguments(int first)
{
    std::string line;
    for (int i = first; i < g_argc; ++i) {
        const char* a = g_argv[i] ? g_argv[i] : "";
        if (!line.empty())
            line += ' ';
        if (strchr(a, ' '))
            line += std::string("\"") + a + "\"";
        else
            line += a;
    }
    return line;
}

// The application's own name: the executable's file name.
std::string BundleName()
{
    std::string exe = GetExeName();
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? exe : exe.substr(slash + 1);
}

// Whether a network interface other than the loopback is up with an address: the network
// monitor's answer, logged only.
bool HaveInternet()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

bool IsFile(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Why a game file cannot be read from path, or null when it can be.
const char* UnusableFile(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return strerror(errno);
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return access(path, R_OK) == 0 ? nullptr : strerror(errno);
}

// The extension of the path's last component (after its last '.'), "" when it has none.
const char* PathExtension(const char* path)
{
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const char* dot = strrchr(name, '.');
    return dot ? dot + 1 : "";
}

void SetGameName(const char* path)
{
    MemoryManager::Free(g_pGameName);
    g_pGameName = KZStrDup(path);
}

// Keeps text as the requested file; at most what the buffer holds (a named game's path that
// would not fit was refused before).
void SetRequestedFile(const char* text)
{
    snprintf(g_requestedExecutableFile, sizeof g_requestedExecutableFile, "%.*s",
             (int)sizeof g_requestedExecutableFile - 1, text);
}

} // namespace

Mac_RunnerAppDelegate* macRunnerDelegate = &s_delegate;
bool g_CommandLineProcessed = false;
float g_backingScaleFactor = 1.0f;
char g_requestedExecutableFile[8192] = "";
bool g_PackageBuild = true;

// ---- Launch ----

void Mac_RunnerAppDelegate::applicationDidFinishLaunching()
{
    macRunnerDelegate = this;
    if (!g_CommandLineProcessed) {
        const std::string line = JoinArguments(0);
        dbg_csol->Output("Command Line = %s\n", line.c_str());
        g_ShellCallbacks.commandLine(line.c_str());
        g_CommandLineProcessed = true;
    }
    g_GLViewRender.initWithFrame(kFirstWidth, kFirstHeight);
    g_backingScaleFactor = 1.0f;
    int w = 0, h = 0, dw = 0, dh = 0;
    Platform_GetWindowSize(&w, &h);
    Platform_GetDrawableSize(&dw, &dh);
    if (w > 0 && dw > 0)
        g_backingScaleFactor = (float)dw / (float)w;
    // The save prefix as it stands before the game names its save folder; nothing is made yet.
    dbg_csol->Output("Data path = <%s>\n", GetSavePrePend());
    propagateGameName(nullptr);
    bWindowResizable = true;
    Platform_SetWindowResizable(true);
    bHaveInternet = HaveInternet();
    dbg_csol->Output("Reachable = %s\n", bHaveInternet ? "have internet" : "no internet");
    startGame();
}

void Mac_RunnerAppDelegate::startGame()
{
    g_requestedExecutableFile[0] = 0;
    // One byte more than a path may take: a name that fills it was cut.
    char path[sizeof g_requestedExecutableFile + 1];
    if (g_pGameName) {
        GetAbsolutePathName(g_pGameName, path, sizeof path);
        // A game named on the command line is that game or none: no fallback to the
        // development package, which would retry for as long as the runner runs.
        const bool cut = strlen(path) >= sizeof g_requestedExecutableFile;
        const char* why = cut ? "the name is too long" : UnusableFile(path);
        if (why) {
            rel_csol->Output("The game file %s cannot be used: %s\n", g_pGameName, why);
            m_exitCode = 1;
            enterState(eEngineState_Quit);
            return;
        }
    } else {
        std::string exe = GetExeName();
        GetAbsolutePathName((exe.substr(0, exe.rfind('/') + 1) + "assets/game.ios").c_str(), path, sizeof path);
    }
    int next;
    if (IsFile(path)) {
        const char* slash = strrchr(path, '/');
        SetRequestedFile(slash ? slash + 1 : path);
        dbg_csol->Output("requested file - %s\n", path);
        SetGameName(path);
        if (strcmp(PathExtension(path), "zip") == 0) {
            // The archive is expanded first; g_pGameName names it until then.
            next = eEngineState_Expand;
        } else {
            SetRequestedFile(path);
            g_InitFilePathBuffer = false;
            next = eEngineState_Startup;
        }
    } else {
        g_PackageBuild = false;
        next = eEngineState_NoGame;
        // The window shows while no game is loaded.
        setWindowOptions();
    }
    enterState(next);
}

void Mac_RunnerAppDelegate::timerFunc()
{
    if (!Platform_IsMinimised())
        performGameStep();
    if (engineState == eEngineState_Quit)
        askToTerminate();
}

void Mac_RunnerAppDelegate::askToTerminate()
{
    if (applicationShouldTerminate())
        m_terminate = true;
}

void Mac_RunnerAppDelegate::enterState(int state)
{
    // With "-debugoutput" every state entered is printed: the course of a run, read from its output.
    init_csol->Output("Engine state %d\n", state);
    engineState = state;
    dateStateEntered = Platform_GetTime();
}

bool Mac_RunnerAppDelegate::beenInStateForSecs(float seconds) const
{
    return Platform_GetTime() >= stateDeadline(seconds);
}

int64_t Mac_RunnerAppDelegate::stateDeadline(float seconds) const
{
    // In whole microseconds: 0.2f is a little more than 0.2 s.
    return dateStateEntered + llround((double)seconds * 1000000.0);
}

// ---- Quitting and closing ----

bool Mac_RunnerAppDelegate::applicationShouldTerminate()
{
    if (g_bLaunchedFromPlayer || g_ReStart) {
        Run_Running = false;
        enterState(eEngineState_Ending);
        return false;
    }
    if (Run_Running) {
        Run_Running = false;
        Mac_End();
    }
    enterState(eEngineState_Quit);
    return true;
}

void Mac_RunnerAppDelegate::applicationWillTerminate()
{
    if (g_bLaunchedFromPlayer) {
        enterState(eEngineState_Ending);
        return;
    }
    if (Run_Running || engineState != eEngineState_Quit) {
        Run_Running = false;
        enterState(eEngineState_Ending);
    }
}

bool Mac_RunnerAppDelegate::windowShouldClose()
{
    if (g_bLaunchedFromPlayer || g_ReStart) {
        Run_Running = false;
        enterState(eEngineState_Ending);
        return false;
    }
    return true;
}

void Mac_RunnerAppDelegate::windowWillClose()
{
    Run_Running = false;
    enterState(eEngineState_Ending);
}

void Mac_RunnerAppDelegate::mainWindowIsClosing() { askToTerminate(); }

// ---- Titles ----

void Mac_RunnerAppDelegate::propagateGameName(const char* name)
{
    snprintf(m_gameName, sizeof m_gameName, "%s", name ? name : BundleName().c_str());
    Platform_SetWindowTitle(m_gameName);
}

void Mac_RunnerAppDelegate::propagateCopyright(const char* text)
{
    m_hasCopyright = text != nullptr;
    snprintf(m_copyright, sizeof m_copyright, "%s", text ? text : "");
}

// ---- Debug window ----

void Mac_RunnerAppDelegate::debugWindowRun() { Run_Paused = false; }

void Mac_RunnerAppDelegate::debugWindowPause()
{
    if (!g_windowMessage.bIsInMessageMode)
        Run_Paused = true;
}

void Mac_RunnerAppDelegate::debugWindowSingleStep()
{
    if (g_windowMessage.bIsInMessageMode)
        return;
    Run_Paused = true;
    singleStep = true;
}

void Mac_RunnerAppDelegate::debugWindowSingleStop() { enterState(eEngineState_Quit); }

// ---- Error window ----

void Mac_RunnerAppDelegate::errorWindowOpenWithMessage(const char* text)
{
    if (Platform_ShowMessageBox(m_gameName, text))
        errorWindowOKClicked();
    else
        rel_csol->Output("%s\n", text ? text : "");
}

void Mac_RunnerAppDelegate::errorWindowOKClicked()
{
    if (g_idDialog < 0)
        return;
    InputQuery::SetResult(g_idDialog, 1, "OK");
    g_idDialog = -1;
}

// ---- The shell's loop ----

namespace {

// A quit or close request that came while the in-window message showed: the message loop runs
// inside a script call of the game's step, so the request only ends the message there and is
// answered at the next tick, once the step has finished.
bool s_quitDeferred = false;
bool s_closeDeferred = false;

bool DeferDuringMessage(bool* request)
{
    if (!g_windowMessage.bIsInMessageMode)
        return false;
    *request = true;
    abandonMessageWindowMode();
    return true;
}

void CloseWindow(Mac_RunnerAppDelegate* d)
{
    if (d->windowShouldClose()) {
        d->windowWillClose();
        d->mainWindowIsClosing();
    }
}

void AnswerDeferredRequests()
{
    if (s_closeDeferred) {
        s_closeDeferred = false;
        CloseWindow(macRunnerDelegate);
    }
    if (s_quitDeferred) {
        s_quitDeferred = false;
        macRunnerDelegate->askToTerminate();
    }
}

} // namespace

void Shell_QuitRequested()
{
    if (!DeferDuringMessage(&s_quitDeferred))
        macRunnerDelegate->askToTerminate();
}

void Shell_WindowEvent(ePlatformWindowEvent event, int width, int height)
{
    Mac_RunnerAppDelegate* d = macRunnerDelegate;
    switch (event) {
    case ePlatformWindow_Close:
        if (!DeferDuringMessage(&s_closeDeferred))
            CloseWindow(d);
        break;
    case ePlatformWindow_FocusGained:
        d->windowDidBecomeKey();
        break;
    case ePlatformWindow_FocusLost:
        d->windowDidResignKey();
        break;
    case ePlatformWindow_Resized:
        // The window system may take the new size after the splash frames drawn for it.
        SplashRedraw_Invalidate();
        d->windowDidResizeTo(width, height);
        break;
    case ePlatformWindow_Entered:
        d->mouseEntered();
        break;
    case ePlatformWindow_Left:
        d->mouseExited();
        break;
    case ePlatformWindow_Exposed:
        SplashRedraw_Invalidate();
        break;
    }
}

void Shell_Tick()
{
    Platform_PumpEvents();
    AnswerDeferredRequests();
    Platform_HttpPoll();
    if (!macRunnerDelegate->shouldExit())
        macRunnerDelegate->timerFunc();
}

void Shell_Step()
{
    Shell_Tick();
    // The timer keeps to its 2 ms grid; a tick that overran starts the next one at once. The
    // wait ends early for an event, and is not made at all where nothing waits for the timer.
    s_timerTick += kTickMicros;
    const int64_t now = Platform_GetTime();
    if (s_timerTick < now)
        s_timerTick = now;
    const int64_t due = macRunnerDelegate->nextTickDue(s_timerTick, now);
    if (due > now)
        Platform_WaitEvents((int)((due - now + 999) / 1000));
}

int Shell_Run()
{
    macRunnerDelegate->applicationDidFinishLaunching();
    s_timerTick = Platform_GetTime();
    while (!macRunnerDelegate->shouldExit())
        Shell_Step();
    macRunnerDelegate->applicationWillTerminate();
    return macRunnerDelegate->exitCode();
}
