// Collision events among 2,000 moving instances of one self-colliding object, one step per
// iteration (every instance moves, then the collision pass runs), with the broad phase off
// (arg 0: every instance against every other through the object-pair list) and on (arg 1: the
// movers search the collision tree). The events_per_step counter gives the collision events run
// per step.
#include "assets/Sprite.h"
#include "core/Code.h"
#include "core/CodeTables.h"
#include "gameloop/CollisionEvents.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int INSTANCES = 2000;
constexpr float ROOM_SIZE = 2000.0f;

int64_t s_events = 0;
void qsl_Object_obj_Ball_Collision_0(CInstance*, CInstance*) { ++s_events; }

SCodeBinding s_code[] = {{"qsl_Object_obj_Ball_Collision_0", qsl_Object_obj_Ball_Collision_0}};
SLLVMVars s_binding = {nullptr, 0, 0, 0, 1, nullptr, nullptr, s_code, nullptr};

// Object 0 draws a 16 x 16 sprite and collides with itself.
void MakeWorld()
{
    g_pLLVMVars = &s_binding;
    g_fKZC = true;
    Sprite_Init();
    int sprite = Sprite_AddEmpty();
    CSprite* s = Sprite_Data(sprite);
    s->m_numb = 1;
    s->m_width = s->m_height = 16;
    s->m_bbox = tagKZRECT{0, 0, 15, 15};
    Object_Init();
    int obj = Object_Add();
    Object_Data(obj)->m_spriteindex = sprite;
    CEvent* ev = Object_Data(obj)->KZCreateEvent(EVENT_COLLISION, obj);
    ev->m_pCode = new CCode(0, false);
    ev->m_defined = true;
    Create_Object_Lists();
}

void BM_CollisionStep(benchmark::State& state)
{
    option_use_fast_collision = state.range(0) != 0;
    MakeWorld();
    CRoom room;
    room.m_width = room.m_height = (int)ROOM_SIZE;
    Run_Room = &room;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(0.0f, ROOM_SIZE), velocity(-3.0f, 3.0f);
    std::vector<CInstance*> balls;
    for (int i = 0; i < INSTANCES; ++i) {
        CInstance* inst = room.AddInstance(place(rng), place(rng), 0);
        inst->SetHspeed(velocity(rng));
        inst->SetVspeed(velocity(rng));
        balls.push_back(inst);
    }
    s_events = 0;
    for (auto _ : state) {
        for (CInstance* b : balls) {
            b->i_xprevious = b->i_x;
            b->i_yprevious = b->i_y;
            float x = b->i_x + b->i_hspeed, y = b->i_y + b->i_vspeed;
            // Around the room's edges, so the density stays the same.
            x = x < 0.0f ? x + ROOM_SIZE : (x >= ROOM_SIZE ? x - ROOM_SIZE : x);
            y = y < 0.0f ? y + ROOM_SIZE : (y >= ROOM_SIZE ? y - ROOM_SIZE : y);
            b->SetPosition(x, y);
        }
        HandleCollision();
    }
    state.counters["events_per_step"] = benchmark::Counter((double)s_events / (double)state.iterations());
    Run_Room = nullptr;
    room.ClearInstances();
    delete g_tree;
    g_tree = nullptr;
    FINALIZE_Object_Lists();
    Object_Init();
    Sprite_Init();
    option_use_fast_collision = false;
}
BENCHMARK(BM_CollisionStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
