// The shape editor on its built data file: an idle editor frame (room0 running, nothing
// pressed), without graphics and drawn on a headless 1024 x 768 context (waiting for OpenGL at
// the end of each frame), and loading the file (both loader passes) against only reading its
// bytes.
#include "BenchGL.h"
#include "Project.h"

#include "core/MemoryManager.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/GLHost.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> ReadFile()
{
    std::ifstream in(EDITOR_GAME_FILE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both loader passes over a copy the loader owns, as start-up does.
bool Load(const std::vector<uint8_t>& bytes)
{
    Init();
    CodeBinding_SetProject(InitLLVM);
    CodeBinding_Create();
    auto* buffer = (uint8_t*)MemoryManager::Alloc(bytes.size(), __FILE__, __LINE__, false);
    memcpy(buffer, bytes.data(), bytes.size());
    bool first = GetResolution(buffer, (int)bytes.size());
    return LoadGameData(buffer, (int)bytes.size()) && first;
}

void Unload()
{
    Quit();
    FINALIZE_Run_Global();
    CodeBinding_SetProject(nullptr);
}

void BM_ReadEditorFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadFile());
}
BENCHMARK(BM_ReadEditorFile)->Unit(benchmark::kMicrosecond);

void BM_LoadEditorFile(benchmark::State& state)
{
    for (auto _ : state) {
        if (!Load(ReadFile()))
            state.SkipWithError("the editor's data file does not load");
        state.PauseTiming();
        Unload();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadEditorFile)->Unit(benchmark::kMicrosecond);

// Runs idle frames of room0; with drawn, each inside the host's frame on the context, finished
// by OpenGL before the next.
void IdleFrames(benchmark::State& state, bool drawn)
{
    if (drawn && !BenchGL_OpenDisplay(1024, 768)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    if (!Load(ReadFile()) || !PrepareGame()) {
        state.SkipWithError("the editor's data file does not load");
        Unload();
        return;
    }
    g_bRoomSpeedSync = false;
    Run_Start();
    for (auto _ : state) {
        if (drawn)
            GLHost_BeginFrame();
        MainLoop_Process();
        if (drawn) {
            GLHost_EndFrame();
            g_GL.Finish();
        }
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    Run_EndGame();
    Run_Running = false;
    Unload();
    g_bRoomSpeedSync = true;
    New_Room = -1;
}

void BM_IdleEditorFrame(benchmark::State& state) { IdleFrames(state, false); }
BENCHMARK(BM_IdleEditorFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleEditorFrameDrawn(benchmark::State& state) { IdleFrames(state, true); }
// OpenGL works on its own threads: the frame is timed by the clock.
BENCHMARK(BM_IdleEditorFrameDrawn)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
