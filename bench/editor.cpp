// The shape editor on its built data file: an idle editor frame (room0 running, nothing
// pressed), and loading the file (both loader passes) against only reading its bytes.
#include "Project.h"

#include "core/MemoryManager.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"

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

void BM_IdleEditorFrame(benchmark::State& state)
{
    if (!Load(ReadFile()) || !PrepareGame()) {
        state.SkipWithError("the editor's data file does not load");
        Unload();
        return;
    }
    g_bRoomSpeedSync = false;
    Run_Start();
    for (auto _ : state)
        MainLoop_Process();
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    Run_EndGame();
    Run_Running = false;
    Unload();
    g_bRoomSpeedSync = true;
    New_Room = -1;
}
BENCHMARK(BM_IdleEditorFrame)->Unit(benchmark::kMicrosecond);

} // namespace
