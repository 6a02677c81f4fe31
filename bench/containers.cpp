// The ds map and list on their hot paths against the standard containers on the same values:
// map insert, find and delete by number and by string key (a 256-bucket map, as ds_map_create
// makes), list append and linear find.
#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "core/KZRValue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Distinct keys 7 apart, so n = 3 gives 1000, 1007 and 1014 before the shuffle.
std::vector<double> NumberKeys(int n)
{
    std::vector<double> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(1000.0 + i * 7.0);
    // The fixed seed gives the same order on every call with the same n, so benchmarks that build
    // their keys separately still work on equal data.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(1));
    return keys;
}

// The numbers are multiples of 7919, so the keys are distinct and differ in length: shape_0,
// shape_7919, shape_15838. The product is an int: i = 9999 gives 79,182,081, while an n above
// about 271,000 would overflow it.
std::vector<std::string> StringKeys(int n)
{
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back(std::string("shape_").append(std::to_string(i * 7919)));
    std::shuffle(keys.begin(), keys.end(), std::mt19937(2));
    return keys;
}

std::vector<KZRValue> AsValues(const std::vector<double>& keys)
{
    std::vector<KZRValue> values;
    for (double k : keys)
        values.emplace_back(k);
    return values;
}

// Separate string holders from the stored ones, so keys are compared by content.
std::vector<KZRValue> AsValues(const std::vector<std::string>& keys)
{
    std::vector<KZRValue> values(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        values[i] = keys[i].c_str();
    return values;
}

// The keys are converted before the loop, so the conversion is not timed. The map is built and
// destroyed inside the loop body, so both count towards the insert cost, as they do in the std
// version.
template <class K>
void BM_MapInsert_CDS(benchmark::State& st, const std::vector<K>& keys)
{
    const auto values = AsValues(keys);
    KZRValue v(1.0);
    for (auto _ : st) {
        CDS_Map map;
        for (const KZRValue& k : values)
            map.Add(&k, &v);
        benchmark::DoNotOptimize(map.Size());
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)keys.size());
}

// The map starts without a reserve, so its rehashing as it grows is part of the measured time.
template <class K>
void BM_MapInsert_Std(benchmark::State& st, const std::vector<K>& keys)
{
    for (auto _ : st) {
        std::unordered_map<K, double> map;
        for (const K& k : keys)
            map.emplace(k, 1.0);
        benchmark::DoNotOptimize(map.size());
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)keys.size());
}

template <class K>
void BM_MapFind_CDS(benchmark::State& st, const std::vector<K>& keys)
{
    const auto stored = AsValues(keys);
    // Converted a second time instead of reusing stored, which gives string probes holders of
    // their own. The probes are the stored keys in insertion order, so only hits are measured, no
    // misses.
    const auto probes = AsValues(keys);
    KZRValue v(1.0);
    CDS_Map map;
    for (const KZRValue& k : stored)
        map.Add(&k, &v);
    for (auto _ : st) {
        for (const KZRValue& k : probes)
            benchmark::DoNotOptimize(map.Find(&k));
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)keys.size());
}

template <class K>
void BM_MapFind_Std(benchmark::State& st, const std::vector<K>& keys)
{
    std::unordered_map<K, double> map;
    for (const K& k : keys)
        map.emplace(k, 1.0);
    const std::vector<K> probes = keys;
    for (auto _ : st) {
        for (const K& k : probes)
            benchmark::DoNotOptimize(map.find(k));
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)keys.size());
}

template <class K>
void BM_MapDelete_CDS(benchmark::State& st, const std::vector<K>& keys)
{
    const auto values = AsValues(keys);
    KZRValue v(1.0);
    for (auto _ : st) {
        // Each pass empties the map, so it has to be refilled here with the clock stopped. The
        // pause and resume calls add some cost of their own, which weighs more per item at 100
        // keys than at 10,000.
        st.PauseTiming();
        CDS_Map map;
        for (const KZRValue& k : values)
            map.Add(&k, &v);
        st.ResumeTiming();
        // Keys go in insertion order. The emptied map is destroyed at the end of the body, after
        // the clock resumed, so that is timed too.
        for (const KZRValue& k : values)
            map.Delete(&k);
        benchmark::DoNotOptimize(map.Size());
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)keys.size());
}

template <class K>
void BM_MapDelete_Std(benchmark::State& st, const std::vector<K>& keys)
{
    for (auto _ : st) {
        st.PauseTiming();
        std::unordered_map<K, double> map;
        for (const K& k : keys)
            map.emplace(k, 1.0);
        st.ResumeTiming();
        for (const K& k : keys)
            map.erase(k);
        benchmark::DoNotOptimize(map.size());
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)keys.size());
}

void BM_ListAppend_CDS(benchmark::State& st)
{
    const auto values = AsValues(NumberKeys((int)st.range(0)));
    for (auto _ : st) {
        // A new list each pass, so growing from empty is measured as well as the appends.
        CDS_List list;
        for (const KZRValue& v : values)
            list.Add(&v);
        benchmark::DoNotOptimize(list.Size());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

void BM_ListAppend_Std(benchmark::State& st)
{
    const auto values = NumberKeys((int)st.range(0));
    for (auto _ : st) {
        std::vector<double> list;
        for (double v : values)
            list.push_back(v);
        benchmark::DoNotOptimize(list.data());
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}

// 64 values taken evenly along the list.
std::vector<double> Spread(const std::vector<double>& list)
{
    std::vector<double> probes;
    // Multiplying before dividing keeps the probes spread over the whole list: with 100 values the
    // last index is 63 * 100 / 64 = 98, where a step of 100 / 64 = 1 would stop at 63. The list
    // must not be empty; under 64 values, some repeat.
    for (size_t i = 0; i < 64; ++i)
        probes.push_back(list[i * list.size() / 64]);
    return probes;
}

// Each probe scans the list; probes are spread over it, so a find costs n / 2 comparisons.
void BM_ListFind_CDS(benchmark::State& st)
{
    const auto keys = NumberKeys((int)st.range(0));
    const auto values = AsValues(keys);
    CDS_List list;
    for (const KZRValue& v : values)
        list.Add(&v);
    const auto probes = AsValues(Spread(keys));
    for (auto _ : st) {
        for (const KZRValue& p : probes)
            benchmark::DoNotOptimize(list.Find(&p));
    }
    // Items are the 64 probes, not the elements scanned, so the time per item grows with the list.
    st.SetItemsProcessed(st.iterations() * (int64_t)probes.size());
}

void BM_ListFind_Std(benchmark::State& st)
{
    const auto keys = NumberKeys((int)st.range(0));
    const std::vector<double> list = keys;
    const std::vector<double> probes = Spread(keys);
    // The probes are exact copies of list values, so the == in std::find matches each of them.
    for (auto _ : st) {
        for (double p : probes)
            benchmark::DoNotOptimize(std::find(list.begin(), list.end(), p));
    }
    st.SetItemsProcessed(st.iterations() * (int64_t)probes.size());
}

// Registers the six map benchmarks for one key set, named like MapInsert_CDS_number/100.
template <class K>
void RegisterMap(const char* kind, const std::vector<K>& keys)
{
    char name[64];
    auto add = [&](const char* what, auto body) {
        snprintf(name, sizeof name, "Map%s_%s/%zu", what, kind, keys.size());
        // The lambda copies keys because the benchmark runs after this function has returned and
        // the caller's temporary vector is gone. The name buffer can be reused since the library
        // keeps its own copy of the name.
        benchmark::RegisterBenchmark(name, [keys, body](benchmark::State& st) { body(st, keys); });
    };
    add("Insert_CDS", BM_MapInsert_CDS<K>);
    add("Insert_Std", BM_MapInsert_Std<K>);
    add("Find_CDS", BM_MapFind_CDS<K>);
    add("Find_Std", BM_MapFind_Std<K>);
    add("Delete_CDS", BM_MapDelete_CDS<K>);
    add("Delete_Std", BM_MapDelete_Std<K>);
}

// Initialised before main, so the map benchmarks are registered by the time the library runs them;
// the value itself only gives the initialiser something to set. Two sizes, two key kinds and six
// bodies make 24 benchmarks.
const bool s_registered = [] {
    for (int n : {100, 10000}) {
        RegisterMap("number", NumberKeys(n));
        RegisterMap("string", StringKeys(n));
    }
    return true;
}();

} // namespace

BENCHMARK(BM_ListAppend_CDS)->Arg(100)->Arg(10000);
BENCHMARK(BM_ListAppend_Std)->Arg(100)->Arg(10000);
BENCHMARK(BM_ListFind_CDS)->Arg(100)->Arg(10000);
BENCHMARK(BM_ListFind_Std)->Arg(100)->Arg(10000);
