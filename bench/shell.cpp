// One shell tick in the running state (the window's frame bracket, one engine frame and the
// present) for a game whose one room of 1024 x 768 is empty, with frame pacing off: the cost the
// shell and the engine add to an empty frame. The game starts through the state machine on the
// fixed clock (so the splash takes no time); the ticks are measured on the real clock.
#include "databuilder/DataBuilder.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"
#include "platform/headless/FixedClock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

SKZVar* s_vars[] = {nullptr};
SKZFunc* s_funcs[] = {nullptr};

void EmptyProject(SLLVMVars* vars) { *vars = {nullptr, 0, 0, 0, 0, s_vars, s_funcs, nullptr, nullptr}; }

// Writes the game, starts it and runs the machine up to its running state; false when it does
// not get there.
bool StartEmptyGame()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 0);
    setenv("MESA_GLSL_VERSION_OVERRIDE", "120", 0);
    std::vector<uint8_t> bytes;
    std::string error;
    const char* json = R"({"header": {"projectName": "ShellBench", "windowWidth": 1024, "windowHeight": 768},
        "rooms": [{"name": "room0", "width": 1024, "height": 768}]})";
    if (!DataBuilder_Build(json, ".", bytes, error))
        return false;
    static std::string path = "/tmp/bench-shell-" + std::to_string(getpid()) + ".ios";
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
    static char* argv[] = {(char*)"runner", (char*)"-game", path.data(), nullptr};
    g_argc = 3;
    g_argv = argv;
    CodeBinding_SetProject(EmptyProject);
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

void BM_RunningTick(benchmark::State& state)
{
    static const bool started = StartEmptyGame();
    if (!started) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state)
        Shell_Tick();
}
BENCHMARK(BM_RunningTick)->Unit(benchmark::kMillisecond);

} // namespace
