// The object layer's number conversions: ToNumber of a numeric text against strtod_l reading
// the same text, with white space around it growing to show the cost is linear in the text's
// length; and the number-to-text layout of random doubles against std::to_chars, alone and as
// a whole ToString that makes a string value.
#include "core/NumberText.h"
#include "js/TypeConversions.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

namespace {

// "12.5" with range(0) blanks on either side.
std::string Padded(int blanks) { return std::string(blanks, ' ') + "12.5" + std::string(blanks, ' '); }

void BM_ToNumber_Text(benchmark::State& state)
{
    std::string text = Padded((int)state.range(0));
    RValue v, out;
    RV_Clear(&v);
    RV_Clear(&out);
    KZCreateString(&v, text.c_str());
    for (auto _ : state) {
        F_JS_ToNumber(out, v);
        benchmark::DoNotOptimize(out.val);
    }
    FREE_RValue(&v);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToNumber_Text)->Arg(1)->Arg(64)->Arg(1024)->Complexity(benchmark::oN);

void BM_Strtod_l(benchmark::State& state)
{
    std::string text = Padded((int)state.range(0));
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    for (auto _ : state) {
        char* end;
        double d = strtod_l(text.c_str(), &end, c);
        benchmark::DoNotOptimize(d);
        benchmark::DoNotOptimize(end);
    }
    freelocale(c);
}
BENCHMARK(BM_Strtod_l)->Arg(1);

std::vector<double> RandomDoubles()
{
    std::mt19937_64 random(7);
    std::vector<double> out;
    while (out.size() < 4096) {
        uint64_t bits = random();
        double d;
        memcpy(&d, &bits, sizeof d);
        if (d == d)
            out.push_back(d);
    }
    return out;
}

void BM_NumberToText(benchmark::State& state)
{
    std::vector<double> values = RandomDoubles();
    size_t i = 0;
    for (auto _ : state) {
        char buffer[JS_NUMBER_TEXT_SIZE];
        benchmark::DoNotOptimize(JS_NumberToText(values[i++ & 4095], buffer));
    }
}
BENCHMARK(BM_NumberToText);

void BM_ToString_Double(benchmark::State& state)
{
    std::vector<double> values = RandomDoubles();
    RValue v, out;
    RV_Clear(&out);
    size_t i = 0;
    for (auto _ : state) {
        RV_SetReal(&v, values[i++ & 4095]);
        F_JS_ToString(out, &v);
        benchmark::DoNotOptimize(out.pRefString);
    }
    FREE_RValue(&out);
}
BENCHMARK(BM_ToString_Double);

void BM_ToChars_Shortest(benchmark::State& state)
{
    std::vector<double> values = RandomDoubles();
    size_t i = 0;
    for (auto _ : state) {
        char buffer[64];
        benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, values[i++ & 4095]).ptr);
    }
}
BENCHMARK(BM_ToChars_Shortest);

} // namespace
