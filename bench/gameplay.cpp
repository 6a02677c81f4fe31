// The point and place queries of the game functions among many instances: position_meeting
// (a point against all instances) and place_free (the caller's box at a place against the
// solid ones), with fast collision off (arg 1 = 0: every instance is tested) and on (arg 1 = 1:
// the collision tree is searched), next to the plain loop over every instance's box that the
// queries must beat. Arg 0 is the instance count; the room grows with it so that the density
// (and so the share of hits) stays the same. items_per_second is calls per second.
#include "gameloop/CollisionTree.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "gameloop/Run.h"
#include "gameplay/GameFunctionsInstance.h"
#include "gameplay/GameFunctionsMove.h"
#include "rooms/Room.h"

#include "../tests/support/TestSprites.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// Room area per instance: a 16x16 box in a 48x48 cell.
constexpr float AREA_PER_INSTANCE = 48.0f * 48.0f;
constexpr int QUERY_POINTS = 4096;

struct SWorld {
    CRoom room;
    CInstance* mover = nullptr;
    std::vector<std::pair<float, float>> points;

    SWorld(int count, bool fast)
    {
        option_use_fast_collision = fast;
        Sprite_Init();
        const int sprite = TestSprite_Box(16, 16);
        Object_Init();
        const int obj = Object_Add();
        Object_Data(obj)->m_spriteindex = sprite;
        Object_Data(obj)->m_flags |= OBJECT_FLAG_SOLID;
        const float side = std::sqrt(AREA_PER_INSTANCE * (float)count);
        room.m_width = room.m_height = (int)side;
        Run_Room = &room;
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> place(0.0f, side);
        for (int i = 0; i < count; ++i)
            room.AddInstance(place(rng), place(rng), obj);
        mover = room.AddInstance(0.0f, 0.0f, obj);
        mover->i_solid = false;
        for (int i = 0; i < QUERY_POINTS; ++i)
            points.emplace_back(place(rng), place(rng));
        UpdateTree();
        for (CInstance* inst = room.m_Active.m_pFirst; inst; inst = inst->i_next)
            if (inst->i_bboxdirty)
                inst->Compute_BoundingBox(true);
    }
    ~SWorld()
    {
        Run_Room = nullptr;
        room.ClearInstances();
        delete g_tree;
        g_tree = nullptr;
        Object_Init();
        Sprite_Init();
        option_use_fast_collision = false;
    }
};

// Runs query (true for a hit) at the world's points in turn, one call per iteration.
template <class Q>
void RunQueries(benchmark::State& state, const SWorld& w, Q query)
{
    int64_t hits = 0;
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = w.points[i++ % QUERY_POINTS];
        hits += query(p.first, p.second) ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = benchmark::Counter((double)hits / (double)state.iterations());
}

void BM_PositionMeeting(benchmark::State& state)
{
    SWorld w((int)state.range(0), state.range(1) != 0);
    RunQueries(state, w, [&](float x, float y) { return KZQSL_position_meeting(w.mover, nullptr, x, y, -3) != 0; });
}
BENCHMARK(BM_PositionMeeting)->ArgsProduct({{2000, 10000}, {0, 1}});

void BM_PlaceFree(benchmark::State& state)
{
    SWorld w((int)state.range(0), state.range(1) != 0);
    RunQueries(state, w, [&](float x, float y) { return !KZQSL_place_free(w.mover, x, y); });
}
BENCHMARK(BM_PlaceFree)->ArgsProduct({{2000, 10000}, {0, 1}});

// The comparison: every instance's box tested against the point, no precise test.
void BM_PlainLoopPoint(benchmark::State& state)
{
    SWorld w((int)state.range(0), false);
    RunQueries(state, w, [&](float px, float py) {
        const int32_t x = (int32_t)px, y = (int32_t)py;
        for (CInstance* inst = w.room.m_Active.m_pFirst; inst; inst = inst->i_next) {
            const tagKZRECT& b = inst->i_bbox;
            if (inst != w.mover && b.left <= x && x <= b.right && b.top <= y && y <= b.bottom)
                return true;
        }
        return false;
    });
}
BENCHMARK(BM_PlainLoopPoint)->Arg(2000)->Arg(10000);

// The comparison: the caller's box at the place tested against every solid instance's box.
void BM_PlainLoopBox(benchmark::State& state)
{
    SWorld w((int)state.range(0), false);
    RunQueries(state, w, [&](float px, float py) {
        const int32_t l = (int32_t)px, t = (int32_t)py, r = l + 15, bottom = t + 15;
        for (CInstance* inst = w.room.m_Active.m_pFirst; inst; inst = inst->i_next) {
            const tagKZRECT& b = inst->i_bbox;
            if (inst != w.mover && inst->i_solid && b.left <= r && l <= b.right && b.top <= bottom && t <= b.bottom)
                return true;
        }
        return false;
    });
}
BENCHMARK(BM_PlainLoopBox)->Arg(2000)->Arg(10000);

} // namespace
