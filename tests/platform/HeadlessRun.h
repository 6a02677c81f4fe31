// Starts the runner in a child process as its main does, headless, on the fixed clock with
// pacing off: the game file of a test, then shell ticks until the game runs.
#pragma once

#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"
#include "platform/headless/FixedClock.h"

#include <string>

// True when the game reached the running state within 100 ticks. The arguments stay alive for
// the rest of the child.
inline bool StartHeadlessRun(const std::string& gamePath, PFN_InitLLVM project)
{
    static std::string path;
    path = gamePath;
    static char* args[] = {(char*)"runner", (char*)"-headless", (char*)"-game", nullptr, nullptr};
    args[3] = path.data();
    g_argc = 4;
    g_argv = args;
    CodeBinding_SetProject(project);
    FixedClock_Set(0);
    g_bRoomSpeedSync = false;
    macRunnerDelegate->applicationDidFinishLaunching();
    for (int tick = 0; tick < 100 && macRunnerDelegate->engineState != eEngineState_Running; ++tick)
        Shell_Tick();
    return macRunnerDelegate->engineState == eEngineState_Running;
}
