// Model recordings. A recording collects the builder's hand-overs as plain lists, since one
// draw call per group is what makes a recorded model cheap to draw again: triangles go to the
// graphics card once, lines and points go through the vertex batch.
#include "drawing/GraphicsRecorder.h"

#include "core/Matrix.h"
#include "core/MemoryManager.h"
#include "render/Display.h"
#include "render/RenderStateApi.h"
#include "render/ShaderManager.h"
#include "render/VertexBatcher.h"

#include <climits>
#include <cstring>
#include <initializer_list>

namespace {

// The most vertices a group holds: its bytes stay inside an int.
constexpr int kMaxGroupVertices = INT_MAX / (int)sizeof(SVertexNormal_Float);

// Room for n more vertices at the end of the group; null when they cannot be had.
SVertexNormal_Float* Reserve(SRecordedGroup& group, int n)
{
    if (n <= 0 || n > kMaxGroupVertices - group.m_Count || !GraphicsRecorder::ReAllocVerts(group, n))
        return nullptr;
    SVertexNormal_Float* at = group.m_pVerts + group.m_Count;
    group.m_Count += n;
    return at;
}

void FreeGroup(SRecordedGroup& group)
{
    KZ_FREE(group.m_pVerts);
    group = SRecordedGroup();
}

// Copies vertices of the group into the batch as kind in chunks of at most limit vertices, a
// multiple of step; what is left of a last step is not drawn.
void CopyToBatch(const SRecordedGroup& group, ePrimType kind, int step, Texture* texture)
{
    const int limit = Graphics::GetMaxDynamicVertexCount();
    for (int first = 0; group.m_Count - first >= step;) {
        int count = group.m_Count - first < limit ? group.m_Count - first : limit;
        count -= count % step;
        void* out = Graphics::AllocVerts(kind, texture, (int)sizeof(SVertexNormal_Float), count);
        if (!out)
            return;
        memcpy(out, group.m_pVerts + first, sizeof(SVertexNormal_Float) * (size_t)count);
        first += count;
    }
}

void SetWorld(const kzMatrix& m)
{
    Graphics::SetMatrix(eMatrix_World, m.m);
    DirtyRoomExtents();
}

} // namespace

GraphicsRecorder::~GraphicsRecorder()
{
    DeleteHWBuffers();
    FreeGroup(m_Triangles);
    FreeGroup(m_Lines);
    FreeGroup(m_Points);
}

bool GraphicsRecorder::ReAllocVerts(SRecordedGroup& group, int request)
{
    if (request > kMaxGroupVertices - group.m_Count)
        return false;
    int capacity = group.m_Capacity;
    if (request < 0) {
        capacity = group.m_Count;
        if (capacity == group.m_Capacity)
            return true;
    } else if (capacity == 0) {
        capacity = request;
    } else {
        while (capacity - group.m_Count < request)
            capacity = capacity > kMaxGroupVertices / 2 ? kMaxGroupVertices : capacity * 2;
    }
    if (capacity == group.m_Capacity)
        return true;
    SVertexNormal_Float* verts = nullptr;
    if (capacity > 0) {
        verts = (SVertexNormal_Float*)KZ_ALLOC(sizeof(SVertexNormal_Float) * (size_t)capacity, false);
        if (!verts)
            return false;
        if (group.m_Count > 0)
            memcpy(verts, group.m_pVerts, sizeof(SVertexNormal_Float) * (size_t)group.m_Count);
    }
    KZ_FREE(group.m_pVerts);
    group.m_pVerts = verts;
    group.m_Capacity = capacity;
    return true;
}

void GraphicsRecorder::AddPrims(int kind, int n, const SVertexNormal_Float* v)
{
    if (n <= 0 || !v)
        return;
    switch (kind) {
    case ePrim_LineList:
        if (SVertexNormal_Float* out = Reserve(m_Lines, n))
            memcpy(out, v, sizeof(*v) * (size_t)n);
        break;
    case ePrim_LineStrip:
        if (n < 2)
            break;
        if (SVertexNormal_Float* out = Reserve(m_Lines, 2 * (n - 1)))
            for (int i = 0; i + 1 < n; ++i) {
                *out++ = v[i];
                *out++ = v[i + 1];
            }
        break;
    case ePrim_TriangleList:
        if (SVertexNormal_Float* out = Reserve(m_Triangles, n))
            memcpy(out, v, sizeof(*v) * (size_t)n);
        break;
    case ePrim_TriangleStrip: {
        if (n < 3)
            break;
        SVertexNormal_Float* out = Reserve(m_Triangles, 3 * (n - 2));
        if (!out)
            break;
        // The strip's alternating winding kept: an odd strip starts with its first triangle
        // and goes on from its second vertex, two triangles per step of two vertices.
        const bool odd = n % 2 == 1;
        int s = 0;
        if (odd) {
            *out++ = v[0];
            *out++ = v[1];
            *out++ = v[2];
            s = 1;
        }
        for (; s + 3 < n; s += 2) {
            const SVertexNormal_Float* p = v + s;
            const int order[6] = {odd ? 2 : 0, 1, odd ? 0 : 2, odd ? 1 : 3, 2, odd ? 3 : 1};
            for (int k : order)
                *out++ = p[k];
        }
        break;
    }
    case ePrim_TriangleFan:
        if (n < 3)
            break;
        if (SVertexNormal_Float* out = Reserve(m_Triangles, 3 * (n - 2)))
            for (int i = 1; i + 1 < n; ++i) {
                *out++ = v[0];
                *out++ = v[i];
                *out++ = v[i + 1];
            }
        break;
    default:
        if (SVertexNormal_Float* out = Reserve(m_Points, n))
            memcpy(out, v, sizeof(*v) * (size_t)n);
        break;
    }
}

void GraphicsRecorder::ChangeColour(uint32_t c)
{
    if (m_Colour & 1)
        return;
    c &= ~1u;
    for (SRecordedGroup* group : {&m_Triangles, &m_Lines, &m_Points})
        for (int i = 0; i < group->m_Count; ++i)
            if (group->m_pVerts[i].colour == m_Colour)
                group->m_pVerts[i].colour = c;
    DeleteHWBuffers();
    m_Colour = c;
}

void GraphicsRecorder::DeleteHWBuffers()
{
    DeleteVertexBuffers(m_pChunks, m_NumChunks);
    m_pChunks = nullptr;
    m_NumChunks = 0;
}

void GraphicsRecorder::Draw(float x, float y, float z)
{
    kzMatrix world, placed = {};
    Graphics::GetMatrix(eMatrix_World, world.m);
    placed.m[0] = placed.m[5] = placed.m[10] = placed.m[15] = 1.0f;
    placed.m[12] = x;
    placed.m[13] = y;
    placed.m[14] = z;
    kzMatrix::Multiply(placed, placed, world);
    SetWorld(placed);
    const bool repeat = GR_D3D_Get_Texture_Repeat();
    GR_D3D_Set_Texture_Repeat(true);
    Graphics::Flush();

    bool drawn = true;
    if (m_Triangles.m_Count > 0) {
        if (g_SupportVBOs && !m_pChunks) {
            ReAllocVerts(m_Triangles, -1);
            m_pChunks = CreateVertexBuffer(m_Triangles.m_pVerts, m_Triangles.m_Count, &m_NumChunks);
        }
        // Without the programmable pipeline the triangles are skipped; a pipeline that cannot
        // start a program for the format ends the whole draw.
        drawn = g_UsingGL2 != 1 || DrawTriangleLists36(m_pTexture, m_pChunks, m_NumChunks, m_Triangles.m_pVerts,
                                                       m_Triangles.m_Count);
    }
    if (drawn) {
        CopyToBatch(m_Lines, ePrim_LineList, 2, m_pTexture);
        CopyToBatch(m_Points, ePrim_PointList, 1, m_pTexture);
        Graphics::Flush();
    }
    GR_D3D_Set_Texture_Repeat(repeat);
    SetWorld(world);
}
