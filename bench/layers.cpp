// Instances coming and going in a room with layers: 10,000 instances of 100 depths created and
// destroyed per step, in a legacy room (no layers) and a new-format room, where every instance
// is put on a dynamic layer of its depth (made with its first instance, dropped with its last).
// The per_instance counter gives the time per instance.
#include "core/GameFlags.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int INSTANCES = 10000;
constexpr int PER_DEPTH = 100;

// range(0): 1 for the new format.
void BM_CreateAndDestroyAtDepths(benchmark::State& state)
{
    g_isTolvar = state.range(0) != 0;
    Object_Init();
    const int obj = Object_Add();
    CRoom room;
    Run_Room = &room;
    CLayerManager::Init();
    for (auto _ : state) {
        for (int i = 0; i < INSTANCES; ++i)
            room.AddInstance((float)i, 0, i / PER_DEPTH, obj);
        for (CInstance* inst = room.m_Active.m_pFirst; inst; inst = inst->i_next)
            inst->i_marked = true;
        room.RemoveMarked();
    }
    if (room.m_Layers.m_Count != 0 || room.m_Active.m_Count != 0)
        state.SkipWithError("instances or dynamic layers were left");
    state.counters["per_instance"] = benchmark::Counter((double)state.iterations() * INSTANCES,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Run_Room = nullptr;
    room.Clear();
    Object_Init();
    g_isTolvar = false;
}
BENCHMARK(BM_CreateAndDestroyAtDepths)->ArgName("new_format")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
