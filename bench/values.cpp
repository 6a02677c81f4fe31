// Value copy and release, string concatenation and array element writes.
#include "core/KZRValue.h"
#include "core/RValue.h"
#include "core/ValueArray.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CopyReleaseNumber(benchmark::State& state)
{
    RValue src, dst;
    RV_SetReal(&src, 1.5);
    for (auto _ : state) {
        COPY_RValue(&dst, &src);
        benchmark::DoNotOptimize(dst);
        FREE_RValue(&dst);
    }
}
BENCHMARK(BM_CopyReleaseNumber);

void BM_CopyReleaseString(benchmark::State& state)
{
    RValue src, dst;
    RV_Clear(&src);
    KZCreateString(&src, "a shared text");
    for (auto _ : state) {
        COPY_RValue(&dst, &src);
        benchmark::DoNotOptimize(dst);
        FREE_RValue(&dst);
    }
    FREE_RValue(&src);
}
BENCHMARK(BM_CopyReleaseString);

void BM_AssignKZRValue(benchmark::State& state)
{
    KZRValue a, b(2.0), s;
    s = "text";
    for (auto _ : state) {
        a = b;
        a = s;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AssignKZRValue);

void BM_AddNumbers(benchmark::State& state)
{
    KZRValue a(0.0), one(1.0);
    for (auto _ : state) {
        a += one;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(BM_AddNumbers);

// "ab" + "cd" into a new value, as compiled code builds short texts.
void BM_ConcatenateShort(benchmark::State& state)
{
    KZRValue a, b;
    a = "ab";
    b = "cd";
    for (auto _ : state) {
        KZRValue r = a + b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ConcatenateShort);

// Appending to a growing string: each step copies the whole text.
void BM_ConcatenateGrowing(benchmark::State& state)
{
    KZRValue piece;
    piece = "0123456789";
    for (auto _ : state) {
        KZRValue s;
        s = "";
        for (int i = 0; i < state.range(0); ++i)
            s += piece;
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConcatenateGrowing)->Arg(100)->Arg(1000);

void BM_StrBuilder(benchmark::State& state)
{
    KZRValue n(12.5);
    for (auto _ : state) {
        KZStrBuilder b;
        b << "x=" << 42 << " y=" << n;
        benchmark::DoNotOptimize(b.m_pText);
    }
}
BENCHMARK(BM_StrBuilder);

// Writes into existing cells through the owner.
void BM_ArrayWriteInPlace(benchmark::State& state)
{
    RValue arr, v;
    RV_Clear(&arr);
    RV_SetReal(&v, 0);
    const int n = (int)state.range(0);
    SET_RValue(&arr, &v, n - 1);
    int i = 0;
    for (auto _ : state) {
        v.val = i;
        SET_RValue(&arr, &v, i);
        if (++i == n)
            i = 0;
    }
    FREE_RValue(&arr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ArrayWriteInPlace)->Arg(1000);

// Fills a fresh array from index 0 upwards (each write grows the row by one cell).
void BM_ArrayAppend(benchmark::State& state)
{
    RValue v;
    RV_SetReal(&v, 1);
    for (auto _ : state) {
        RValue arr;
        RV_Clear(&arr);
        for (int i = 0; i < state.range(0); ++i)
            SET_RValue(&arr, &v, i);
        FREE_RValue(&arr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArrayAppend)->Arg(1000);

// A write through a value that shares the array: the first write copies it.
void BM_ArrayCopyOnWrite(benchmark::State& state)
{
    RValue owner, v;
    RV_Clear(&owner);
    RV_SetReal(&v, 1);
    SET_RValue(&owner, &v, (int)state.range(0) - 1);
    for (auto _ : state) {
        RValue other;
        RV_Clear(&other);
        SET_RValue(&other, &owner, ARRAY_INDEX_NONE);
        SET_RValue(&other, &v, 0);
        FREE_RValue(&other);
    }
    FREE_RValue(&owner);
}
BENCHMARK(BM_ArrayCopyOnWrite)->Arg(1000);

} // namespace
