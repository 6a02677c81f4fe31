// The mouse pass over 10,000 instances of an object with mouse events (left button, the
// no-button event, enter and leave), each 16 x 16 in a 2000 x 2000 room, with the pointer moving
// across the room so that instances are entered and left every frame. The ns_per_object counter
// gives the time per instance per frame.
#include "../tests/support/TestSprites.h"
#include "assets/Sprite.h"
#include "core/Code.h"
#include "core/CodeTables.h"
#include "gameloop/Event.h"
#include "gameloop/InputEvents.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "platform/IO.h"
#include "rooms/Room.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int INSTANCES = 10000;
constexpr float ROOM_SIZE = 2000.0f;

int64_t s_events = 0;
void qsl_Object_obj_Button_Mouse(CInstance*, CInstance*) { ++s_events; }

SCodeBinding s_code[] = {{"qsl_Object_obj_Button_Mouse", qsl_Object_obj_Button_Mouse}};
SLLVMVars s_binding = {nullptr, 0, 0, 0, 1, nullptr, nullptr, s_code, nullptr};

void MakeWorld()
{
    g_pLLVMVars = &s_binding;
    g_fKZC = true;
    Sprite_Init();
    Object_Init();
    int obj = Object_Add();
    Object_Data(obj)->m_spriteindex = TestSprite_Box(16, 16);
    for (int sub : {0, 3, 10, 11}) {
        CEvent* ev = Object_Data(obj)->KZCreateEvent(EVENT_MOUSE, sub);
        ev->m_pCode = new CCode(0, false);
        ev->m_defined = true;
    }
    Create_Object_Lists();
}

void BM_MousePass(benchmark::State& state)
{
    MakeWorld();
    CRoom room;
    room.m_width = room.m_height = (int)ROOM_SIZE;
    Run_Room = &room;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(0.0f, ROOM_SIZE);
    for (int i = 0; i < INSTANCES; ++i)
        room.AddInstance(place(rng), place(rng), 0);
    s_events = 0;
    int frame = 0;
    for (auto _ : state) {
        // The pointer sweeps the room's diagonal.
        g_MousePosX[0] = g_MousePosY[0] = (frame++ * 7) % (int)ROOM_SIZE;
        HandleMouse();
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        INSTANCES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["events_per_frame"] = benchmark::Counter((double)s_events / (double)state.iterations());
    Run_Room = nullptr;
    room.ClearInstances();
    FINALIZE_Object_Lists();
    Object_Init();
    Sprite_Init();
}
BENCHMARK(BM_MousePass)->Unit(benchmark::kMillisecond);

} // namespace
