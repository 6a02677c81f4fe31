// json_decode of large texts: a map of N members, each holding an object and an array (three
// containers a member), decoded into new containers; and the text json_encode prints for such
// a map decoded while the map it came from is alive, so every new id lies above the live ones.
// The work per member does not grow with N (the same instruction count per member at 1,000
// and 16,000 under callgrind); what grows is the time each memory access takes once the
// containers (about 9 KB a member) no longer fit in the caches.
#include "containers/DsTables.h"
#include "containers/Json.h"
#include "core/MemoryManager.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

namespace {

// NOTE: the C library hands the memory of a large decode back to the system when it is freed,
// so every run of a large size would pay for fresh pages that a small size reuses; keeping
// freed memory (and one untimed decode first) measures each size on memory already in use.
void KeepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
}

std::string MembersText(int members)
{
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        if (i > 0)
            text += ",";
        const std::string n = std::to_string(i);
        text += "\"m" + n + "\": {\"o\": {\"v\": " + n + "}, \"a\": [" + n + ", \"s\"]}";
    }
    return text + "}";
}

void BM_JsonDecode(benchmark::State& st)
{
    KeepFreedMemory();
    const int members = (int)st.range(0);
    const std::string text = MembersText(members);
    DS_DestroyMap(JSON_Decode(text.c_str()));
    for (auto _ : st) {
        const int32_t map = JSON_Decode(text.c_str());
        benchmark::DoNotOptimize(map);
        st.PauseTiming();
        DS_DestroyMap(map);
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)members);
}

void BM_JsonDecodeOwnTextWhileAlive(benchmark::State& st)
{
    KeepFreedMemory();
    const int members = (int)st.range(0);
    const int32_t alive = JSON_Decode(MembersText(members).c_str());
    char* encoded = nullptr;
    DSMapToJSON(alive, &encoded);
    DS_DestroyMap(JSON_Decode(encoded));
    for (auto _ : st) {
        const int32_t map = JSON_Decode(encoded);
        benchmark::DoNotOptimize(map);
        st.PauseTiming();
        DS_DestroyMap(map);
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)members);
    KZ_FREE(encoded);
    DS_DestroyMap(alive);
}

} // namespace

BENCHMARK(BM_JsonDecode)->Arg(1000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonDecodeOwnTextWhileAlive)->Arg(1000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
