// 2D primitives and the debug overlay, CPU side.
// BM_Shapes: per frame 10,000 filled rectangles (draw_rectangle) and 1,000 filled circles of
// 24 steps, then the frame's flush. "engine" runs with every OpenGL call a no-op: the engine's
// own cost per shape. "GL 1x1" draws them on the headless context with a 1 x 1 scissor, so
// that the driver takes every batch but rasterises almost nothing, and waits for OpenGL at the
// end of each frame. items_per_second counts shapes.
// BM_OverlayFrame: an overlay frame (markers, frame rate, input, debug draw) around 1,000
// rectangles, with the timing bars and the version panel off (0) and on (1), no-op OpenGL.
#include "BenchGL.h"

#include "render/RomDisk.h"
#include "render/GraphicsPerf.h"
#include "render/Primitives.h"
#include "render/Texture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRectangles = 10000;
constexpr int kCircles = 1000;

void DrawShapes()
{
    for (int i = 0; i < kRectangles; ++i) {
        const float x = (float)(i % 100) * 0.64f, y = (float)(i / 100) * 0.64f;
        KZQSL_draw_rectangle(x, y, x + 8, y + 8, false);
    }
    for (int i = 0; i < kCircles; ++i)
        GR_Draw_Circle((float)(i % 64), (float)(i / 16), 6, false);
    Graphics::Flush();
}

// range(0): 1 draws on the headless context behind a 1 x 1 scissor, 0 runs with no-op OpenGL.
void BM_Shapes(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    const bool withGL = state.range(0) == 1;
    StartRenderCore();
    InitTextureResources();
    INITIALIZE_Graphics_Draw();
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Scissor(0, 0, 1, 1);
    BenchGL_RunFrames(state, withGL, DrawShapes);
    g_GL.Disable(GL_SCISSOR_TEST);
    FreeTextureResources();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * (kRectangles + kCircles));
    state.SetLabel(withGL ? "GL 1x1" : "engine");
}

void BM_OverlayFrame(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    StartRenderCore();
    RomDisk::Init(g_RomDisk);
    GraphicsPerf::Init();
    GraphicsPerf::ms_DisplayFlags = state.range(0) == 1 ? ePerfFlag_TimingBars | ePerfFlag_VersionPanel : 0;
    BenchGL_RunFrames(state, false, [] {
        GraphicsPerf::BeginFrame();
        for (int i = 0; i < 1000; ++i) {
            GraphicsPerf::Push(0xFF00FF00, "shape");
            KZQSL_draw_rectangle((float)(i % 64), 0, (float)(i % 64) + 4, 4, false);
            GraphicsPerf::Pop();
        }
        GraphicsPerf::EndFrame();
        Graphics::Flush();
    });
    GraphicsPerf::ms_DisplayFlags = 0;
    StopRenderCore();
    state.SetLabel(state.range(0) == 1 ? "overlay on" : "overlay off");
}

} // namespace

BENCHMARK(BM_Shapes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
