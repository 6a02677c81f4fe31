// The year of a time value: YearFromTime (a guess from the mean year length, then corrected)
// against a linear search upward from 1970, the year found when the next one starts after t,
// at a time near 1970 and at the end of the valid range (8.64e15, year 275760). And
// toISOString of those two times, which should cost the same.
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "js/DateArithmetic.h"
#include "js/DatePrototype.h"

#include <benchmark/benchmark.h>

namespace {

// range(0): 0 a time in 1971, 1 the largest valid time value.
double TimeOf(int64_t which) { return which ? 8.64e15 : 40000000000.0; }

// The linear search, for times at or after 1970.
double YearBySearch(double t)
{
    double y = 1970;
    while (TimeFromYear(y + 1) <= t)
        y += 1;
    return y;
}

// range(1): 0 YearFromTime, 1 the linear search.
void BM_YearFromTime(benchmark::State& state)
{
    double (*year)(double) = state.range(1) ? YearBySearch : YearFromTime;
    double t = TimeOf(state.range(0)), years = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t);
        years += year(t);
    }
    benchmark::DoNotOptimize(years);
    if (years != YearFromTime(t) * (double)state.iterations())
        state.SkipWithError("the year differs");
}
BENCHMARK(BM_YearFromTime)->ArgNames({"time", "search"})->ArgsProduct({{0, 1}, {0, 1}});

// toISOString on an object holding the time value; range(0) as above, 2 the epoch itself.
void BM_Date_toISOString(benchmark::State& state)
{
    g_fJSGarbageCollection = true;
    RValue made, text;
    RV_Clear(&made);
    RV_Clear(&text);
    KZObjectBase* date = KZSetInstance(&made);
    date->Add("[[PrimitiveValue]]", state.range(0) == 2 ? 0.0 : TimeOf(state.range(0)), 0);
    for (auto _ : state) {
        JS_Date_toISOString(text, reinterpret_cast<CInstance*>(date), nullptr, 0, nullptr);
        benchmark::DoNotOptimize(text.pRefString);
    }
    if (!RV_Text(&text))
        state.SkipWithError("no text");
    FREE_RValue(&text);
    MarkAndSweep(nullptr);
    g_fJSGarbageCollection = false;
}
BENCHMARK(BM_Date_toISOString)->Arg(2)->Arg(0)->Arg(1);

} // namespace
