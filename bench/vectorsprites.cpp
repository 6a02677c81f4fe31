// A vector sprite frame of 10,000 fill triangles (a 100 x 50 grid of cells, two triangles each,
// one solid fill) drawn with DrawSWF and flushed, with anti-aliasing fringes off and on (the
// grid's outline has 300 fringe edges, 600 more triangles). Rasterising is kept out with a 1x1
// scissor, as in the batcher's sprite-quad benchmark, which is the comparison: its quads are
// two triangles each. "GL" waits for OpenGL at the end of each frame (Mesa's llvmpipe shades
// the vertices on the CPU); "engine" runs with every OpenGL call a no-op, the engine's own CPU
// cost. items_per_second counts triangles queued.
#include "BenchGL.h"

#include "assets/Sprite.h"
#include "assets/SpriteVector.h"
#include "databuilder/DataBuilder.h"
#include "drawing/functions/DisplayFunctions.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 100, kRows = 50;
constexpr int kFillTriangles = kColumns * kRows * 2;
constexpr int kFringeTriangles = 2 * 2 * (kColumns + kRows);

std::string Grid()
{
    std::string points, triangles, edges, offsets;
    const int stride = kColumns + 1;
    for (int r = 0; r <= kRows; ++r)
        for (int c = 0; c <= kColumns; ++c) {
            points += (points.empty() ? "[" : ", [") + std::to_string(c * 100) + ", " + std::to_string(r * 100) + "]";
            const int dx = c == 0 ? -1 : (c == kColumns ? 1 : 0), dy = r == 0 ? -1 : (r == kRows ? 1 : 0);
            offsets += (offsets.empty() ? "[" : ", [") + std::to_string(dx) + ", " + std::to_string(dy) + "]";
        }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int i = r * stride + c;
            triangles += (triangles.empty() ? "[" : ", [") + std::to_string(i) + ", " + std::to_string(i + 1) + ", " +
                         std::to_string(i + stride + 1) + "], [" + std::to_string(i) + ", " +
                         std::to_string(i + stride + 1) + ", " + std::to_string(i + stride) + "]";
        }
    auto edge = [&](int a, int b) {
        edges += (edges.empty() ? "[" : ", [") + std::to_string(a) + ", " + std::to_string(b) + "]";
    };
    for (int c = 0; c < kColumns; ++c) {
        edge(c, c + 1);
        edge(kRows * stride + c, kRows * stride + c + 1);
    }
    for (int r = 0; r < kRows; ++r) {
        edge(r * stride, (r + 1) * stride);
        edge(r * stride + kColumns, (r + 1) * stride + kColumns);
    }
    return R"({"items": [{"kind": "shape", "id": 1, "subShapes": [{"fills": [{"kind": "solid", "colour": "0xFF0000FF"}],
        "meshes": [{"fill": 0, "vertices": [)" + points + "], \"triangles\": [" + triangles +
           "], \"fringeEdges\": [" + edges + "], \"fringeOffsets\": [" + offsets + R"(]}]}]}],
        "timeline": {"bounds": [0, 10000, 0, 5000], "frames": [{"objects": [{"item": 0, "depth": 1}]}]}})";
}

// The sprite, built once.
CSprite* GridSprite()
{
    static std::unique_ptr<CSprite> sprite = [] {
        std::vector<uint8_t> data;
        std::string error;
        auto s = std::make_unique<CSprite>();
        if (!DataBuilder_BuildVectorSprite(Grid().c_str(), ".", data, error) ||
            !s->BuildSWFData(data.data(), (int)data.size(), 0, 0))
            return std::unique_ptr<CSprite>();
        s->m_kind = SPRITE_KIND_VECTOR;
        return s;
    }();
    return sprite.get();
}

// range(0): 1 waits for OpenGL each frame, 0 runs with no-op OpenGL calls; range(1): fringes.
void BM_VectorFrame(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    const bool withGL = state.range(0) == 1, fringes = state.range(1) == 1;
    StartRenderCore();
    CSprite* sprite = GridSprite();
    if (!sprite) {
        state.SkipWithError("the vector data did not build");
        StopRenderCore();
        return;
    }
    g_SWF_AA = fringes;
    g_ViewPortW = g_ViewPortH = 64;
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Scissor(0, 0, 1, 1);
    float x = 0.0f;
    g_numVertexBatches = 0;
    BenchGL_RunFrames(state, withGL, [&] {
        sprite->DrawSWF(0, 0.0f, 0.0f, x, 0.0f, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        Graphics::Flush();
        x = x > 100.0f ? 0.0f : x + 1.0f;
    });
    g_GL.Disable(GL_SCISSOR_TEST);
    g_SWF_AA = false;
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * (kFillTriangles + (fringes ? kFringeTriangles : 0)));
    state.counters["batches"] = benchmark::Counter((double)g_numVertexBatches / (double)state.iterations());
    state.SetLabel(std::string(withGL ? "GL" : "engine") + (fringes ? ", fringes" : ""));
}

} // namespace

BENCHMARK(BM_VectorFrame)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);
