// UTF-16 positions over UTF-8 strings: String.prototype.charCodeAt called at every position of
// a 10,000-unit text (each call converts the String object to text and walks from the first
// byte, so the whole pass is quadratic), the bare walk UTF8_get_U16_at_pos over the same
// positions, and std::u16string indexing of the same text for comparison.
#include "core/GameFlags.h"
#include "core/KZRValue.h"
#include "core/ObjectBase.h"
#include "js/JavaScript.h"
#include "js/StringUtf16.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int REPEATS = 2500; // "a", U+00E9, U+1F600: 4 units each

std::string Text()
{
    std::string text;
    for (int i = 0; i < REPEATS; ++i)
        text += "a\xC3\xA9\xF0\x9F\x98\x80";
    return text;
}

std::u16string Units()
{
    std::u16string units;
    for (int i = 0; i < REPEATS; ++i)
        units += u"a\u00E9\U0001F600";
    return units;
}

// The sum of the units, to check every variant reads the same text.
const double EXPECTED = REPEATS * (97.0 + 0xE9 + 0xD83D + 0xDE00);

void Check(benchmark::State& state, double sum)
{
    if (sum != EXPECTED)
        state.SkipWithError("the units differ");
}

void BM_CharCodeAtEveryPosition(benchmark::State& state)
{
    g_fJSGarbageCollection = true;
    if (!g_pGlobal)
        g_pGlobal = KZObjectBase::Alloc(0, KIND_UNSET, false);
    INITIALIZE_JavaScript();
    KZRValue text, made;
    text = Text().c_str();
    JS_String(made, nullptr, nullptr, 1, &text);
    auto* self = (CInstance*)made.pObj;
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (int i = 0; i < REPEATS * 4; ++i) {
            KZRValue pos((double)i), result;
            JS_String_prototype_charCodeAt(result, self, self, 1, &pos);
            sum += result.val;
        }
    }
    Check(state, sum);
    g_fJSGarbageCollection = false;
}
BENCHMARK(BM_CharCodeAtEveryPosition)->Unit(benchmark::kMillisecond);

void BM_WalkToEveryPosition(benchmark::State& state)
{
    KZRValue text;
    text = Text().c_str();
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (int i = 0; i < REPEATS * 4; ++i)
            sum += UTF8_get_U16_at_pos(text, i);
    }
    Check(state, sum);
}
BENCHMARK(BM_WalkToEveryPosition)->Unit(benchmark::kMillisecond);

void BM_U16StringIndexing(benchmark::State& state)
{
    std::u16string units = Units();
    double sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (size_t i = 0; i < units.size(); ++i)
            sum += units[i];
        benchmark::DoNotOptimize(sum);
    }
    Check(state, sum);
}
BENCHMARK(BM_U16StringIndexing)->Unit(benchmark::kMillisecond);

} // namespace
