// Small-block allocation: the memory manager against malloc/free and new/delete on the same work.
// Single: one block allocated and freed at a time. Batch: 1000 blocks allocated, then freed in
// allocation order. Sizes are bytes per block.
#include "core/MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

struct Manager {
    static void* Get(size_t n) { return MemoryManager::Alloc(n, __FILE__, __LINE__, false); }
    static void Put(void* p) { MemoryManager::Free(p); }
};

struct Malloc {
    static void* Get(size_t n) { return malloc(n); }
    static void Put(void* p) { free(p); }
};

struct New {
    static void* Get(size_t n) { return new char[n]; }
    static void Put(void* p) { delete[] static_cast<char*>(p); }
};

template <class A>
void Single(benchmark::State& state)
{
    const size_t n = (size_t)state.range(0);
    for (auto _ : state) {
        void* p = A::Get(n);
        benchmark::DoNotOptimize(p);
        static_cast<char*>(p)[0] = 1;
        A::Put(p);
    }
    state.SetItemsProcessed(state.iterations());
}

template <class A>
void Batch(benchmark::State& state)
{
    const size_t n = (size_t)state.range(0);
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (void*& p : blocks) {
            p = A::Get(n);
            benchmark::DoNotOptimize(p);
            static_cast<char*>(p)[0] = 1;
        }
        for (void* p : blocks)
            A::Put(p);
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)blocks.size());
}

} // namespace

BENCHMARK(Single<Manager>)->Arg(16)->Arg(64)->Arg(200);
BENCHMARK(Single<Malloc>)->Arg(16)->Arg(64)->Arg(200);
BENCHMARK(Single<New>)->Arg(16)->Arg(64)->Arg(200);
BENCHMARK(Batch<Manager>)->Arg(16)->Arg(64)->Arg(200);
BENCHMARK(Batch<Malloc>)->Arg(16)->Arg(64)->Arg(200);
BENCHMARK(Batch<New>)->Arg(16)->Arg(64)->Arg(200);
