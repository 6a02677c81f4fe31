// The application delegate: the engine-state machine that the shell's loop ticks on a 2 ms timer
// (development package, start-up, splash, running, end and restart), the answers to quitting
// and closing the window, the download callbacks, the titles, the debug window's actions, the
// error window, and the window options, full screen and sizing of the main window.
#pragma once

#include <cstdint>

enum eEngineState {
    eEngineState_NoGame = 0,      // no game file: start the development package download
    eEngineState_Downloading = 1, // the download is in flight; its callback moves on
    eEngineState_Downloaded = 2,
    eEngineState_Expand = 3,      // expand the package (or a game archive) into the save area
    eEngineState_Retry = 4,       // the download failed: back to 0
    eEngineState_Startup = 5,     // platform start and the first start-up pass
    eEngineState_Splash = 6,      // 0.2 s, then the first splash frame
    eEngineState_SplashHold = 7,  // splash frames for 0.2 s
    eEngineState_SplashEnd = 8,   // splash frames until 3.0 s
    eEngineState_BeginGame = 9,   // the second start-up pass
    eEngineState_Running = 11,    // one game frame per tick (10 is never entered)
    eEngineState_Ending = 12,     // end the run; restart or wait for termination
    eEngineState_Quit = 13,       // terminate the application
};

class Mac_RunnerAppDelegate {
public:
    // Launch: the command line handed over once, the save folder, the title, the start.
    void applicationDidFinishLaunching();
    // Chooses the game file and the first state.
    void startGame();
    // One timer tick: performGameStep unless the window is minimised; state 13 terminates.
    void timerFunc();
    // Asks the application to terminate (applicationShouldTerminate decides).
    void askToTerminate();
    // True once the application terminates; the process's exit code then (1 when the game
    // did not start).
    bool shouldExit() const { return m_terminate; }
    int exitCode() const { return m_exitCode; }

    // One tick of the state machine.
    void performGameStep();
    // Enters a state (and notes the time).
    void enterState(int state);
    // True when at least seconds have passed since the state was entered.
    bool beenInStateForSecs(float seconds) const;
    // When the state was entered plus seconds, on the platform clock.
    int64_t stateDeadline(float seconds) const;
    // When the tick after one that ended at now has work to do, given the timer's next tick:
    // at once for a running game (its frame waits out the room speed itself), at the end of the
    // first splash wait in state 6, otherwise at the timer's tick.
    int64_t nextTickDue(int64_t timerTick, int64_t now) const;
    // One tick in the in-window message mode (MessageWindow.h owns its record): a frame
    // drawing the message; the frame bracket around it.
    void performMessageStep();
    void beginFrame();
    void endFrame();

    // Quit asked: false refuses (the run ends through state 12 and starts again).
    bool applicationShouldTerminate();
    // The process is about to exit.
    void applicationWillTerminate();
    // The window's close button: false refuses; the window then closes and the application ends.
    bool windowShouldClose();
    void windowWillClose();
    void mainWindowIsClosing();

    // Cancels a download in flight and starts over from state 0.
    void restartDownload();
    // The download's end (the HTTP callback).
    void requestDone(bool finished, int status, const char* error);

    // The game's name (null: the application's) becomes the window title; the copyright text
    // is kept (null: none).
    void propagateGameName(const char* name);
    void propagateCopyright(const char* text);
    const char* gameName() const { return m_gameName; }
    const char* copyright() const { return m_hasCopyright ? m_copyright : nullptr; }

    // The debug window's actions: run, pause, one step while paused, stop.
    void debugWindowRun();
    void debugWindowPause();
    void debugWindowSingleStep();
    void debugWindowSingleStop();

    // Shows the error text in a message box (logged when none can be shown); returns when it
    // is closed, closing with OK as errorWindowOKClicked.
    void errorWindowOpenWithMessage(const char* text);
    // The error window's OK: the dialog showing (if any) is answered with status 1 and "OK".
    void errorWindowOKClicked();

    // Window options, full screen and sizing (WindowOptions.cpp).
    void setWindowOptions();
    void safeToggleFullScreen();
    void windowWillEnterFullScreen();
    void windowDidEnterFullScreen();
    void windowWillExitFullScreen();
    void windowDidExitFullScreen();
    // The client size the window system offers after a user resize, answered as the Part's
    // will-resize hook would; the window is set to the answer when it differs.
    void windowDidResizeTo(int width, int height);
    void mainWindowResized();
    void windowDidResignKey();
    void windowDidBecomeKey();
    void setContentSize();
    void updateRoomSize();
    void hideMouseCursor();
    void showMouseCursor();
    // The view's pointer position from where the pointer is now (after the window moved under
    // it, with no event to tell).
    void updateMousePos();
    void mouseEntered();
    void mouseExited();
    // The client size last set or accepted by the shell.
    void noteClientSize(int width, int height);

    int engineState = eEngineState_NoGame;
    int64_t dateStateEntered = 0; // microseconds of the platform clock
    int currentRequest = 0;       // the package download in flight (0: none)
    bool singleStep = false;
    bool bHaveInternet = true;
    bool bWindowResizable = false;

private:
    void stateNoGame();
    void stateExpand();
    void stateBeginGame();
    void stateRunning();
    void stateEnding();
    // Draws and presents a splash frame when it would differ from the one shown.
    void drawSplash();
    void panelMessage(const char* text);
    void fitCursor();

    bool m_terminate = false;
    int m_exitCode = 0;
    bool m_firstPassOk = false;
    int64_t m_nextDownload = 0; // no download starts before this time (retry delay)
    int m_acceptedWidth = 0, m_acceptedHeight = 0;
    char m_gameName[512] = "";
    char m_copyright[512] = "";
    bool m_hasCopyright = false;
};

// The delegate (null before launch); the platform services reach it through this.
extern Mac_RunnerAppDelegate* macRunnerDelegate;
// The process arguments have been handed to the command line once.
extern bool g_CommandLineProcessed;
// Window points to drawable pixels.
extern float g_backingScaleFactor;
// The game file asked for (its name while it is looked up, then its full path).
extern char g_requestedExecutableFile[8192];
// The game file came with the application (cleared when there is none and the development
// package is fetched).
extern bool g_PackageBuild;

// Display options and full-screen state (WindowOptions.cpp).
extern bool g_FS_Flags_AllowDockAndMenuPopup;
extern bool g_TransitioningToFullScreen;
extern bool g_NeedsResizeAfterFullScreen;
extern bool g_CursorHidden;
extern bool PassedInitialSetup;

// The client size setContentSize gives a room of roomW x roomH on a screen whose usable area is
// visibleW x visibleH, for a window whose decorations take minHeight: the room size, scaled down
// to the width and then to the height that is left.
void Shell_FitContentSize(float roomW, float roomH, float visibleW, float visibleH, float minHeight, float* w,
                          float* h);

// What a user resize of the window's frame to proposedW x proposedH is answered with: the
// current frame once the options are applied and resizing is off, else the proposal bounded by
// the game's limits (plus the decorations decoW x decoH) and, with 0x10, given the room's
// aspect.
struct SResizeRequest {
    float proposedW, proposedH;
    float frameW, frameH; // the frame now
    float decoW, decoH;   // frame less client
    unsigned flags;       // g_InitialScreenFlags
    bool passedInitialSetup;
    int minW, maxW, minH, maxH; // the game's client limits (-1 unset; a maximum <= 0 is none)
    int roomW, roomH;
};
void Shell_WindowWillResize(const SResizeRequest& r, float* w, float* h);

// The shell's loop: launch, then event pass, HTTP callbacks, timer tick and the wait until the
// next tick is due, until the application terminates; the process's exit code.
int Shell_Run();
// One pass of that loop: a tick, then the wait for the next.
void Shell_Step();
// The tick alone (tests tick the shell with it).
void Shell_Tick();
