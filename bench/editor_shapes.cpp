// The shape editor with a full canvas: 33 placed shapes, each with its list entry and all
// animating, over the idle room. The shapes' compiled Step event alone; their compiled Draw
// event alone (two sprites each, then the batch's flush) with every OpenGL call a no-op, which
// leaves the engine's own cost per sprite; and whole frames of the room with 0 and with 33
// shapes, without graphics and drawn on the headless context: the difference of the two frames
// is the shapes' share (66 sprites a drawn frame).
#include "BenchEditor.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "gameloop/Command.h"
#include "render/Graphics.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kFullCanvas = 33;

// Places n shapes and their entries as the canvas controller does, spread over the canvas and
// cycling through the palette's pairs; every shape animates.
std::vector<CInstance*> PlaceShapes(int n)
{
    static const int fills[] = {Asset::spr_circle, Asset::spr_drop,    Asset::spr_square,
                                Asset::spr_wing,   Asset::spr_eye,     Asset::spr_hexagon,
                                Asset::spr_spike,  Asset::spr_star,    Asset::spr_crescent};
    std::vector<CInstance*> shapes;
    for (int i = 0; i < n; ++i) {
        const int fill = fills[i % std::size(fills)];
        CInstance* shape = Command_Create_Depth(Asset::obj_Canvas_Object, 220.0f + 18 * i, 300.0f + 20 * (i % 5), -i);
        CInstance* entry = Command_Create_Depth(Asset::obj_List_Object, 0, 0, 0);
        QSL_Self(shape, slot_spriteIndex) = KZRValue((double)fill);
        QSL_Self(shape, slot_outlineIndex) = KZRValue((double)fill + 1);
        QSL_Self(shape, slot_id_number) = KZRValue((double)i + 1);
        QSL_Self(shape, slot_animate) = KZRValue(1.0);
        QSL_Self(shape, slot_list_id) = KZRValue((double)entry->i_id);
        QSL_Self(entry, slot_spriteIndex) = KZRValue((double)fill);
        QSL_Self(entry, slot_outlineIndex) = KZRValue((double)fill + 1);
        QSL_Self(entry, slot_object) = KZRValue((double)shape->i_id);
        shapes.push_back(shape);
    }
    return shapes;
}

// The Step event of 33 shapes, called directly: the shapes' own logic per step.
void BM_ShapeStep(benchmark::State& state)
{
    if (!BenchEditor_Start(state, false))
        return;
    BenchEditor_Frame(false);
    const std::vector<CInstance*> shapes = PlaceShapes(kFullCanvas);
    BenchEditor_Frame(false);
    for (auto _ : state)
        for (CInstance* shape : shapes)
            qsl_Object_obj_Canvas_Object_Step_0(shape, shape);
    state.counters["per_shape"] = benchmark::Counter((double)state.iterations() * kFullCanvas,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    BenchEditor_End();
}
BENCHMARK(BM_ShapeStep)->Unit(benchmark::kMicrosecond);

// Whole frames of the room with state.range(0) shapes; with drawn, on the headless context.
void ShapeFrames(benchmark::State& state, bool drawn)
{
    if (!BenchEditor_Start(state, drawn))
        return;
    BenchEditor_Frame(drawn);
    PlaceShapes((int)state.range(0));
    BenchEditor_Frame(drawn);
    for (auto _ : state)
        BenchEditor_Frame(drawn);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    BenchEditor_End();
}

void BM_ShapeFrame(benchmark::State& state) { ShapeFrames(state, false); }
BENCHMARK(BM_ShapeFrame)->Arg(0)->Arg(kFullCanvas)->Unit(benchmark::kMicrosecond);

// NOTE: once the display is open, every later frame draws; the undrawn frames come first.

// The Draw event of 33 unselected shapes, called directly on the headless context with OpenGL
// calls made no-ops, then the flush: the engine's cost of a shape's two sprites.
void BM_ShapeDraw(benchmark::State& state)
{
    if (!BenchEditor_Start(state, true))
        return;
    BenchEditor_Frame(true);
    const std::vector<CInstance*> shapes = PlaceShapes(kFullCanvas);
    BenchEditor_Frame(true);
    BenchGL_RunFrames(state, false, [&] {
        for (CInstance* shape : shapes)
            qsl_Object_obj_Canvas_Object_Draw_0(shape, shape);
        Graphics::Flush();
    });
    state.counters["per_sprite"] = benchmark::Counter((double)state.iterations() * kFullCanvas * 2,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    BenchEditor_End();
}
BENCHMARK(BM_ShapeDraw)->Unit(benchmark::kMicrosecond);

void BM_ShapeFrameDrawn(benchmark::State& state) { ShapeFrames(state, true); }
// OpenGL works on its own threads: the frame is timed by the clock.
BENCHMARK(BM_ShapeFrameDrawn)->Arg(0)->Arg(kFullCanvas)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
