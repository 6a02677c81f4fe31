// Vertex buffers of 30,000 vertices of (position, colour), 12 bytes each. "submit": the buffer
// submitted once per frame through the function table and the frame flushed, copied into the
// batch ("unfrozen") or drawn from its buffer object ("frozen"), on the headless context with
// rasterising kept out by a 1x1 scissor, waiting for OpenGL at the end of each frame. "write":
// the buffer filled per vertex (vertex_position and vertex_colour through the function table)
// by the checking debug writers or the release writers, against a memcpy of the same bytes.
// items_per_second counts vertices.
#include "BenchGL.h"

#include "core/Functions.h"
#include "render/VertexBuffer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr int kVertices = 30000;
constexpr int kStride = 12;

// A built-in called through the function table with number arguments.
class CBuiltin {
public:
    explicit CBuiltin(const char* name) { Code_Function_Find(name, &m_index); }
    double operator()(std::initializer_list<double> values)
    {
        KZRValue args[5];
        KZRValue* list[5];
        int n = 0;
        for (double v : values) {
            args[n] = KZRValue(v);
            list[n] = &args[n];
            ++n;
        }
        KZRValue result;
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, n, m_index, list);
        return RV_Kind(&result) == KIND_NUMBER ? result.val : -1.0;
    }

private:
    int m_index = -1;
};

// The functions registered and one (position, colour) format; its id.
int StartFamilies()
{
    InitVertexFormats();
    InitBufferVertexFunctions();
    CBuiltin("vertex_format_begin")({});
    CBuiltin("vertex_format_add_position")({});
    CBuiltin("vertex_format_add_colour")({});
    return (int)CBuiltin("vertex_format_end")({});
}

void StopFamilies()
{
    for (int i = 0; i < g_VertexBufferCount; ++i)
        FreeBufferVertex(i);
    ClearVertexFormats();
    FINALIZE_Code_Function();
}

// Begins the buffer and writes kVertices vertices over a 64 x 64 square, then ends it.
void Fill(double vb, double format, CBuiltin& position, CBuiltin& colour)
{
    CBuiltin("vertex_begin")({vb, format});
    for (int i = 0; i < kVertices; ++i) {
        position({vb, (double)(i % 64), (double)(i % 61)});
        colour({vb, (double)(i * 2654435761u & 0xFFFFFF), 1.0});
    }
    CBuiltin("vertex_end")({vb});
}

// range(0): 0 copied into the batch, 1 frozen.
void BM_Submit(benchmark::State& state)
{
    if (!BenchGL_Open(state))
        return;
    const bool frozen = state.range(0) == 1;
    StartRenderCore();
    const int format = StartFamilies();
    CBuiltin position("vertex_position"), colour("vertex_colour"), submit("vertex_submit");
    const double vb = CBuiltin("vertex_create_buffer")({});
    Fill(vb, format, position, colour);
    if (frozen)
        CBuiltin("vertex_freeze")({vb});
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Scissor(0, 0, 1, 1);
    BenchGL_RunFrames(state, true, [&] {
        submit({vb, 4, -1});
        Graphics::Flush();
    });
    g_GL.Disable(GL_SCISSOR_TEST);
    StopFamilies();
    StopRenderCore();
    state.SetItemsProcessed(state.iterations() * kVertices);
    state.SetLabel(frozen ? "submit, frozen, GL" : "submit, unfrozen, GL");
}

// range(0): 0 debug writers, 1 release writers.
void BM_Write(benchmark::State& state)
{
    const bool release = state.range(0) == 1;
    const int format = StartFamilies();
    Setup_VertexBufferFunctions(!release);
    CBuiltin position("vertex_position"), colour("vertex_colour");
    const double vb = CBuiltin("vertex_create_buffer")({});
    for (auto _ : state)
        Fill(vb, format, position, colour);
    if (GetBufferVertex((int)vb)->m_NumVerts != kVertices)
        state.SkipWithError("the buffer did not take every vertex");
    Setup_VertexBufferFunctions(true);
    StopFamilies();
    state.SetItemsProcessed(state.iterations() * kVertices);
    state.SetLabel(release ? "write, release" : "write, debug");
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> source((size_t)kVertices * kStride, 7), target(source.size());
    for (auto _ : state) {
        memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
    state.SetLabel("memcpy of the same bytes");
}

} // namespace

BENCHMARK(BM_Submit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
