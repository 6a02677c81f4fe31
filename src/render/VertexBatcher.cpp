// The vertex batcher: one static vertex array, one open batch with an explicit key. A request
// joins the batch when its key matches, no state is dirty and there is room; otherwise the
// batch is drawn first. Triangle strips in one batch are stitched with degenerate triangles:
// the joining vertices are reserved when a strip is appended and filled once the caller has
// written that strip (at the next strip request or at the flush).
#include "render/VertexBatcher.h"

#include "core/Console.h"
#include "render/Graphics.h"
#include "render/ProfileHooks.h"
#include "render/RenderStateManager.h"
#include "render/ShaderManager.h"
#include "render/VertexFormat.h"

#include <cstring>

alignas(16) uint8_t SrcVerts[Graphics::kMaxDynamicVertexBytes];
int g_LastPrimType = -1;
void* g_pLastTexture = nullptr;
int g_LastVertexFormat = 0;
int g_LastVertexSize = 0;
int g_CurrentVertexCount = 0;
int g_LastBatchStart = 0;
int g_MaxVertCount = 0;
int g_TrianglesDrawn = 0;
int g_numVertexBatches = 0;
int g_DefaultTextureStage = 0;

namespace {

uint8_t* VertexAt(int index) { return SrcVerts + (size_t)index * g_LastVertexSize; }

void CopyVertex(int to, int from) { memcpy(VertexAt(to), VertexAt(from), g_LastVertexSize); }

// Fills the joining vertices of the strip appended last (s = g_LastBatchStart): vertex s
// repeats vertex s - 1, the end of the earlier strips; the rest repeat the new strip's first
// vertex, which starts at an even index so that it keeps its winding.
void JoinToPreviousStrip()
{
    const int s = g_LastBatchStart;
    const int first = s + (s % 2 == 0 ? 2 : 3);
    g_LastBatchStart = 0;
    if (first >= g_CurrentVertexCount) {
        // The new strip was given back (FreeVerts): its joins go with it.
        if (g_CurrentVertexCount > s)
            g_CurrentVertexCount = s;
        return;
    }
    CopyVertex(s, s - 1);
    for (int i = s + 1; i < first; ++i)
        CopyVertex(i, first);
}

bool MustCut(ePrimType kind, void* texture, int format, int size, int n)
{
    if (kind != g_LastPrimType || texture != g_pLastTexture || format != g_LastVertexFormat)
        return true;
    if (kind == ePrim_LineStrip || kind == ePrim_TriangleFan)
        return true;
    if (g_CurrentVertexCount > 0 && g_CurrentVertexCount + n > Graphics::kBatchVertexLimit)
        return true;
    // Formats wider than 36 bytes run out of bytes before they run out of vertices.
    const int joins = kind == ePrim_TriangleStrip ? 3 : 0;
    if ((int64_t)(g_CurrentVertexCount + joins + n) * size > Graphics::kMaxDynamicVertexBytes)
        return true;
    return g_States.IsDirty() || g_ShaderDirtyM;
}

} // namespace

int Graphics::VertexSize(int format)
{
    if (!(format & kVertexFormatUserBit))
        return format;
    if (VertexFormat* f = GetVertexFormat(format))
        return f->m_Stride;
    dbg_csol->Output("Invalid vertex format: 0x%x\n", (unsigned)format);
    return 1;
}

void* Graphics::AllocVerts(ePrimType kind, void* texture, int format, int n)
{
    // Other kinds draw as triangles; a negative kind would pass for "no batch open" and its
    // vertices would pile up undrawn past the end of the array.
    if (kind < ePrim_PointList || kind > ePrim_TriangleFan)
        kind = ePrim_TriangleList;
    const int size = VertexSize(format);
    if (n < 0 || (int64_t)n * size > kMaxDynamicVertexBytes) {
        dbg_csol->Output("AllocVerts: %d vertices of %d bytes do not fit in the vertex array\n", n, size);
        return nullptr;
    }
    if (MustCut(kind, texture, format, size, n)) {
        Flush();
        g_LastPrimType = kind;
        g_pLastTexture = texture;
        g_LastVertexFormat = format;
        g_LastVertexSize = size;
    }
    if (kind == ePrim_TriangleStrip) {
        if (g_LastBatchStart > 0)
            JoinToPreviousStrip();
        // An empty strip needs no join.
        if (g_CurrentVertexCount > 0 && n > 0) {
            g_LastBatchStart = g_CurrentVertexCount;
            g_CurrentVertexCount += g_CurrentVertexCount % 2 == 0 ? 2 : 3;
        }
    }
    void* vertices = VertexAt(g_CurrentVertexCount);
    g_CurrentVertexCount += n;
    return vertices;
}

void Graphics::FreeVerts(int n)
{
    if (n > 0)
        g_CurrentVertexCount = n < g_CurrentVertexCount ? g_CurrentVertexCount - n : 0;
}

void Graphics::Flush()
{
    CEngineProfileScope profile(14);
    if (g_LastPrimType >= 0) {
        if (g_CurrentVertexCount > g_MaxVertCount)
            g_MaxVertCount = g_CurrentVertexCount;
        if (g_LastPrimType == ePrim_TriangleStrip && g_LastBatchStart > 0)
            JoinToPreviousStrip();
        SetTexture(g_DefaultTextureStage, (Texture*)g_pLastTexture);
        if (g_CurrentVertexCount != 0)
            _DrawArray((ePrimType)g_LastPrimType, g_CurrentVertexCount, SrcVerts, g_LastVertexFormat);
        g_LastPrimType = -1;
        g_CurrentVertexCount = 0;
        g_LastBatchStart = 0;
        ++g_numVertexBatches;
    }
    g_States.Flush();
    if (g_UsingGL2 == 1)
        Shader_Commit();
}

void Graphics::ResetVBuffers()
{
    g_LastPrimType = -1;
    g_CurrentVertexCount = 0;
    g_LastBatchStart = 0;
    g_TrianglesDrawn = 0;
}

int Graphics::GetMaxDynamicVertexCount() { return kMaxDynamicVertices; }

int Graphics::GetMaxDynamicVertexSpace() { return kMaxDynamicVertexBytes; }

bool Graphics::IsSupportedNativePrimtype(ePrimType) { return true; }

void Graphics::DrawArrayEx(ePrimType kind, int count, const void* vertices, int format)
{
    if (count != 0)
        _DrawArray(kind, count, vertices, format);
}

void Graphics::DrawQuad(Texture* texture, float x1, float y1, float x2, float y2, float ua, float va, float ub,
                        float vb, uint32_t colour)
{
    auto* v = (SVertex_Float*)AllocVerts(ePrim_TriangleList, texture, sizeof(SVertex_Float), 6);
    if (!v)
        return;
    v[0] = {x1, y1, 0.0f, colour, ua, va};
    v[1] = {x2, y1, 0.0f, colour, ub, va};
    v[2] = {x2, y2, 0.0f, colour, ub, vb};
    v[3] = v[2];
    v[4] = {x1, y2, 0.0f, colour, ua, vb};
    v[5] = v[0];
}

void Graphics::Init() { GraphicsPerf::Init(); }

int Graphics::FogType() { return 1; }

int64_t Graphics::GetTimerFreq() { return 0; }

int64_t Graphics::GetTimer() { return 0; }
