// Sprite-sized quads (6 vertices of format 24, as a sprite draws) through the batcher: 1,000
// quads reserved and filled per frame, then the frame's flush. Rasterising is kept out with a
// 1x1 scissor. "GL" runs on the headless context and waits for OpenGL at the end of each frame
// (Mesa's llvmpipe shades the vertices on the CPU, so this is an upper bound); "engine" runs the
// same code with every OpenGL call a no-op after the programs were built, which is the engine's
// own CPU cost. items_per_second counts quads.
#include "BenchGL.h"

#include "render/VertexFormat.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kQuadsPerFrame = 1000;

void DrawFrame(float offset)
{
    for (int i = 0; i < kQuadsPerFrame; ++i) {
        auto* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, nullptr, 24, 6);
        const float x = offset + (float)(i % 40) * 16.0f, y = (float)(i / 40) * 16.0f;
        v[0] = {x, y, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f};
        v[1] = {x + 16.0f, y, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f};
        v[2] = {x + 16.0f, y + 16.0f, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f};
        v[3] = v[2];
        v[4] = {x, y + 16.0f, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f};
        v[5] = v[0];
    }
    Graphics::Flush();
}

// range(0): 1 waits for OpenGL each frame, 0 runs with no-op OpenGL calls.
void BM_SpriteQuads(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    const bool withGL = state.range(0) == 1;
    StartRenderCore();
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Scissor(0, 0, 1, 1);
    float offset = 0.0f;
    BenchGL_RunFrames(state, withGL, [&] {
        DrawFrame(offset);
        offset = offset > 100.0f ? 0.0f : offset + 1.0f;
    });
    g_GL.Disable(GL_SCISSOR_TEST);
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * kQuadsPerFrame);
    state.SetLabel(withGL ? "GL" : "engine");
}

} // namespace

BENCHMARK(BM_SpriteQuads)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
