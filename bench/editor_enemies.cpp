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

#include <string>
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

// With direct, the recorded calls straight to the drawing entry instead of the draw events; with
// withGL on the headless context's OpenGL (which works on threads of its own, so the benchmark
// is timed by the clock), else with OpenGL calls made no-ops (timed by the CPU).
void EnemyDraws(benchmark::State& state, int object, int cases, void (*event)(CInstance*, CInstance*), bool direct,
                bool withGL)
{
    if (!BenchEditor_Start(state, true, EDITOR_GALLERY_FILE))
        return;
    BenchEditor_Frame(true);
    const std::vector<CInstance*> instances = PlaceEnemies(object, cases);
    const std::vector<SDrawCall> calls = RecordCalls(instances, event);
    BenchEditor_Frame(true);
    BenchGL_RunFrames(state, withGL, [&] {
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

// The enemies measured: name, object, cases, draw event.
struct SEnemyBench {
    const char* name;
    int object;
    int cases;
    void (*event)(CInstance*, CInstance*);
};
const SEnemyBench kEnemies[] = {
    {"Crush", Asset::obj_Crush, 8, qsl_Object_obj_Crush_Draw_0},
    {"Crush1", Asset::obj_Crush_1, 8, qsl_Object_obj_Crush_1_Draw_0},
    {"SeaDaddy", Asset::obj_SeaDaddy, 1, qsl_Object_obj_SeaDaddy_Draw_0},
};

// BM_<enemy>DrawEvents and BM_<enemy>DirectCalls, each without and with OpenGL.
const bool s_registered = [] {
    for (const SEnemyBench& e : kEnemies)
        for (bool direct : {false, true})
            for (bool withGL : {false, true}) {
                const std::string name = std::string("BM_") + e.name + (direct ? "DirectCalls" : "DrawEvents") +
                                         (withGL ? "/gl" : "/nogl");
                auto* b = benchmark::RegisterBenchmark(name.c_str(), [e, direct, withGL](benchmark::State& state) {
                    EnemyDraws(state, e.object, e.cases, e.event, direct, withGL);
                });
                b->Unit(benchmark::kMicrosecond);
                if (withGL)
                    b->UseRealTime();
            }
    return true;
}();

} // namespace
