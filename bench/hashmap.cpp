// CHashMap against std::unordered_map on the same work: building a map of N keys, and finding
// every key of a built map (int keys like variable slot ids, string keys like resource names;
// the string probes are separate copies, so keys are compared by content).
#include "core/HashMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Returns n distinct keys spaced 7 apart from 100000, in shuffled order: n = 3 gives 100000,
// 100007 and 100014. Since no key repeats, every insert in the benchmarks adds a new entry and a
// built map holds exactly n.
std::vector<int> IntKeys(int n)
{
    std::vector<int> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        keys[static_cast<size_t>(i)] = 100000 + i * 7;
    }
    // The fixed seed gives both maps the same insertion order, so their times can be compared.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(1));
    return keys;
}

// Returns n distinct names with a common prefix, so a comparison of two of them has to get past 16
// equal characters before they can differ. The product i * 7919 stays within int up to n = 271182,
// far above the largest size run here.
std::vector<std::string> StringKeys(int n)
{
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) {
        keys.push_back("spr_enemy_shape_" + std::to_string(i * 7919));
    }
    std::shuffle(keys.begin(), keys.end(), std::mt19937(2));
    return keys;
}

// The map is made and destroyed inside the timed loop, so each iteration pays for construction, n
// inserts and destruction.
void BM_IntInsert_CHashMap(benchmark::State& st)
{
    const auto keys = IntKeys(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        CHashMap<int, int*, 3> map;
        for (int k : keys) {
            map.Insert(k, nullptr);
        }
        benchmark::DoNotOptimize(map.GetCount());
    }
    // Counts keys, not iterations: 1000 iterations at size 64 report 64000 items, which makes the
    // rates of different sizes comparable.
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_IntInsert_StdUnordered(benchmark::State& st)
{
    const auto keys = IntKeys(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        std::unordered_map<int, int*> map;
        for (int k : keys) {
            map[k] = nullptr;
        }
        benchmark::DoNotOptimize(map.size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

// Building the map and shuffling the probes happen before the loop and are not timed. Every probe
// is a key of the map, so this measures hits only, never misses.
void BM_IntFind_CHashMap(benchmark::State& st)
{
    const auto keys = IntKeys(static_cast<int>(st.range(0)));
    CHashMap<int, int*, 3> map;
    for (int k : keys) {
        map.Insert(k, nullptr);
    }
    auto probes = keys;
    // A seed other than the one in IntKeys keeps the lookups from following the insertion order.
    std::shuffle(probes.begin(), probes.end(), std::mt19937(3));
    for (auto _ : st) {
        for (int k : probes) {
            benchmark::DoNotOptimize(map.Find(k));
        }
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_IntFind_StdUnordered(benchmark::State& st)
{
    const auto keys = IntKeys(static_cast<int>(st.range(0)));
    std::unordered_map<int, int*> map;
    for (int k : keys) {
        map[k] = nullptr;
    }
    auto probes = keys;
    std::shuffle(probes.begin(), probes.end(), std::mt19937(3));
    for (auto _ : st) {
        for (int k : probes) {
            auto it = map.find(k);
            benchmark::DoNotOptimize(it);
        }
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

// The keys are handed over as pointers into the strings of the vector, which is const and outlives
// each map.
void BM_StringInsert_CHashMap(benchmark::State& st)
{
    const auto keys = StringKeys(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        CHashMap<const char*, int, 3> map;
        int i = 0;
        for (const auto& k : keys) {
            map.Insert(k.c_str(), i++);
        }
        benchmark::DoNotOptimize(map.GetCount());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_StringInsert_StdUnordered(benchmark::State& st)
{
    const auto keys = StringKeys(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        // The views hash and compare by content but own no characters, so no string is copied
        // here. The vector must stay unchanged while a map refers to it.
        std::unordered_map<std::string_view, int> map;
        int i = 0;
        for (const auto& k : keys) {
            map[k] = i++;
        }
        benchmark::DoNotOptimize(map.size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_StringFind_CHashMap(benchmark::State& st)
{
    const auto keys = StringKeys(static_cast<int>(st.range(0)));
    CHashMap<const char*, int, 3> map;
    int i = 0;
    for (const auto& k : keys) {
        map.Insert(k.c_str(), i++);
    }
    auto probes = keys; // copies: found by content, not by pointer
    std::shuffle(probes.begin(), probes.end(), std::mt19937(3));
    for (auto _ : st) {
        for (const auto& k : probes) {
            benchmark::DoNotOptimize(map.Find(k.c_str()));
        }
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_StringFind_StdUnordered(benchmark::State& st)
{
    const auto keys = StringKeys(static_cast<int>(st.range(0)));
    std::unordered_map<std::string_view, int> map;
    int i = 0;
    for (const auto& k : keys) {
        map[k] = i++;
    }
    // Copies again, so that a hit here also has to compare characters held at another address.
    auto probes = keys;
    std::shuffle(probes.begin(), probes.end(), std::mt19937(3));
    for (auto _ : st) {
        for (const auto& k : probes) {
            auto it = map.find(std::string_view(k));
            benchmark::DoNotOptimize(it);
        }
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

} // namespace

// Expands to the sizes 8, 64, 512, 4096 and 32768. RangeMultiplier has to come first, because
// Range uses the multiplier set at that moment.
#define SIZES RangeMultiplier(8)->Range(8, 1 << 15)
BENCHMARK(BM_IntInsert_CHashMap)->SIZES;
BENCHMARK(BM_IntInsert_StdUnordered)->SIZES;
BENCHMARK(BM_IntFind_CHashMap)->SIZES;
BENCHMARK(BM_IntFind_StdUnordered)->SIZES;
BENCHMARK(BM_StringInsert_CHashMap)->SIZES;
BENCHMARK(BM_StringInsert_StdUnordered)->SIZES;
BENCHMARK(BM_StringFind_CHashMap)->SIZES;
BENCHMARK(BM_StringFind_StdUnordered)->SIZES;
