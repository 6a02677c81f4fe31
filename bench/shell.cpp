// One shell tick in the running state (the window's frame bracket, one engine frame and the
// present) for a game whose one room of 1024 x 768 is empty, with frame pacing off: the cost the
// shell and the engine add to an empty frame. The game starts through the state machine on the
// fixed clock (so the splash takes no time); the ticks are measured on the real clock.
#include "BenchShell.h"

#include <benchmark/benchmark.h>

namespace {

bool StartEmptyGame()
{
    return BenchShell_StartGame(R"({"header": {"projectName": "ShellBench", "windowWidth": 1024, "windowHeight": 768},
        "rooms": [{"name": "room0", "width": 1024, "height": 768}]})",
                                "shell");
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
