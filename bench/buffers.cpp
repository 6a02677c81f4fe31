// Byte buffers on their hot paths: per-byte writes through the fast kind against the typed
// write of a standard buffer, aligned s32 writes, and a block copy with and without wrap.
#include "containers/Buffer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBytes = 65536;

// Writes count values of one type from the start of the buffer, each pass.
template <class TBuffer>
void WriteAll(benchmark::State& state, TBuffer& b, eBuffer_Type type, double value, int count)
{
    RValue v;
    RV_SetReal(&v, value);
    for (auto _ : state) {
        b.Seek(0, 0);
        for (int i = 0; i < count; ++i)
            b.Write(type, &v);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_WriteU8_Standard(benchmark::State& state)
{
    Buffer_Standard b(kBytes, eBuffer_Format_Fixed, 1);
    WriteAll(state, b, eBuffer_U8, 7, kBytes);
}

void BM_WriteU8_Fast(benchmark::State& state)
{
    Buffer_Fast b(kBytes, eBuffer_Format_Fast, 1);
    WriteAll(state, b, eBuffer_U8, 7, kBytes);
}

void BM_WriteS32_Aligned(benchmark::State& state)
{
    Buffer_Standard b(kBytes, eBuffer_Format_Fixed, 4);
    WriteAll(state, b, eBuffer_S32, 123456, kBytes / 4);
}

void BM_Copy(benchmark::State& state)
{
    const bool wrap = state.range(0) != 0;
    Buffer_Standard source(kBytes, wrap ? eBuffer_Format_Wrap : eBuffer_Format_Fixed, 1);
    Buffer_Standard target(kBytes, wrap ? eBuffer_Format_Wrap : eBuffer_Format_Fixed, 1);
    for (auto _ : state)
        source.Copy(wrap ? kBytes / 2 : 0, kBytes, &target, wrap ? kBytes / 3 : 0);
    state.SetBytesProcessed(state.iterations() * kBytes);
}

} // namespace

BENCHMARK(BM_WriteU8_Standard);
BENCHMARK(BM_WriteU8_Fast);
BENCHMARK(BM_WriteS32_Aligned);
BENCHMARK(BM_Copy)->Arg(0)->Arg(1);
