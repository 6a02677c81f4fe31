// Playback of the shape editor on its built data file: 8 frames of 33 shapes each, played
// through the play button, so every step (but the wrap step) destroys and remakes the 33 shapes
// and their 33 list entries from the shown frame's maps. Timed as the game's step alone and
// drawn on a headless 1024 x 768 context; the counters give the step time per remade instance.
#include "BenchEditor.h"
#include "ProjectAssets.h"
#include "QSLCode.h"

#include "gameloop/Command.h"
#include "platform/IO.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int SHAPES = 33, FRAMES = 8;
// Shapes and list entries remade in each step that shows a frame.
constexpr int REMADE = 2 * SHAPES;

// One step with the pointer at (x, y) and the left button down or up.
void StepWithPointer(int x, int y, bool down)
{
    g_MouseX = x;
    g_MouseY = y;
    g_DoMouseButton[0] = down ? 1 : 0;
    MainLoop_Process();
}

void Click(int x, int y)
{
    StepWithPointer(x, y, true);
    StepWithPointer(x, y, false);
}

// The canvas of 33 circles with their list entries, as placement leaves them.
void PlaceShapes()
{
    for (int i = 0; i < SHAPES; ++i) {
        CInstance* shape = Command_Create_Depth(Asset::obj_Canvas_Object, 260.0f + 16 * (i % 11), 200.0f + 40 * (i / 11), 0);
        QSL_Self(shape, slot_spriteIndex) = KZRValue((double)Asset::spr_circle);
        QSL_Self(shape, slot_outlineIndex) = KZRValue((double)Asset::spr_circle_outline);
        QSL_Self(shape, slot_id_number) = KZRValue(i + 1.0);
        CInstance* entry = Command_Create_Depth(Asset::obj_List_Object, 0, 0, 0);
        QSL_Self(entry, slot_spriteIndex) = KZRValue((double)Asset::spr_circle);
        QSL_Self(entry, slot_outlineIndex) = KZRValue((double)Asset::spr_circle_outline);
        QSL_Self(entry, slot_object) = KZRValue((double)shape->i_id);
        QSL_Self(shape, slot_list_id) = KZRValue((double)entry->i_id);
    }
}

// True when the controller lists 8 frames of 33 maps each.
bool FramesHoldEveryShape()
{
    const KZRValue frames = QSL_Get(Asset::con_Frames, slot_frames);
    if (QSL_Real(QSL_Call(nullptr, nullptr, g_FUNC_ds_list_size, frames)) != FRAMES)
        return false;
    for (int i = 0; i < FRAMES; ++i) {
        const KZRValue frame = QSL_Call(nullptr, nullptr, g_FUNC_ds_list_find_value, frames, (double)i);
        if (QSL_Real(QSL_Call(nullptr, nullptr, g_FUNC_ds_list_size, QSL_Get(frame, slot_object_list))) != SHAPES)
            return false;
    }
    return true;
}

void Playback(benchmark::State& state, bool drawn)
{
    if (!BenchEditor_Start(state, drawn))
        return;
    MainLoop_Process();
    PlaceShapes();
    MainLoop_Process();
    for (int k = 0; k < FRAMES; ++k)
        Click(127 + 116 * k, 47);
    Click(142, 432); // the play button
    StepWithPointer(20, 700, false);
    if (!FramesHoldEveryShape()) {
        state.SkipWithError("the frames do not hold the 33 shapes");
        BenchEditor_End();
        return;
    }

    for (auto _ : state)
        BenchEditor_Frame(drawn);
    state.counters["ns_per_remade_instance"] = benchmark::Counter(
        (double)state.iterations() * REMADE * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["steps_per_s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    BenchEditor_End();
}

void BM_PlaybackStep(benchmark::State& state) { Playback(state, false); }
BENCHMARK(BM_PlaybackStep)->Unit(benchmark::kMicrosecond);

void BM_PlaybackStepDrawn(benchmark::State& state) { Playback(state, true); }
// OpenGL works on its own threads: the frame is timed by the clock.
BENCHMARK(BM_PlaybackStepDrawn)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
