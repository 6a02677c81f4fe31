// Arrays of the object layer: 1,000,000 pushes through Array.prototype.push (a "length" read,
// an element put and a "length" write each, by name) against std::vector::push_back, and the
// default sort of 100,000 numbers (compared by their texts) against std::sort of the same
// numbers, and against std::sort of them by their texts.
#include "BenchObjectMode.h"

#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "js/ArrayMethods.h"
#include "js/JavaScript.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Times the object layer's array methods and their standard library counterparts on equal input,
// one benchmark function each. The object-mode runs build their arrays as engine objects and call
// MarkAndSweep with the timer paused, so collection stays out of the figures. The sort runs draw
// the same values from one seeded generator and start each pass from unsorted data.
constexpr int PUSHES = 1000000;
constexpr int SORTED = 100000;

KZObjectBase* NewArray()
{
    RValue v;
    RV_Clear(&v);
    F_JSNewArray_NoArguments(v, nullptr, nullptr, 0, nullptr);
    return v.pObj;
}

// The fixed seed makes every call return the same sequence, duplicates included. Values are whole
// and lie in 0 to 999999, so casting them to long loses nothing.
std::vector<double> Numbers()
{
    std::mt19937 random(11);
    std::vector<double> n(SORTED);
    for (double& d : n)
        d = (double)(random() % 1000000);
    return n;
}

void BM_ArrayPush(benchmark::State& state)
{
    StartObjectMode();
    for (auto _ : state) {
        KZObjectBase* a = NewArray();
        auto* self = reinterpret_cast<CInstance*>(a);
        RValue result, v;
        RV_Clear(&result);
        for (int i = 0; i < PUSHES; ++i) {
            RV_SetReal(&v, i);
            JS_Array_prototype_push(result, self, self, 1, &v);
        }
        benchmark::DoNotOptimize(result.val);
        // Collection waits until the pushes are done, because the array is held only by local
        // pointers here.
        state.PauseTiming();
        MarkAndSweep(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArrayPush)->Unit(benchmark::kMillisecond);

void BM_VectorPushBack(benchmark::State& state)
{
    for (auto _ : state) {
        // Nothing is reserved, so the regrowth from empty is timed, as is freeing the vector at
        // the end of each pass.
        std::vector<double> v;
        for (int i = 0; i < PUSHES; ++i)
            v.push_back(i);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_VectorPushBack)->Unit(benchmark::kMillisecond);

void BM_ArraySort(benchmark::State& state)
{
    StartObjectMode();
    std::vector<double> numbers = Numbers();
    for (auto _ : state) {
        // The sort works in place, so each pass needs a new unsorted array, built off the clock.
        state.PauseTiming();
        std::vector<RValue> values(numbers.size());
        for (size_t i = 0; i < numbers.size(); ++i)
            RV_SetReal(&values[i], numbers[i]);
        RValue array;
        RV_Clear(&array);
        F_JSNewArray(array, nullptr, nullptr, (int)values.size(), values.data());
        auto* self = reinterpret_cast<CInstance*>(array.pObj);
        RValue result;
        RV_Clear(&result);
        state.ResumeTiming();
        // With no arguments there is no compare function, which selects the default text order.
        JS_Array_prototype_sort(result, self, self, 0, nullptr);
        state.PauseTiming();
        MarkAndSweep(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArraySort)->Unit(benchmark::kMillisecond);

void BM_StdSort(benchmark::State& state)
{
    std::vector<double> numbers = Numbers();
    for (auto _ : state) {
        // This copy is part of the measured time.
        std::vector<double> v = numbers;
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_StdSort)->Unit(benchmark::kMillisecond);

// The same order as the array's default one: the numbers' texts.
void BM_StdSortByText(benchmark::State& state)
{
    std::vector<double> numbers = Numbers();
    for (auto _ : state) {
        std::vector<double> v = numbers;
        // Both texts are built anew for every comparison. 100000 sorts before 99, since '1' is
        // less than '9'.
        std::sort(v.begin(), v.end(), [](double a, double b) { return std::to_string((long)a) < std::to_string((long)b); });
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_StdSortByText)->Unit(benchmark::kMillisecond);

} // namespace
