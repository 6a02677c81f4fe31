// 3D drawing against copying the same bytes.
// BM_Vertex3D: 100,000 GR_3D_Vertex calls of one triangle list into the batch and the flush,
// with every OpenGL call a no-op: the builder's and batcher's own cost. items_per_second counts
// vertices, bytes_per_second their 36 bytes.
// BM_Model3D: a recorded model of 100,000 triangles drawn once per frame. "engine" with no-op
// OpenGL; "GL 1x1" on the headless context behind a 1 x 1 scissor (the triangles come from the
// buffer objects made at the first draw; the driver rasterises almost nothing) waiting for
// OpenGL at the end of each frame.
// BM_Memcpy: memcpy of the bytes of each case (range: vertices), the yardstick.
#include "BenchGL.h"

#include "drawing/Model3D.h"
#include "drawing/Prim3D.h"
#include "render/Texture.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kVertices = 100000;
constexpr int kTriangles = 100000;

void BM_Vertex3D(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    StartRenderCore();
    BenchGL_RunFrames(state, false, [] {
        GR_3D_Primitive_Begin(ePrim_TriangleList, -1);
        for (int i = 0; i < kVertices; ++i)
            GR_3D_Vertex((float)(i & 63), (float)(i >> 6 & 63), 0);
        GR_3D_Primitive_End();
        Graphics::Flush();
    });
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * kVertices);
    state.SetBytesProcessed(state.iterations() * kVertices * (int64_t)sizeof(SVertexNormal_Float));
}

void BM_Model3D(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    const bool withGL = state.range(0) == 1;
    StartRenderCore();
    InitTextureResources();
    const int id = GR_3DM_Create();
    GR_3DM_Primitive_Begin(id, ePrim_TriangleList);
    for (int i = 0; i < 3 * kTriangles; ++i)
        GR_3DM_Vertex(id, (float)(i & 63), (float)(i >> 6 & 63), (float)(i % 3));
    GR_3DM_Primitive_End(id);
    GR_3DM_Draw(id, 0, 0, 0, -1); // the recording
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Scissor(0, 0, 1, 1);
    BenchGL_RunFrames(state, withGL, [id] { GR_3DM_Draw(id, 0, 0, 0, -1); });
    g_GL.Disable(GL_SCISSOR_TEST);
    GR_3DM_Destroy(id);
    FreeTextureResources();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * kTriangles);
    state.SetBytesProcessed(state.iterations() * 3 * kTriangles * (int64_t)sizeof(SVertexNormal_Float));
    state.SetLabel(withGL ? "GL 1x1" : "engine");
}

void BM_Memcpy(benchmark::State& state)
{
    const size_t bytes = (size_t)state.range(0) * sizeof(SVertexNormal_Float);
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * (int64_t)bytes);
}

} // namespace

BENCHMARK(BM_Vertex3D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Model3D)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Arg(kVertices)->Arg(3 * kTriangles)->Unit(benchmark::kMicrosecond);
