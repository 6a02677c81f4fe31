// The object layer's start-up against a load without it: a small game loaded and unloaded in
// plain mode and in object mode (where the start-up makes a function object per engine
// built-in for the WZ object), and INITIALIZE_JavaScript alone with the built-in table grown
// by range(0) extra functions, to show it is linear in the table's size.
#include "BenchBytecode.h"

#include "audio/SoundTable.h"
#include "core/Functions.h"
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "js/JavaScript.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string Game(bool objectMode)
{
    return std::string(R"({"header": {"projectName": "js", "flags": ")") + (objectMode ? "0x8000" : "0x0") +
           R"("}, "objects": [{"name": "obj_a"}], "rooms": [{"name": "rm", "instances": [{"x": 1, "y": 2, "object": 0}]}]})";
}

// Ends and unloads a started game the way shutdown does.
void Unload()
{
    Run_EndGame();
    Run_Running = false;
    SND_End();
    Quit();
    FINALIZE_Run_Global();
    CodeBinding_SetProject(nullptr);
    g_isTolvar = g_fJSGarbageCollection = g_subFunctionsOption = false;
}

void Nothing(RValue&, CInstance*, CInstance*, int, RValue*) {}

// range(0): 0 plain mode, 1 object mode.
void BM_LoadGame(benchmark::State& state)
{
    const std::string json = Game(state.range(0) != 0);
    int builtins = 0;
    for (auto _ : state) {
        if (!BenchBytecode_Start(json)) {
            state.SkipWithError("the game did not load");
            break;
        }
        state.PauseTiming();
        builtins = the_numb;
        Unload();
        state.ResumeTiming();
    }
    state.counters["builtins"] = builtins;
}
BENCHMARK(BM_LoadGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0) extra built-ins beside the engine's; the collector takes each start-up's objects
// between iterations.
void BM_InitializeJavaScript(benchmark::State& state)
{
    if (!BenchBytecode_Start(Game(true))) {
        state.SkipWithError("the game did not load");
        return;
    }
    for (int i = 0; i < state.range(0); ++i)
        Function_Add(("bench_extra_" + std::to_string(i)).c_str(), Nothing, 1, false);
    for (auto _ : state) {
        INITIALIZE_JavaScript();
        state.PauseTiming();
        MarkAndSweep(nullptr);
        state.ResumeTiming();
    }
    state.counters["builtins"] = the_numb;
    state.counters["per_builtin"] =
        benchmark::Counter((double)state.iterations() * the_numb, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Unload();
}
BENCHMARK(BM_InitializeJavaScript)->Arg(0)->Arg(3000)->Arg(6000)->Unit(benchmark::kMillisecond);

} // namespace
