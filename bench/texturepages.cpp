// Rotated texture-page entries drawn as a sprite draws them (GR_Texture_Draw of a 64 x 64
// entry, scaled and rotated about its centre): 10,000 per frame, then the frame's flush.
// "engine" runs with every OpenGL call a no-op once the programs and the page were made: the
// engine's own CPU cost per quad. "GL 64x64" draws them on the headless context (64 x 64
// drawable, Mesa's llvmpipe) and waits for OpenGL at the end of each frame, every quad
// rasterised at 64 x 64. items_per_second counts quads.
#include "BenchGL.h"

#include "render/Texture.h"
#include "render/TexturePageDraw.h"
#include "render/TextureTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kQuadsPerFrame = 10000;

void DrawFrame(KZTPageEntry* entry, float turn)
{
    for (int i = 0; i < kQuadsPerFrame; ++i) {
        const float x = (float)(i % 100) * 0.64f, y = (float)(i / 100) * 0.64f;
        GR_Texture_Draw(entry, 32, 32, x, y, 1, 1, turn + (float)i * 0.001f, 0xFFFFFF, 1);
    }
    Graphics::Flush();
}

// range(0): 1 rasterises on the headless context, 0 runs with no-op OpenGL calls.
void BM_RotatedPageEntries(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    const bool withGL = state.range(0) == 1;
    StartRenderCore();
    InitTextureResources();
    GR_Texture_Init();
    const int page = GR_Texture_Create_Empty(64, 64, false, false, 0);
    std::vector<uint32_t> pixels(64 * 64, 0xFF80C0FF);
    Graphics::CopySurface(GR_Texture_Get_Surface(page), 0, 64, 64, pixels.data());
    KZTPageEntry entry{0, 0, 64, 64, 0, 0, 64, 64, 64, 64, (int16_t)page};
    const float pixel[16] = {2.0f / kHeadlessWidth, 0, 0, 0, 0, -2.0f / kHeadlessHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    Graphics::SetMatrix(eMatrix_Projection, pixel);
    DrawFrame(&entry, 0); // uploads the page
    float turn = 0;
    BenchGL_RunFrames(state, withGL, [&] {
        DrawFrame(&entry, turn);
        turn += 0.01f;
    });
    GR_Texture_End();
    FreeTextureResources();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * kQuadsPerFrame);
    state.SetLabel(withGL ? "GL 64x64" : "engine");
}

} // namespace

BENCHMARK(BM_RotatedPageEntries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
