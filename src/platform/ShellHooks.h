// What the shell and the platform need of the game loop: the game's state and the header's
// values they read and set (kept here, filled by the game loop), and the calls of the game's
// life that the game loop registers at start-up (Shell_SetCallbacks, from CoreHooks_Install).
// A call that was never registered says so once on stderr and does nothing.
#pragma once

#include <cstdint>

// ---- The game's state ----

// True while the game runs; cleared at game end, after which the shell ends or restarts the run.
extern bool Run_Running;
// While set MainLoop_Process runs no step (a debugger holds the game).
extern bool Run_Paused;
// Pending graphics reset: 2 or more a partial one (counted down), 1 a full one.
extern int g_DoReset;
// True until the first pass of start-up has run.
extern bool g_bGetResolution;
// The command line of a restart as text (what RunGame prints), null when none.
extern char* g_pCommandLine;
// The arguments of the restart, each its own word (memory-manager copies).
extern int g_nRestartArgC;
extern char** g_pRestartArgV;
// A restart was requested: the shell runs start-up again with g_pRestartArgV.
extern bool g_ReStart;
// File functions are limited to the save area and the bundle.
extern bool Secure_Mode;
// Set by the platform when the system pauses the application (the window lost the focus); the
// store overlay's pause event reads it.
extern bool g_OSPauseEventRaised;

// ---- The header's values ----

// Copies of the project and display names (null when the header has none).
extern char* g_pGameProjectName;
extern char* g_pGameDisplayName;
// The initial window (format 8 and above) and its flags: bit 0 full screen, bit 12 the
// Steam Workshop sandbox, bit 15 the object mode.
extern int g_InitialScreenSizeX;
extern int g_InitialScreenSizeY;
extern uint32_t g_InitialScreenFlags;
// The header body in the loaded file (second pass).
extern const uint8_t* g_pKZHeader;

// ---- The game's life ----

// The game loop's calls the shell makes (gameloop/StartUp.h, MainLoop.h, Run.h, CommandLine.h).
struct SShellCallbacks {
    // Module initialisation (Init).
    bool (*init)();
    // A pass of start-up (BeginToEnd).
    bool (*beginToEnd)();
    // One frame; the pacing speed (MainLoop_Process).
    int (*process)();
    // The end of the running game (Run_EndGame).
    void (*endGame)();
    // The end of a run (EndOfGame), module shutdown (Quit), the restart's command line
    // (RunGame) and the run-wide state freed (FINALIZE_Run_Global).
    void (*endOfGame)();
    void (*quit)();
    void (*runGame)();
    void (*finalizeRun)();
    // The command line as one text or as words (ProcessCommandLine, ProcessCommandArguments).
    void (*commandLine)(const char* text);
    void (*commandArguments)(int argc, const char* const* argv);
};

// Registers the game loop's calls.
void Shell_SetCallbacks(const SShellCallbacks& callbacks);
// The registered calls (each one that was not registered reports itself and does nothing).
extern SShellCallbacks g_ShellCallbacks;
