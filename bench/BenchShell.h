// Benchmarks of whole shell ticks: a game built from a description, started through the shell's
// state machine on the fixed clock (so the splash takes no time) and run up to its running state,
// with frame pacing off. Only one game can be started per process.
#pragma once

#include "databuilder/DataBuilder.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"
#include "platform/headless/FixedClock.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

// A project without code.
inline void BenchShell_EmptyProject(SLLVMVars* vars)
{
    static SKZVar* s_vars[] = {nullptr};
    static SKZFunc* s_funcs[] = {nullptr};
    *vars = {nullptr, 0, 0, 0, 0, s_vars, s_funcs, nullptr, nullptr};
}

// Builds and writes the game, starts it with the compiled project (none by default) and runs the
// machine up to its running state; false when it does not get there.
inline bool BenchShell_StartGame(const std::string& json, const std::string& name,
                                 void (*project)(SLLVMVars*) = BenchShell_EmptyProject)
{
    // NOTE: a driver already chosen (x11 under xvfb-run, for a real window) is kept. The GL
    // context is the one the runner asks for, with no version forced on the driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<uint8_t> bytes;
    std::string error;
    if (!DataBuilder_Build(json.c_str(), ".", bytes, error))
        return false;
    static std::string path;
    path = "/tmp/bench-" + name + "-" + std::to_string(getpid()) + ".ios";
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
    static char* argv[] = {(char*)"runner", (char*)"-game", path.data(), nullptr};
    g_argc = 3;
    g_argv = argv;
    CodeBinding_SetProject(project);
    g_bRoomSpeedSync = false;
    FixedClock_Set(0);
    macRunnerDelegate->applicationDidFinishLaunching();
    for (int i = 0; i < 5000 && macRunnerDelegate->engineState != eEngineState_Running; ++i) {
        Shell_Tick();
        FixedClock_Advance(2000);
    }
    FixedClock_Release();
    unlink(path.c_str());
    return macRunnerDelegate->engineState == eEngineState_Running && Run_Running;
}
