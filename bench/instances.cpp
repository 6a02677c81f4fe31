// Instances at the scale of a busy room: a step event dispatched to 10,000 instances (the
// handler found on the object itself or two parents up; also to 1,000 and 100,000, the sizes of
// the frame benchmark), and 10,000 instances created and destroyed again. The per_instance
// counter gives the time per instance.
#include "core/Code.h"
#include "core/CodeTables.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int INSTANCES = 10000;

int64_t s_steps = 0;
void qsl_Object_obj_Bench_Step_0(CInstance* self, CInstance*)
{
    ++s_steps;
    benchmark::DoNotOptimize(self);
}

SCodeBinding s_code[] = {{"qsl_Object_obj_Bench_Step_0", qsl_Object_obj_Bench_Step_0}};
SLLVMVars s_binding = {nullptr, 0, 0, 0, 1, nullptr, nullptr, s_code, nullptr};

// Objects 0 <- 1 <- 2 (each the parent of the next); object 0 has the step handler.
void MakeObjects()
{
    g_pLLVMVars = &s_binding;
    g_fKZC = true;
    Object_Init();
    for (int i = 0; i < 3; ++i) {
        int index = Object_Add();
        Object_Data(index)->m_parentIndex = index - 1;
    }
    PatchParents();
    CEvent* ev = Object_Data(0)->KZCreateEvent(EVENT_STEP, EVENT_STEP_NORMAL);
    ev->m_pCode = new CCode(0, false);
    ev->m_defined = true;
}

void PerInstance(benchmark::State& state, int64_t instances = INSTANCES)
{
    state.counters["per_instance"] = benchmark::Counter((double)(state.iterations() * instances),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// range(0): the object of the instances (0 has the handler itself, 2 inherits it); range(1):
// the number of instances.
void BM_StepDispatch(benchmark::State& state)
{
    MakeObjects();
    CRoom room;
    Run_Room = &room;
    s_steps = 0;
    for (int64_t i = 0; i < state.range(1); ++i)
        room.AddInstance(0, 0, (int)state.range(0));
    for (auto _ : state)
        Perform_Event_All(EVENT_STEP, EVENT_STEP_NORMAL);
    PerInstance(state, state.range(1));
    if (s_steps < state.iterations() * state.range(1))
        state.SkipWithError("handlers did not run");
    Run_Room = nullptr;
    room.ClearInstances();
    Object_Init();
}
BENCHMARK(BM_StepDispatch)
    ->ArgNames({"object", "instances"})
    ->Args({0, INSTANCES})
    ->Args({2, INSTANCES})
    ->Args({0, 1000})
    ->Args({0, 100000});

void BM_CreateAndDestroy(benchmark::State& state)
{
    MakeObjects();
    CRoom room;
    Run_Room = &room;
    for (auto _ : state) {
        for (int i = 0; i < INSTANCES; ++i)
            room.AddInstance((float)i, 0, 2);
        for (CInstance* inst = room.m_Active.m_pFirst; inst; inst = inst->i_next)
            inst->i_marked = true;
        room.RemoveMarked();
    }
    PerInstance(state);
    Run_Room = nullptr;
    Object_Init();
}
BENCHMARK(BM_CreateAndDestroy)->Unit(benchmark::kMillisecond);

} // namespace
