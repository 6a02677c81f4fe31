// The game-service layer's share of a step: Steam_Process with the stand-in client started and
// idle (its pump and the statistics store test), next to the step's call without a started
// layer; and the entries text of a leaderboard download of 100 entries with 64 detail values
// each. items_per_second is steps (or texts) per second.
#include "gameloop/DataFile.h"
#include "core/MemoryManager.h"
#include "services/Steam.h"
#include "services/steam/SteamLeaderboardRecord.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

const std::string LIBRARY = STEAM_STANDIN_LIBRARY;

void BM_SteamProcessIdle(benchmark::State& state)
{
    if (!Steam_IsInitialised()) {
        // A release id, and the stand-in beside a game file in its folder.
        MemoryManager::Free(g_pGameName);
        g_pGameName = KZStrDup((LIBRARY.substr(0, LIBRARY.rfind('/') + 1) + "game.ios").c_str());
        g_SteamAppId = -480;
        Steam_Init();
    }
    if (!Steam_IsInitialised()) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    for (auto _ : state)
        Steam_Process();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SteamProcessIdle);

void BM_SteamProcessWithoutSteam(benchmark::State& state)
{
    Steam_Shutdown();
    for (auto _ : state)
        Steam_Process();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SteamProcessWithoutSteam);

const char* Name(uint64_t) { return "Player \"One\" \\ of many"; }

void BM_LeaderboardEntriesText(benchmark::State& state)
{
    static SLeaderboardDownloadRecord record;
    memset(&record, 0, sizeof record);
    snprintf(record.name, sizeof record.name, "Daily");
    record.count = LB_MAX_ENTRIES;
    for (int i = 0; i < LB_MAX_ENTRIES; ++i) {
        record.entries[i] = {76561197960287930ull + (uint64_t)i, i + 1, 100000 - i, LB_MAX_DETAILS, 0};
        record.details[i].count = LB_MAX_DETAILS;
        for (int k = 0; k < LB_MAX_DETAILS; ++k)
            record.details[i].values[k] = i * 1000 + k;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Steam_LeaderboardEntriesText(record, Name);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes"] = (double)bytes;
}
BENCHMARK(BM_LeaderboardEntriesText);

} // namespace
