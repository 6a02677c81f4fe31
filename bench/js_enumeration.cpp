// for-in over an object of range(0) properties through the compiled-code helpers (start, one
// step per name, end), against a plain walk of the same property list's buckets.
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "js/JavaScript.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A standard object of n enumerable properties "p0".."p<n-1>".
KZObjectBase* ObjectOf(int n)
{
    RValue v;
    RV_Clear(&v);
    KZObjectBase* obj = KZSetInstance(&v);
    JS_StandardObjectStart(obj);
    for (int i = 0; i < n; ++i)
        obj->Add(("p" + std::to_string(i)).c_str(), (double)i, ERV_Enumerable | ERV_Configurable | ERV_Writable);
    return obj;
}

void BM_ForIn(benchmark::State& state)
{
    g_fJSGarbageCollection = true;
    const int n = (int)state.range(0);
    RValue operand;
    operand.pObj = ObjectOf(n);
    operand.flags = 0;
    operand.kind = KIND_OBJECT;
    int64_t names = 0;
    for (auto _ : state) {
        RValue it, name;
        RV_Clear(&it);
        RV_Clear(&name);
        F_JSForInIterator(it, nullptr, nullptr, 1, &operand);
        for (;;) {
            F_JSForInIteratorGetNext(name, nullptr, nullptr, 1, &it);
            if ((name.kind & KIND_MASK) == KIND_UNDEFINED)
                break;
            ++names;
        }
        F_JSForInIteratorDelete(it, nullptr, nullptr, 1, &it);
    }
    if (names != (int64_t)n * state.iterations())
        state.SkipWithError("a name was missed");
    state.SetItemsProcessed(names);
    MarkAndSweep(nullptr);
    g_fJSGarbageCollection = false;
}
BENCHMARK(BM_ForIn)->Arg(1000)->Arg(10000);

// The same list walked bucket by bucket, each key's text read.
void BM_BucketWalk(benchmark::State& state)
{
    g_fJSGarbageCollection = true;
    const int n = (int)state.range(0);
    KZObjectBase* obj = ObjectOf(n);
    int64_t names = 0;
    for (auto _ : state) {
        for (RVariable* head : obj->m_pProperties->m_buckets)
            for (RVariable* e = head; e; e = e->m_pNext)
                if ((e->m_value.flags & ERV_Enumerable) && RV_Text(&e->m_key)[0] != '[')
                    ++names;
        benchmark::DoNotOptimize(names);
    }
    if (names != (int64_t)n * state.iterations())
        state.SkipWithError("a name was missed");
    state.SetItemsProcessed(names);
    MarkAndSweep(nullptr);
    g_fJSGarbageCollection = false;
}
BENCHMARK(BM_BucketWalk)->Arg(1000)->Arg(10000);

} // namespace
