// Variable access of compiled code: an instance variable by slot (the placed cell of an
// instance of an object, or the hash-map lookup of one without), by id through the variable
// functions, a global, and a collection pass over many objects.
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"

#include <benchmark/benchmark.h>

namespace {

// An instance with 40 variables written, as an editor shape has, of object (-1: none).
CInstance* MakeInstance(int object = -1)
{
    auto* inst = new CInstance(0, 0, 100001, object, false);
    for (int slot = 0; slot < 40; ++slot)
        RV_SetReal(inst->InternalGetKZVarRef(slot), slot);
    return inst;
}

// range(0): 1 for an instance of an object whose layout places its variables (the second of
// that object, as every instance after the first), 0 for one without an object.
void BM_InstanceVarBySlot(benchmark::State& state)
{
    Object_Init();
    const int object = state.range(0) ? Object_Add() : -1;
    CInstance* first = MakeInstance(object);
    CInstance* inst = MakeInstance(object);
    int slot = 0;
    for (auto _ : state) {
        RValue* cell = inst->InternalGetKZVarRef(slot);
        benchmark::DoNotOptimize(cell->val);
        slot = (slot + 7) % 40;
    }
    delete inst;
    delete first;
    Object_Init();
}
BENCHMARK(BM_InstanceVarBySlot)->ArgNames({"object"})->Arg(1)->Arg(0);

void BM_InstanceVarById(benchmark::State& state)
{
    CInstance* inst = MakeInstance();
    RValue out;
    RV_Clear(&out);
    int slot = 0;
    for (auto _ : state) {
        Variable_GetValue_Direct(inst, 100000 + slot, ARRAY_INDEX_NONE, &out);
        benchmark::DoNotOptimize(out.val);
        slot = (slot + 7) % 40;
    }
    delete inst;
}
BENCHMARK(BM_InstanceVarById);

void BM_GlobalSet(benchmark::State& state)
{
    g_pGlobal = KZObjectBase::Alloc(64, KIND_UNSET, false);
    RValue v;
    RV_SetReal(&v, 1.0);
    for (auto _ : state) {
        Variable_Global_SetVar(100010, ARRAY_INDEX_NONE, &v);
        v.val += 1.0;
    }
    KZObjectBase::Free(g_pGlobal);
    g_pGlobal = nullptr;
}
BENCHMARK(BM_GlobalSet);

// One collection pass over a global holding a chain of n objects.
void BM_MarkAndSweep(benchmark::State& state)
{
    g_fJSGarbageCollection = true;
    g_pGlobal = KZObjectBase::Alloc(1, KIND_UNSET, false);
    KZObjectBase* tail = g_pGlobal;
    for (int64_t i = 0; i < state.range(0); ++i) {
        KZObjectBase* next = KZObjectBase::Alloc(1, KIND_UNSET, false);
        RValue* cell = tail->GetSlotCell(0);
        cell->pObj = next;
        cell->kind = KIND_OBJECT;
        tail = next;
    }
    for (auto _ : state)
        MarkAndSweep(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    g_fJSGarbageCollection = false;
}
BENCHMARK(BM_MarkAndSweep)->Arg(10000);

} // namespace
