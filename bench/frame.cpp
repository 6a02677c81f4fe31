// The frame loop without pacing: whole frames (every pass of the step, the deferred lists,
// the pending room code) over a room of 1,000 or 10,000 instances whose object has a step
// event and an alarm event. The fps counter is frames per second.
#include "core/Code.h"
#include "core/CodeTables.h"
#include "core/Timing.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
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

// range(0): the number of instances.
void BM_Frame(benchmark::State& state)
{
    Timing_Init();
    g_pLLVMVars = &s_binding;
    g_fKZC = true;
    Object_Init();
    int obj = Object_Add();
    AddHandler(obj, EVENT_STEP, EVENT_STEP_NORMAL);
    AddHandler(obj, EVENT_ALARM, 0);
    Create_Object_Lists();
    auto* room = new CRoom();
    Run_Room = room;
    for (int64_t i = 0; i < state.range(0); ++i)
        room->AddInstance((float)(i % 640), (float)(i / 640), obj);
    g_bRoomSpeedSync = false;
    Run_Running = true;
    New_Room = -1;
    MainLoop_Init();

    for (auto _ : state)
        MainLoop_Process();
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);

    Run_Running = false;
    Run_Room = nullptr;
    delete room;
    FINALIZE_Object_Lists();
    Object_Init();
    g_pLLVMVars = nullptr;
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
