// Number texts of the object layer: toFixed(2) and toString(16) called as methods of a Number
// object (the "C" locale switch, the text, the string value), against a bare
// snprintf("%.2f") of the same numbers in the same run.
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "js/JavaScript.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const double VALUES[] = {0.1, 1234.5678, -98765.4321, 3.0e15, 2.5e-3, 42.0, 65535.75, -0.125};
constexpr int COUNT = sizeof VALUES / sizeof VALUES[0];

// Calls the method on Number objects of every value, once per value per iteration.
void RunMethod(benchmark::State& state, TRoutine method, double argument)
{
    g_fJSGarbageCollection = true;
    KZObjectBase* objects[COUNT];
    for (int i = 0; i < COUNT; ++i) {
        RValue v, made;
        RV_SetReal(&v, VALUES[i]);
        RV_Clear(&made);
        JS_Number_Constructor(made, nullptr, nullptr, 1, &v);
        objects[i] = made.pObj;
    }
    RValue arg, result;
    RV_SetReal(&arg, argument);
    RV_Clear(&result);
    size_t length = 0;
    for (auto _ : state)
        for (KZObjectBase* obj : objects) {
            method(result, reinterpret_cast<CInstance*>(obj), reinterpret_cast<CInstance*>(obj), 1, &arg);
            length += RV_Text(&result) ? 1 : 0;
            FREE_RValue(&result);
        }
    benchmark::DoNotOptimize(length);
    if (length != (size_t)state.iterations() * COUNT)
        state.SkipWithError("a method gave no text");
    state.counters["per_call"] = benchmark::Counter((double)state.iterations() * COUNT,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    MarkAndSweep(nullptr);
    g_fJSGarbageCollection = false;
}

void BM_ToFixed2(benchmark::State& state) { RunMethod(state, JS_Number_Prototype_toFixed, 2); }
BENCHMARK(BM_ToFixed2);

void BM_ToString16(benchmark::State& state) { RunMethod(state, JS_Number_Prototype_toString, 16); }
BENCHMARK(BM_ToString16);

void BM_SnprintfFixed2(benchmark::State& state)
{
    char text[64];
    size_t length = 0;
    for (auto _ : state)
        for (double v : VALUES) {
            length += (size_t)snprintf(text, sizeof text, "%.2f", v);
            benchmark::DoNotOptimize(text);
        }
    benchmark::DoNotOptimize(length);
    state.counters["per_call"] = benchmark::Counter((double)state.iterations() * COUNT,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SnprintfFixed2);

} // namespace
