// The display's frame on a headless 1024 x 768 context (SDL's offscreen driver on Mesa): an
// empty frame (start, clear, finish, present) and a frame with 100 surface target switches,
// each drawing one quad into the surface before the surface is drawn into the window.
#include "BenchGL.h"

#include "platform/GLHost.h"
#include "render/Display.h"
#include "render/RenderStateManager.h"
#include "render/Surface.h"
#include "render/TexturePageDraw.h"
#include "render/VertexBatcher.h"

#include <benchmark/benchmark.h>


namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

bool OpenDisplay() { return BenchGL_OpenDisplay(kWidth, kHeight); }

void BeginFrame()
{
    GLHost_BeginFrame();
    GR_D3D_Start_Frame();
    Graphics::Clear(0xFF000000, 1.0f, 0, 7);
}

void EndFrame()
{
    GR_D3D_Finish_Frame(true);
    GLHost_EndFrame();
}

void BM_EmptyFrame(benchmark::State& state)
{
    if (!OpenDisplay()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    for (auto _ : state) {
        BeginFrame();
        EndFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_SurfaceTargetSwitches(benchmark::State& state)
{
    if (!OpenDisplay()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const int surface = GR_Surface_Create(256, 256, -1);
    for (auto _ : state) {
        BeginFrame();
        for (int i = 0; i < 100; ++i) {
            KZQSL_surface_set_target_ext(0, surface);
            GR_Texture_Draw_Stretched(g_SolidWhiteTexture, (float)i, (float)i, 16, 16, 0x0000FF, 1.0f);
            KZQSL_surface_reset_target();
        }
        GR_Surface_DrawSimple(surface, 0, 0);
        EndFrame();
    }
    GR_Surface_Free(surface, true);
}
BENCHMARK(BM_SurfaceTargetSwitches)->Unit(benchmark::kMicrosecond);

} // namespace
