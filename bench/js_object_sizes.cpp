// Objects of n properties made in one go, at n = 1,000, 16,000 and 64,000: a String object of n
// units (what every method call on a primitive string makes first), JSON.parse of an object of
// n members, and an array literal of n elements for reference. items_per_second counts units,
// members and elements: a figure that stays flat as n grows shows the cost is linear.
#include "BenchObjectMode.h"

#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "js/ArrayObjects.h"
#include "js/JavaScript.h"
#include "js/JsonObject.h"
#include "js/StringObjects.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Runs make once per iteration on the argument, collecting what it made outside the timing.
template <class Make>
void Run(benchmark::State& state, RValue& argument, int argc, Make make)
{
    StartObjectMode();
    for (auto _ : state) {
        RValue result;
        RV_Clear(&result);
        make(result, nullptr, nullptr, argc, &argument);
        if ((result.kind & KIND_MASK) != KIND_OBJECT)
            state.SkipWithError("no object was made");
        state.PauseTiming();
        FREE_RValue(&result);
        MarkAndSweep(nullptr);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StringObject(benchmark::State& state)
{
    RValue text;
    RV_Clear(&text);
    KZCreateString(&text, std::string((size_t)state.range(0), 'a').c_str());
    Run(state, text, 1, JS_String);
    FREE_RValue(&text);
}

void BM_JSONParseMembers(benchmark::State& state)
{
    std::string json = "{";
    for (int i = 0; i < state.range(0); ++i)
        json += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    json += "}";
    RValue text;
    RV_Clear(&text);
    KZCreateString(&text, json.c_str());
    Run(state, text, 1, JS_JSON_parse);
    FREE_RValue(&text);
}

void BM_ArrayLiteral(benchmark::State& state)
{
    std::vector<RValue> elements((size_t)state.range(0));
    for (size_t i = 0; i < elements.size(); ++i)
        RV_SetReal(&elements[i], (double)i);
    Run(state, elements[0], (int)elements.size(), F_JSNewArray);
}

} // namespace

BENCHMARK(BM_StringObject)->Arg(1000)->Arg(16000)->Arg(64000)->ArgName("units")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JSONParseMembers)->Arg(1000)->Arg(16000)->Arg(64000)->ArgName("members")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrayLiteral)->Arg(1000)->Arg(16000)->Arg(64000)->ArgName("elements")->Unit(benchmark::kMicrosecond);
