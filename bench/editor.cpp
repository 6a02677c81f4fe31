// The shape editor on its built data file: an idle editor frame (room0 running, nothing
// pressed), without graphics and drawn on a headless 1024 x 768 context (waiting for OpenGL at
// the end of each frame), and loading the file (both loader passes) against only reading its
// bytes.
#include "BenchEditor.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReadEditorFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchEditor_ReadFile());
}
BENCHMARK(BM_ReadEditorFile)->Unit(benchmark::kMicrosecond);

void BM_LoadEditorFile(benchmark::State& state)
{
    for (auto _ : state) {
        if (!BenchEditor_Load(BenchEditor_ReadFile()))
            state.SkipWithError("the editor's data file does not load");
        state.PauseTiming();
        BenchEditor_Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadEditorFile)->Unit(benchmark::kMicrosecond);

// Runs idle frames of room0; with drawn, each inside the host's frame on the context, finished
// by OpenGL before the next.
void IdleFrames(benchmark::State& state, bool drawn)
{
    if (!BenchEditor_Start(state, drawn))
        return;
    for (auto _ : state)
        BenchEditor_Frame(drawn);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    BenchEditor_End();
}

void BM_IdleEditorFrame(benchmark::State& state) { IdleFrames(state, false); }
BENCHMARK(BM_IdleEditorFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleEditorFrameDrawn(benchmark::State& state) { IdleFrames(state, true); }
// OpenGL works on its own threads: the frame is timed by the clock.
BENCHMARK(BM_IdleEditorFrameDrawn)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
