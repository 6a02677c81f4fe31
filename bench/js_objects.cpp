// The object layer's property reads and instance start-up: JS_GetProperty of an own property
// and of one three prototypes up, against a plain lookup of the same name in the object's
// property list; and 1,000 instances made in object mode (an accessor pair and its function
// objects per instance built-in variable) against plain mode.
#include "core/BuiltinVariables.h"
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "core/Variables.h"
#include "gameloop/BuiltinVariableLists.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "js/JavaScript.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int INSTANCES = 1000;

KZObjectBase* NewObject()
{
    RValue v;
    RV_Clear(&v);
    KZObjectBase* obj = KZSetInstance(&v);
    JS_StandardObjectStart(obj);
    return obj;
}

// An object whose property "target" is range(0) prototypes up (0: its own).
KZObjectBase* Chain(int depth)
{
    KZObjectBase* holder = NewObject();
    holder->Add("target", 1.0, 7);
    KZObjectBase* obj = holder;
    for (int i = 0; i < depth; ++i) {
        KZObjectBase* below = NewObject();
        below->Add("[[Prototype]]", obj, 0);
        obj = below;
    }
    return obj;
}

void BM_JS_GetProperty(benchmark::State& state)
{
    g_fJSGarbageCollection = true;
    KZObjectBase* obj = Chain((int)state.range(0));
    RValue out;
    RV_Clear(&out);
    double found = 0;
    for (auto _ : state) {
        JS_GetProperty(obj, &out, "target");
        found += out.val;
    }
    benchmark::DoNotOptimize(found);
    if (found != (double)state.iterations())
        state.SkipWithError("the property was not found");
    MarkAndSweep(nullptr);
    g_fJSGarbageCollection = false;
}
BENCHMARK(BM_JS_GetProperty)->Arg(0)->Arg(3);

// The same name found directly in a property list.
void BM_VariableListFind(benchmark::State& state)
{
    g_fJSGarbageCollection = true;
    KZObjectBase* obj = Chain(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(obj->m_pProperties->Find("target"));
    MarkAndSweep(nullptr);
    g_fJSGarbageCollection = false;
}
BENCHMARK(BM_VariableListFind);

// range(0): 1 object mode, 0 plain mode. The collector takes the pairs between batches.
void BM_CreateInstances(benchmark::State& state)
{
    g_fJSGarbageCollection = state.range(0) != 0;
    if (builtin_numb == 0)
        INITIALIZE_Variable_BuiltIn();
    Object_Init();
    Object_Add();
    int pairs = 0;
    for (int i = 0; i < builtin_numb; ++i)
        pairs += builtin_variables[i].name && !isGlobalBuiltinVar(builtin_variables[i].name);
    CInstance* made[INSTANCES];
    for (auto _ : state) {
        for (int i = 0; i < INSTANCES; ++i)
            made[i] = new CInstance(0, 0, 100000 + i, 0, false);
        state.PauseTiming();
        for (CInstance* inst : made)
            delete inst;
        MarkAndSweep(nullptr);
        state.ResumeTiming();
    }
    state.counters["per_instance"] = benchmark::Counter((double)state.iterations() * INSTANCES,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["accessor_pairs"] = g_fJSGarbageCollection ? pairs : 0;
    Object_Init();
    g_fJSGarbageCollection = false;
}
BENCHMARK(BM_CreateInstances)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
