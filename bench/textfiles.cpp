// Reading a text file line by line: file_text_readln through the function table, as compiled
// code calls it, against std::getline over the same 100,000 lines.
#include "core/Functions.h"
#include "core/KZRValue.h"
#include "gameloop/QSLFunctions.h"
#include "platform/functions/FileFunctions.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

constexpr int kLines = 100000;

const std::string& Text()
{
    // The lambda runs once, on the first call; later calls return the same string, so both
    // benchmarks read the same bytes.
    static const std::string text = [] {
        std::string t;
        for (int i = 0; i < kLines; ++i)
            t += "line " + std::to_string(i) + " of the benchmark text, 12.5 and some more words\r\n";
        return t;
    }();
    return text;
}

int Index(const char* name)
{
    // Searching by name happens here, ahead of the timed loop, so that only calls by index are
    // measured.
    int index = -1;
    Code_Function_Find(name, &index);
    return index;
}

// Calls a built-in with one argument, as compiled code does (the argument array on the stack).
void Call(int index, KZRValue& argument, KZRValue& result)
{
    // The array has one element, matching the argument count of 1 passed below.
    KZRValue* args[] = {&argument};
    KZQSL_CallLegacyFunction(nullptr, nullptr, result, 1, index, args);
}

void BM_FileTextReadln(benchmark::State& state)
{
    // Has to come before the Index calls, which look these functions up by name.
    InitFileFunctions();
    const int open = Index("file_text_open_from_string"), readln = Index("file_text_readln"),
              eof = Index("file_text_eof"), close = Index("file_text_close");
    KZRValue text;
    text = Text().c_str();
    for (auto _ : state) {
        KZRValue slot, atEnd, line, none;
        Call(open, text, slot);
        int lines = 0;
        // The end test runs before every read and once more at the end: 100,001 eof calls and
        // 100,000 reads per pass, so a line costs about two calls through the table.
        for (Call(eof, slot, atEnd); atEnd.val == 0; Call(eof, slot, atEnd)) {
            Call(readln, slot, line);
            benchmark::DoNotOptimize(line);
            ++lines;
        }
        Call(close, slot, none);
        // The text ends with a line break, so this also catches an extra empty line being read
        // after the last one.
        if (lines != kLines)
            state.SkipWithError("wrong line count");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * (int64_t)Text().size());
    FINALIZE_Function_File();
    FINALIZE_Code_Function();
}

void BM_StdGetline(benchmark::State& state)
{
    for (auto _ : state) {
        // The stream copies the whole text, and this copy is timed in every iteration.
        std::istringstream in(Text());
        std::string line;
        int lines = 0;
        // getline splits at '\n' only, so each line keeps its '\r'.
        while (std::getline(in, line)) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
        if (lines != kLines)
            state.SkipWithError("wrong line count");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * (int64_t)Text().size());
}

} // namespace

BENCHMARK(BM_FileTextReadln)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdGetline)->Unit(benchmark::kMillisecond);
