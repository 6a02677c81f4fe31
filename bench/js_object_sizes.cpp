// Objects of n properties made in one go, at n = 1,000, 16,000 and 64,000: a String object of n
// units (what every method call on a primitive string makes first), JSON.parse of an object of
// n members, and an array literal of n elements for reference. items_per_second counts units,
// members and elements: a figure that stays flat as n grows shows the cost is linear. json-c's
// own parse of the JSON text (tokener and release, no object made) and the layer's conversion of
// json-c's tree into objects are measured apart: together they make JSON.parse.
#include "BenchObjectMode.h"

#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "js/ArrayObjects.h"
#include "js/JavaScript.h"
#include "js/JsonObject.h"
#include "js/StringObjects.h"

#include <benchmark/benchmark.h>
#include <json-c/json.h>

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

// The text of a JSON object of n members "k<i>": i.
std::string MembersText(int64_t n)
{
    std::string json = "{";
    for (int64_t i = 0; i < n; ++i)
        json += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    return json + "}";
}

void BM_JSONParseMembers(benchmark::State& state)
{
    RValue text;
    RV_Clear(&text);
    KZCreateString(&text, MembersText(state.range(0)).c_str());
    Run(state, text, 1, JS_JSON_parse);
    FREE_RValue(&text);
}

void BM_JSONTokenerMembers(benchmark::State& state)
{
    const std::string text = MembersText(state.range(0));
    for (auto _ : state) {
        json_tokener* tokener = json_tokener_new();
        json_object* tree = json_tokener_parse_ex(tokener, text.c_str(), (int)text.size());
        if (json_object_get_type(tree) != json_type_object)
            state.SkipWithError("the text did not parse");
        json_tokener_free(tokener);
        json_object_put(tree);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_JSONConvertMembers(benchmark::State& state)
{
    StartObjectMode();
    const std::string text = MembersText(state.range(0));
    json_object* tree = json_tokener_parse(text.c_str());
    for (auto _ : state) {
        RValue result;
        RV_Clear(&result);
        json_parse_to_object(tree, &result);
        state.PauseTiming();
        FREE_RValue(&result);
        MarkAndSweep(nullptr);
        state.ResumeTiming();
    }
    json_object_put(tree);
    state.SetItemsProcessed(state.iterations() * state.range(0));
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
BENCHMARK(BM_JSONTokenerMembers)->Arg(1000)->Arg(16000)->Arg(64000)->ArgName("members")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JSONConvertMembers)->Arg(1000)->Arg(16000)->Arg(64000)->ArgName("members")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrayLiteral)->Arg(1000)->Arg(16000)->Arg(64000)->ArgName("elements")->Unit(benchmark::kMicrosecond);
