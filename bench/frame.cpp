// The frame loop without pacing: whole frames (every pass of the step, the deferred lists,
// the pending room code) over a room of 1,000, 10,000 or 100,000 instances whose object has a
// step event and an alarm event (no alarm set), or no events at all. The rooms are new-format
// rooms, as the data builder makes them: every instance is on a layer (the dynamic layer of its
// depth), so the frame's layer drawing walks them as a game's does. The fps counter is frames
// per second; per_instance is the time of one frame divided by the number of instances.
#include "core/Code.h"
#include "core/CodeTables.h"
#include "core/GameFlags.h"
#include "core/Timing.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"

#include <benchmark/benchmark.h>

namespace {

void qsl_Object_obj_Bench_Step_0(CInstance* self, CInstance*)
{
    self->i_x += 1.0f;
    benchmark::DoNotOptimize(self);
}

SCodeBinding s_code[] = {{"qsl_Object_obj_Bench_Step_0", qsl_Object_obj_Bench_Step_0}};
SLLVMVars s_binding = {nullptr, 0, 0, 0, 1, nullptr, nullptr, s_code, nullptr};

void AddHandler(int obj, int type, int sub)
{
    CEvent* ev = Object_Data(obj)->KZCreateEvent(type, sub);
    ev->m_pCode = new CCode(0, false);
    ev->m_defined = true;
}

// range(0): the number of instances; range(1): 1 when the object has its step and alarm events.
void BM_Frame(benchmark::State& state)
{
    Timing_Init();
    g_pLLVMVars = &s_binding;
    g_fKZC = true;
    Object_Init();
    int obj = Object_Add();
    if (state.range(1)) {
        AddHandler(obj, EVENT_STEP, EVENT_STEP_NORMAL);
        AddHandler(obj, EVENT_ALARM, 0);
    }
    Create_Object_Lists();
    g_isTolvar = true;
    auto* room = new CRoom();
    Run_Room = room;
    CLayerManager::Init();
    for (int64_t i = 0; i < state.range(0); ++i)
        room->AddInstance((float)(i % 640), (float)(i / 640), obj);
    g_bRoomSpeedSync = false;
    Run_Running = true;
    New_Room = -1;
    MainLoop_Init();

    for (auto _ : state)
        MainLoop_Process();
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    state.counters["per_instance"] = benchmark::Counter(
        (double)state.range(0), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);

    Run_Running = false;
    if (room->m_Layers.m_Count != 1 || room->m_Layers.m_pFirst->m_elements.m_Count != state.range(0))
        state.SkipWithError("the instances are not on their layer");
    Run_Room = nullptr;
    delete room;
    g_isTolvar = false;
    FINALIZE_Object_Lists();
    Object_Init();
    g_pLLVMVars = nullptr;
}
BENCHMARK(BM_Frame)
    ->ArgNames({"instances", "events"})
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
