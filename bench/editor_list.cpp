// The shape editor with a full canvas: 33 shapes and their object-list entries, one of them
// selected (so its handles exist and follow it). Timed: the step events of the room alone, and
// whole frames without graphics (steps and draw events). The figure per object and frame is the
// time over the 33 shapes.
#include "BenchEditor.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "gameloop/StepEvents.h"
#include "gameplay/GameFunctionsInstance.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int SHAPES = 33;

// instance_create_depth of the object at (x, y); its id.
int Create(double x, double y, double depth, int object)
{
    RValue args[4];
    args[0] = KZRValue(x);
    args[1] = KZRValue(y);
    args[2] = KZRValue(depth);
    args[3] = KZRValue((double)object);
    KZRValue result;
    F_InstanceCreateDepth(result, nullptr, nullptr, 4, args);
    return (int)QSL_Real(result);
}

// A shape and its entry, made and linked as the canvas controller makes them.
int Place(int n)
{
    const int shape = Create(220 + (n % 11) * 55, 200 + (n / 11) * 150, -n, Asset::obj_Canvas_Object);
    QSL_Set(shape, slot_color, KZRValue((double)QSL_WHITE));
    QSL_Set(shape, slot_spriteIndex, KZRValue((double)Asset::spr_circle));
    QSL_Set(shape, slot_outlineIndex, KZRValue((double)Asset::spr_circle_outline));
    QSL_Set(shape, slot_id_number, KZRValue((double)(n + 1)));
    const int entry = Create(0, 0, 0, Asset::obj_List_Object);
    QSL_Set(entry, slot_spriteIndex, KZRValue((double)Asset::spr_circle));
    QSL_Set(entry, slot_outlineIndex, KZRValue((double)Asset::spr_circle_outline));
    QSL_Set(entry, slot_object, KZRValue((double)shape));
    QSL_Set(shape, slot_list_id, KZRValue((double)entry));
    return entry;
}

// Runs the editor with the full canvas; steps only (the step events of every instance) or
// whole frames.
void FullCanvas(benchmark::State& state, bool wholeFrames)
{
    if (!BenchEditor_Start(state, false))
        return;
    MainLoop_Process();
    std::vector<int> entries;
    for (int n = 0; n < SHAPES; ++n)
        entries.push_back(Place(n));
    QSL_Set(entries[SHAPES / 2], slot_active, KZRValue(1.0));
    MainLoop_Process();
    for (auto _ : state) {
        if (wholeFrames)
            MainLoop_Process();
        else
            HandleStep(0);
    }
    // Seconds per shape and frame (shown with its SI prefix, n for nanoseconds).
    state.counters["per_object"] =
        benchmark::Counter((double)state.iterations() * SHAPES, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    BenchEditor_End();
}

void BM_ListStepFullCanvas(benchmark::State& state) { FullCanvas(state, false); }
BENCHMARK(BM_ListStepFullCanvas)->Unit(benchmark::kMicrosecond);

void BM_ListFrameFullCanvas(benchmark::State& state) { FullCanvas(state, true); }
BENCHMARK(BM_ListFrameFullCanvas)->Unit(benchmark::kMicrosecond);

} // namespace
