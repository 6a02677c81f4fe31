// matrix_multiply of two 16-element arrays through the function table (the bridge's call, the
// argument checks, reading 32 values, the product and a new result array), against
// kzMatrix::Multiply of the same two matrices alone.
#include "core/Functions.h"
#include "core/GameFlags.h"
#include "core/KZRValue.h"
#include "core/Matrix.h"
#include "core/ValueArray.h"
#include "gameloop/QSLFunctions.h"

#include <benchmark/benchmark.h>

namespace {

KZRValue Matrix(float offset)
{
    KZRValue a;
    for (int i = 0; i < 16; ++i) {
        KZRValue n((double)(i + offset));
        SET_RValue(&a, &n, i);
    }
    return a;
}

void BM_MatrixMultiplyBuiltin(benchmark::State& state)
{
    FINALIZE_Code_Function();
    g_isTolvar = true;
    Init3DFunctions();
    int index = -1;
    Code_Function_Find("matrix_multiply", &index);
    KZRValue a = Matrix(1), b = Matrix(2);
    KZRValue* args[2] = {&a, &b};
    for (auto _ : state) {
        KZRValue result;
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, 2, index, args);
        benchmark::DoNotOptimize(result.pRefArray);
    }
    FINALIZE_Code_Function();
    g_isTolvar = false;
    state.SetItemsProcessed(state.iterations());
}

void BM_MatrixMultiplyAlone(benchmark::State& state)
{
    kzMatrix a, b, out;
    for (int i = 0; i < 16; ++i) {
        a.m[i] = (float)(i + 1);
        b.m[i] = (float)(i + 2);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        kzMatrix::Multiply(out, a, b);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_MatrixMultiplyBuiltin);
BENCHMARK(BM_MatrixMultiplyAlone);
