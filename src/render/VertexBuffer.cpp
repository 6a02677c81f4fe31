// Vertex buffers: the table, growth, the element lookup of the checking writers, freezing and
// submitting. Every read of a buffer's bytes is bounded by its capacity, whatever order of
// writes (or mix of debug and release writes) filled it.
#include "render/VertexBuffer.h"

#include "core/MemoryManager.h"
#include "render/VertexBatcher.h"

#include <algorithm>
#include <cstring>

Buffer_Vertex** g_VertexBuffers = nullptr;
int g_VertexBufferCount = 0;

namespace {

constexpr int kFirstTableSize = 32;

// Vertices per primitive of the kinds a large buffer is split for; 0 for the others.
int VerticesPerPrimitive(int kind)
{
    switch (kind) {
    case ePrim_PointList: return 1;
    case ePrim_LineList: return 2;
    case ePrim_TriangleList: return 3;
    default: return 0;
    }
}

// Reserves count vertices of the format in the batch and copies them in.
void CopyIntoBatch(int kind, Texture* texture, int format, const uint8_t* vertices, int count, int stride)
{
    if (void* to = Graphics::AllocVerts((ePrimType)kind, texture, format, count))
        memcpy(to, vertices, (size_t)count * stride);
}

// The first free slot, the table grown when there is none; -1 when it cannot grow.
int FreeSlot()
{
    for (int i = 0; i < g_VertexBufferCount; ++i)
        if (!g_VertexBuffers[i])
            return i;
    const int grown = g_VertexBufferCount ? g_VertexBufferCount * 2 : kFirstTableSize;
    if (!MemoryManager::SetLength((void**)&g_VertexBuffers, sizeof(Buffer_Vertex*) * (size_t)grown, __FILE__,
                                  __LINE__))
        return -1;
    std::fill(g_VertexBuffers + g_VertexBufferCount, g_VertexBuffers + grown, nullptr);
    const int slot = g_VertexBufferCount;
    g_VertexBufferCount = grown;
    return slot;
}

} // namespace

bool Buffer_Vertex::Grow(uint64_t needed, uint32_t step)
{
    if (needed <= m_Capacity)
        return true;
    const uint64_t grown = std::max<uint64_t>((uint64_t)m_Capacity + m_Capacity / 2 + step, needed);
    if (grown > UINT32_MAX)
        return false;
    // The memory manager zeroes the added bytes.
    void* block = KZ_REALLOC(m_pData, (size_t)grown);
    if (!block)
        return false;
    m_pData = (uint8_t*)block;
    m_Capacity = (uint32_t)grown;
    return true;
}

int Buffer_Vertex::FindNextUsage(const VertexFormat* format, int usage, int type, bool* written) const
{
    *written = false;
    for (int i = 0; i < format->m_NumElements; ++i) {
        const VertexFormatElement& e = format->m_pElements[i];
        if (e.m_Type != type || (usage != 0 && e.m_Usage != usage))
            continue;
        if (!(m_WrittenBits & e.m_Bit))
            return i;
        *written = true;
    }
    return -1;
}

int Buffer_Vertex::FindNextType(const VertexFormat* format, int type, bool* written) const
{
    return FindNextUsage(format, 0, type, written);
}

int Buffer_Vertex::DrawableVertices(int stride) const
{
    if (stride <= 0 || !m_pData || m_NumVerts <= 0)
        return 0;
    return (int)std::min<uint64_t>((uint64_t)m_NumVerts, m_Capacity / (uint32_t)stride);
}

Buffer_Vertex* GetBufferVertex(int index)
{
    return index >= 0 && index < g_VertexBufferCount ? g_VertexBuffers[index] : nullptr;
}

int AllocBufferVertex(uint32_t size)
{
    const int slot = FreeSlot();
    if (slot < 0)
        return -1;
    auto* vb = new Buffer_Vertex;
    if (size > 0) {
        vb->m_pData = (uint8_t*)KZ_ALLOC(size, true);
        if (!vb->m_pData) {
            delete vb;
            return -1;
        }
    }
    vb->m_Capacity = size;
    g_VertexBuffers[slot] = vb;
    return slot;
}

bool FreeBufferVertex(int index)
{
    Buffer_Vertex* vb = GetBufferVertex(index);
    if (!vb)
        return false;
    KZ_FREE(vb->m_pData);
    delete vb->m_pVB;
    delete vb;
    g_VertexBuffers[index] = nullptr;
    return true;
}

void InvalidateFrozenVBs()
{
    for (int i = 0; i < g_VertexBufferCount; ++i) {
        Buffer_Vertex* vb = g_VertexBuffers[i];
        if (vb && vb->m_pVB) {
            delete vb->m_pVB;
            vb->m_pVB = nullptr;
        }
    }
}

bool _FreezeBuffer(Buffer_Vertex* vb)
{
    // Only whole vertices that lie inside the data go up: a draw of the buffer object never
    // reads past what was uploaded.
    const VertexFormat* format = GetVertexFormat(vb->m_Format);
    const int stride = format ? format->m_Stride : 0;
    const int count = vb->DrawableVertices(stride);
    auto* native = new VertexBuffer;
    if (!native->Init(vb->m_Format, count, 0)) {
        delete native;
        return false;
    }
    native->UpdateFromBuffer(vb->m_pData, count * stride);
    delete vb->m_pVB;
    vb->m_pVB = native;
    vb->m_Frozen = true;
    KZ_FREE(vb->m_pData);
    vb->m_pData = nullptr;
    return true;
}

bool SubmitBufferVertex(Buffer_Vertex* vb, int kind, Texture* texture)
{
    if (vb->m_Frozen) {
        // NOTE: a frozen buffer keeps no copy of its bytes: once its buffer object is lost
        // (graphics restarted) there is nothing left to upload, and it draws nothing.
        if (!vb->m_pVB || !vb->m_pVB->IsValid()) {
            delete vb->m_pVB;
            vb->m_pVB = nullptr;
            return true;
        }
        const int count = std::min(vb->m_NumVerts, vb->m_pVB->m_NumVerts);
        Graphics::DrawArrayFromVB((ePrimType)kind, count, 0, vb->m_Format, texture, vb->m_pVB);
        return true;
    }
    const VertexFormat* format = GetVertexFormat(vb->m_Format);
    if (!format)
        return false;
    const int stride = format->m_Stride;
    const int count = vb->DrawableVertices(stride);
    if (count == 0)
        return true;
    if (count < Graphics::GetMaxDynamicVertexCount() && (int64_t)count * stride < Graphics::GetMaxDynamicVertexSpace()) {
        CopyIntoBatch(kind, texture, vb->m_Format, vb->m_pData, count, stride);
        return true;
    }
    const int perPrimitive = VerticesPerPrimitive(kind);
    if (perPrimitive == 0)
        return true;
    int chunk = std::min(Graphics::GetMaxDynamicVertexCount(), Graphics::GetMaxDynamicVertexSpace() / stride);
    chunk -= chunk % perPrimitive;
    if (chunk <= 0)
        return true;
    for (int first = 0; first < count; first += chunk)
        CopyIntoBatch(kind, texture, vb->m_Format, vb->m_pData + (size_t)first * stride, std::min(chunk, count - first),
                      stride);
    return true;
}
