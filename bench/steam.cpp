// The game-service layer's share of a step: Steam_Process with the stand-in client started and
// idle (its pump and the statistics store test), next to the step's call without a started
// layer; the entries text of a leaderboard download of 100 entries with 64 detail values each;
// and a 50-item workshop query page turned into its ds list of item maps, against filling the
// same list and maps with one ds_map_add (ds_list_add) call per value. items_per_second is steps,
// texts or pages per second.
#include "platform/DataFile.h"
#include "core/MemoryManager.h"
#include "services/Steam.h"
#include "containers/DsTables.h"
#include "containers/functions/DsListFunctions.h"
#include "containers/functions/DsMapFunctions.h"
#include "services/steam/SteamLeaderboardRecord.h"
#include "services/steam/SteamUGC.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The build passes this path in as a macro. Only its folder is used here, and that is found by
// searching for the last '/', so the path needs forward slashes.
const std::string LIBRARY = STEAM_STANDIN_LIBRARY;

void BM_SteamProcessIdle(benchmark::State& state)
{
    // The benchmark library may enter this function several times while it settles on an iteration
    // count. The test makes the first entry start the layer and lets later entries reuse it.
    if (!Steam_IsInitialised()) {
        // A release id, and the stand-in beside a game file in its folder.
        MemoryManager::Free(g_pGameName);
        // The old name is freed first because this pointer is replaced by a fresh duplicate. With
        // LIBRARY as "/a/b/lib.so", rfind gives 4, substr keeps "/a/b/" and the name becomes
        // "/a/b/game.ios". Without any '/', npos + 1 wraps to 0 and the name is just "game.ios".
        g_pGameName = KZStrDup((LIBRARY.substr(0, LIBRARY.rfind('/') + 1) + "game.ios").c_str());
        g_SteamAppId = -480;
        Steam_Init();
    }
    // Without this test a failed start would be timed as the idle case, giving the same figure as
    // BM_SteamProcessWithoutSteam.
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
    // BM_SteamProcessIdle leaves the layer running, so it has to be stopped here, before timing
    // begins. Otherwise both benchmarks would measure the started layer.
    Steam_Shutdown();
    for (auto _ : state)
        Steam_Process();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SteamProcessWithoutSteam);

// Ignores the id and returns a constant, so the lookup adds almost nothing to the timing. The text
// is 22 characters long and holds quotes and a backslash, which quoted formats such as JSON must
// escape.
const char* Name(uint64_t) { return "Player \"One\" \\ of many"; }

void BM_LeaderboardEntriesText(benchmark::State& state)
{
    // Static keeps the 6,400 detail values off the stack. The record therefore survives between
    // entries to this function and is cleared and refilled each time, outside the timed loop.
    static SLeaderboardDownloadRecord record;
    memset(&record, 0, sizeof record);
    snprintf(record.name, sizeof record.name, "Daily");
    record.count = LB_MAX_ENTRIES;
    for (int i = 0; i < LB_MAX_ENTRIES; ++i) {
        // The second value rises from 1 while the third falls from 100000, so entry 99 holds 100
        // and 99901.
        record.entries[i] = {76561197960287930ull + (uint64_t)i, i + 1, 100000 - i, LB_MAX_DETAILS, 0};
        record.details[i].count = LB_MAX_DETAILS;
        // As k stays below 1000, no two entries share a value: entry 0 holds 0 to 63, entry 99
        // holds 99000 to 99063.
        for (int k = 0; k < LB_MAX_DETAILS; ++k)
            record.details[i].values[k] = i * 1000 + k;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        // The string is created and destroyed within the iteration, so its allocation and release
        // are part of the measured time.
        std::string text = Steam_LeaderboardEntriesText(record, Name);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations());
    // A plain counter, not a rate: it reports the size of the last text built.
    state.counters["bytes"] = (double)bytes;
}
BENCHMARK(BM_LeaderboardEntriesText);

constexpr uint32_t PAGE_ITEMS = 50;

// A page of items with texts of ordinary lengths.
const std::vector<SteamUGCDetails_t>& Page()
{
    // Filled on the first call and kept for the whole run, so both query benchmarks read identical
    // items. Each fetches the reference before its loop, which keeps the filling out of the
    // timing.
    static std::vector<SteamUGCDetails_t> page;
    if (page.empty()) {
        // resize value-initialises the new elements, so fields not set below, such as
        // m_eVisibility and m_unNumChildren, still have defined values when
        // BM_UgcQueryPageByDsMapAdd reads them.
        page.resize(PAGE_ITEMS);
        for (uint32_t i = 0; i < PAGE_ITEMS; ++i) {
            SteamUGCDetails_t& d = page[i];
            d.m_nPublishedFileId = 1000000000ull + i;
            d.m_eResult = 1;
            d.m_nCreatorAppID = d.m_nConsumerAppID = 480;
            snprintf(d.m_rgchTitle, sizeof d.m_rgchTitle, "Workshop level %u", i);
            snprintf(d.m_rgchDescription, sizeof d.m_rgchDescription,
                     "A level with %u rooms, three bosses and a secret exit behind the waterfall.", i);
            d.m_ulSteamIDOwner = 76561197960287930ull + i;
            d.m_rtimeCreated = 1500000000u + i;
            d.m_rtimeUpdated = 1600000000u + i;
            d.m_bAcceptedForUse = true;
            snprintf(d.m_rgchTags, sizeof d.m_rgchTags, "Levels,Hard,Co-op");
            d.m_hFile = 5000000000ull + i;
            d.m_hPreviewFile = 6000000000ull + i;
            snprintf(d.m_pchFileName, sizeof d.m_pchFileName, "level_%u.dat", i);
            d.m_nFileSize = 40000 + (int32_t)i;
            d.m_nPreviewFileSize = 9000;
            snprintf(d.m_rgchURL, sizeof d.m_rgchURL, "https://example.org/item/%u", i);
            d.m_unVotesUp = 10 + i;
            d.m_unVotesDown = i;
            d.m_flScore = 0.5f;
        }
    }
    return page;
}

void BM_UgcQueryPageToList(benchmark::State& state)
{
    const auto& page = Page();
    for (auto _ : state) {
        // The callback stands in for the client's per-item query. It copies the whole details
        // struct, and that copy counts towards the measured time.
        const int32_t list = Steam_Ugc_MakeResultsList(PAGE_ITEMS, [&page](uint32_t i, SteamUGCDetails_t* d) {
            *d = page[i];
            return true;
        });
        benchmark::DoNotOptimize(list);
        // Destroyed inside the loop so that lists don't pile up over the iterations. The other
        // page benchmark does the same, so both figures include the release.
        DS_DestroyList(list);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UgcQueryPageToList);

// The same list of maps, one container call per value as a script would make them.
void BM_UgcQueryPageByDsMapAdd(benchmark::State& state)
{
    const auto& page = Page();
    for (auto _ : state) {
        const int32_t list = dsListCreate();
        // Each item takes 27 map adds, which makes 1,350 for the page, plus 50 list adds.
        for (const SteamUGCDetails_t& d : page) {
            const int32_t map = dsMapCreate();
            dsMapAddInt64(map, "published_file_id", (int64_t)d.m_nPublishedFileId);
            dsMapAddDouble(map, "result", d.m_eResult);
            dsMapAddDouble(map, "file_type", d.m_eFileType);
            dsMapAddDouble(map, "creator_app_id", d.m_nCreatorAppID);
            dsMapAddDouble(map, "consumer_app_id", d.m_nConsumerAppID);
            dsMapAddString(map, "title", d.m_rgchTitle);
            dsMapAddString(map, "description", d.m_rgchDescription);
            // Kept as a 64-bit integer because a double is exact only up to 2^53. At this size
            // doubles lie 16 apart, so neighbouring owners would become the same number.
            dsMapAddInt64(map, "steam_id_owner", (int64_t)d.m_ulSteamIDOwner);
            dsMapAddDouble(map, "time_created", d.m_rtimeCreated);
            dsMapAddDouble(map, "time_updated", d.m_rtimeUpdated);
            dsMapAddDouble(map, "time_added_to_user_list", d.m_rtimeAddedToUserList);
            dsMapAddDouble(map, "visibility", d.m_eVisibility);
            dsMapAddDouble(map, "banned", d.m_bBanned);
            dsMapAddDouble(map, "accepted_for_use", d.m_bAcceptedForUse);
            dsMapAddDouble(map, "tags_truncated", d.m_bTagsTruncated);
            dsMapAddString(map, "tags", d.m_rgchTags);
            dsMapAddInt64(map, "handle_file", (int64_t)d.m_hFile);
            dsMapAddInt64(map, "handle_preview_file", (int64_t)d.m_hPreviewFile);
            dsMapAddString(map, "filename", d.m_pchFileName);
            dsMapAddDouble(map, "file_size", d.m_nFileSize);
            dsMapAddDouble(map, "preview_file_size", d.m_nPreviewFileSize);
            dsMapAddString(map, "url", d.m_rgchURL);
            dsMapAddDouble(map, "votes_up", d.m_unVotesUp);
            dsMapAddDouble(map, "votes_down", d.m_unVotesDown);
            dsMapAddDouble(map, "score", d.m_flScore);
            dsMapAddDouble(map, "num_children", d.m_unNumChildren);
            // Keeps the low 32 bits, which a double holds exactly: 76561197960287930 gives 22202,
            // and item 49 gives 22251.
            dsMapAddDouble(map, "account_id_owner", (double)(d.m_ulSteamIDOwner & 0xFFFFFFFFu));
            dsListAddMap(list, map);
        }
        DS_DestroyList(list);
    }
    // One iteration counts as one page, not as 50 items.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UgcQueryPageByDsMapAdd);

} // namespace
