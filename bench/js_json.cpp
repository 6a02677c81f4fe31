// JSON.parse of the object layer against json-c's own parse of the same text: the layer adds
// a standard object per JSON object and a property per member on top of the tokener's tree.
// Texts of 256 KB and 1 MB show that both grow linearly.
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "js/JavaScript.h"

#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <string>

namespace {

// A JSON object text of about bytes bytes: groups "g<j>" of 64 members "k<i>", each holding a
// small object with a number, a text, a truth value, an array and a nested object.
std::string Text(size_t bytes)
{
    std::string t = "{";
    for (int g = 0; t.size() < bytes; ++g) {
        t += (g ? ", \"g" : "\"g") + std::to_string(g) + "\": {";
        for (int i = 0; i < 64; ++i)
            t += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": {\"n\": " + std::to_string(i) +
                 ".5, \"s\": \"member text\", \"b\": true, \"a\": [1, 2, 3], \"o\": {\"x\": 1}}";
        t += "}";
    }
    return t + "}";
}

void BM_JS_JSON_parse(benchmark::State& state)
{
    g_fJSGarbageCollection = true;
    RValue text;
    RV_Clear(&text);
    KZCreateString(&text, Text((size_t)state.range(0)).c_str());
    for (auto _ : state) {
        RValue result;
        RV_Clear(&result);
        JS_JSON_parse(result, nullptr, nullptr, 1, &text);
        if ((result.kind & KIND_MASK) != KIND_OBJECT)
            state.SkipWithError("the text did not parse");
        state.PauseTiming();
        MarkAndSweep(nullptr);
        state.ResumeTiming();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
    FREE_RValue(&text);
    g_fJSGarbageCollection = false;
}
// The first passes fill the object and entry pools: enough passes keep them out of the figure.
BENCHMARK(BM_JS_JSON_parse)->Arg(256 << 10)->Arg(1 << 20)->MinTime(3.0)->Unit(benchmark::kMillisecond);

void BM_json_tokener_parse(benchmark::State& state)
{
    std::string text = Text((size_t)state.range(0));
    for (auto _ : state) {
        json_object* tree = json_tokener_parse(text.c_str());
        if (!tree)
            state.SkipWithError("the text did not parse");
        json_object_put(tree);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * state.range(0));
}
BENCHMARK(BM_json_tokener_parse)->Arg(256 << 10)->Arg(1 << 20)->MinTime(3.0)->Unit(benchmark::kMillisecond);

} // namespace
