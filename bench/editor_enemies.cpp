// The sample enemies' draw events on the enemy gallery: 100 instances of one enemy, spread over
// the room and over its frames, drawn by their compiled draw event, against the very same calls
// made straight to KZQSL_draw_sprite_ext in the same run; the difference is the draw-statement
// machine's own cost. Each is timed with every OpenGL call a no-op (the engine's CPU cost) and on
// the headless context's OpenGL, per draw statement.
#include "BenchEditor.h"
#include "EnemyDraw.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "drawing/functions/SpriteTextFunctions.h"
#include "gameloop/Command.h"
#include "render/Graphics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kInstances = 100;

// One recorded call of the drawing entry.
struct SDrawCall {
    CInstance* self;
    int sprite, subimg;
    float x, y, xscale, yscale, angle;
    int colour;
    float alpha;
};
std::vector<SDrawCall> s_recorded;

void Record(CInstance* self, int sprite, int subimg, float x, float y, float xscale, float yscale, float angle,
            int colour, float alpha)
{
    s_recorded.push_back({self, sprite, subimg, x, y, xscale, yscale, angle, colour, alpha});
}

// 100 instances of the object over the room, their frames running through the enemy's cases.
std::vector<CInstance*> PlaceEnemies(int object, int cases)
{
    std::vector<CInstance*> out;
    for (int i = 0; i < kInstances; ++i) {
        CInstance* inst = Command_Create_Depth(object, 80.0f + 90 * (i % 10), 80.0f + 65 * (i / 10), 0);
        QSL_Self(inst, slot_frame) = KZRValue((double)(i % cases));
        QSL_Self(inst, slot_subImage) = KZRValue(1.32);
        out.push_back(inst);
    }
    return out;
}

// The calls the instances' draw event makes, recorded once.
std::vector<SDrawCall> RecordCalls(const std::vector<CInstance*>& instances, void (*event)(CInstance*, CInstance*))
{
    s_recorded.clear();
    const PFN_EnemyDrawSprite real = g_pEnemyDrawSprite;
    g_pEnemyDrawSprite = Record;
    for (CInstance* inst : instances)
        event(inst, inst);
    g_pEnemyDrawSprite = real;
    return s_recorded;
}

// state.range(0): 0 with OpenGL calls made no-ops (timed by the CPU), 1 on the headless context's
// OpenGL (which works on threads of its own: timed by the clock); with direct, the recorded calls
// straight to the drawing entry instead of the draw events.
void EnemyDraws(benchmark::State& state, int object, int cases, void (*event)(CInstance*, CInstance*), bool direct)
{
    if (!BenchEditor_Start(state, true, EDITOR_GALLERY_FILE))
        return;
    BenchEditor_Frame(true);
    const std::vector<CInstance*> instances = PlaceEnemies(object, cases);
    const std::vector<SDrawCall> calls = RecordCalls(instances, event);
    BenchEditor_Frame(true);
    BenchGL_RunFrames(state, state.range(0) != 0, [&] {
        if (direct) {
            for (const SDrawCall& c : calls)
                KZQSL_draw_sprite_ext(c.self, c.sprite, c.subimg, c.x, c.y, c.xscale, c.yscale, c.angle, c.colour,
                                      c.alpha);
        } else {
            for (CInstance* inst : instances)
                event(inst, inst);
        }
        Graphics::Flush();
    });
    state.counters["statements"] = (double)calls.size();
    state.counters["per_statement"] = benchmark::Counter((double)state.iterations() * (double)calls.size(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    BenchEditor_End();
}

void BM_CrushDrawEvents(benchmark::State& state) { EnemyDraws(state, Asset::obj_Crush, 8, qsl_Object_obj_Crush_Draw_0, false); }
void BM_CrushDirectCalls(benchmark::State& state) { EnemyDraws(state, Asset::obj_Crush, 8, qsl_Object_obj_Crush_Draw_0, true); }
BENCHMARK(BM_CrushDrawEvents)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrushDrawEvents)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CrushDirectCalls)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrushDirectCalls)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Crush1DrawEvents(benchmark::State& state) { EnemyDraws(state, Asset::obj_Crush_1, 8, qsl_Object_obj_Crush_1_Draw_0, false); }
void BM_Crush1DirectCalls(benchmark::State& state) { EnemyDraws(state, Asset::obj_Crush_1, 8, qsl_Object_obj_Crush_1_Draw_0, true); }
BENCHMARK(BM_Crush1DrawEvents)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crush1DrawEvents)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Crush1DirectCalls)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crush1DirectCalls)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
