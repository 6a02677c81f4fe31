// Drawing vertices with OpenGL: one draw call per batch or frozen vertex buffer, the program
// and attribute arrays set up by the shader block; the buffer objects of frozen vertex buffers;
// and the attribute descriptions of script vertex formats.
#include "core/MemoryManager.h"
#include "render/BuiltinShaders.h"
#include "render/Graphics.h"
#include "render/ShaderManager.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"
#include "render/gl/DepthStencilUse.h"
#include "render/gl/GLApi.h"
#include "render/gl/NativeVertexFormat.h"

#include <cstdint>

namespace {

// Triangle lists take the default, as does any kind not named here.
GLenum ModeOf(ePrimType kind)
{
    switch (kind) {
    case ePrim_PointList: return GL_POINTS;
    case ePrim_LineList: return GL_LINES;
    case ePrim_LineStrip: return GL_LINE_STRIP;
    case ePrim_TriangleStrip: return GL_TRIANGLE_STRIP;
    case ePrim_TriangleFan: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

bool CountsTriangles(ePrimType kind)
{
    return kind == ePrim_PointList || kind == ePrim_TriangleList || kind == ePrim_TriangleStrip ||
           kind == ePrim_TriangleFan;
}

} // namespace

// Batches pass their vertices in memory, while DrawArrayFromVB passes null with its buffer bound.
// When the shader block does not start, the method leaves without drawing and without ending it.
void Graphics::_DrawArray(ePrimType kind, int count, const void* vertices, int format)
{
    if (CountsTriangles(kind))
        g_TrianglesDrawn += count;
    if (g_UsingGL2 != 1 || !StartShaderBlock(format))
        return;
    // Offsets, not pointers, when a buffer object is bound (vertices is null then).
    const uintptr_t base = (uintptr_t)vertices;
    for (int i = 0; i < g_numActiveAttribs; ++i) {
        const SActiveAttrib& a = g_ActiveAttribs[i];
        // For an attribute at offset 12, a bound buffer gives 0 + 12, a byte offset into it;
        // vertices in memory give the address 12 bytes past their start.
        g_GL.VertexAttribPointer(a.m_Location, a.m_Components, a.m_Type, a.m_Normalised, a.m_Stride,
                                 (const void*)(base + a.m_Offset));
    }
    // A depth and stencil clear owed to this framebuffer is made here, so it has to come before
    // the draw that could see the old contents.
    DepthStencil_BeforeDraw();
    g_GL.DrawArrays(ModeOf(kind), 0, count);
    EndShaderBlock();
}

void Graphics::DrawArrayFromVB(ePrimType kind, int count, int, int format, void* texture, VertexBuffer* vb)
{
    if (count <= 0 || !vb || !vb->m_BufferName)
        return;
    // Batched vertices go out first, which keeps the drawing order and lets them use their own
    // texture rather than the one set next.
    Flush();
    SetTexture(g_DefaultTextureStage, (Texture*)texture);
    g_GL.BindBuffer(GL_ARRAY_BUFFER, vb->m_BufferName);
    _DrawArray(kind, count, nullptr, format);
    // With the buffer still bound, the memory addresses of the next batch would be read as offsets
    // into it.
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
}

VertexBuffer::~VertexBuffer()
{
    if (m_BufferName)
        g_GL.DeleteBuffers(1, &m_BufferName);
}

// The format, vertex size, count and flags are recorded even when this answers false. Calling it
// again drops the former buffer object with its contents, and the new one has no storage until
// UpdateFromBuffer.
bool VertexBuffer::Init(int format, int count, int flags)
{
    m_Format = format;
    m_VertexSize = Graphics::VertexSize(format);
    m_NumVerts = count;
    m_Flags = flags;
    if (!g_SupportVBOs)
        return false;
    if (m_BufferName)
        g_GL.DeleteBuffers(1, &m_BufferName);
    m_BufferName = 0;
    g_GL.GenBuffers(1, &m_BufferName);
    return true;
}

// Replaces the whole storage, whatever its former size. Init must have run, since it makes the
// name and sets the flags: flags of 3 has bit 2 and gives a streaming buffer, 1 gives a static
// one.
void VertexBuffer::UpdateFromBuffer(const void* data, int bytes)
{
    g_GL.BindBuffer(GL_ARRAY_BUFFER, m_BufferName);
    g_GL.BufferData(GL_ARRAY_BUFFER, bytes, data, m_Flags & 2 ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Tells that a buffer object's name exists, not that data has been uploaded to it.
bool VertexBuffer::IsValid() const { return g_SupportVBOs && m_BufferName != 0; }

void CreateNativeVertexFormat(VertexFormat* format)
{
    FreeVertexFormat(format);
    // One element more than needed is allocated, so a format with no elements still gets an array.
    auto* elements = (SNativeVertexElement*)KZ_ALLOC(sizeof(SNativeVertexElement) * (format->m_NumElements + 1), true);
    for (int i = 0; i < format->m_NumElements; ++i) {
        const VertexFormatElement& e = format->m_pElements[i];
        SNativeVertexElement& n = elements[i];
        switch (e.m_Type) {
        case kzVertexType_Float1:
        case kzVertexType_Float2:
        case kzVertexType_Float3:
        // The type's own value serves as the component count, so kzVertexType_Float1 to
        // kzVertexType_Float4 must keep the values 1 to 4.
        case kzVertexType_Float4: n = {GL_FLOAT, e.m_Type, false, 0}; break;
        case kzVertexType_Colour: n = {GL_UNSIGNED_BYTE, 4, true, 0}; break;
        case kzVertexType_UByte4: n = {GL_UNSIGNED_BYTE, 4, false, 0}; break;
        default: n = {GL_FLOAT, 4, false, 0}; break;
        }
        // Counts the earlier elements of the same usage, the comparison adding 0 or 1. Usages A,
        // B, B, A get the indices 0, 0, 1, 1.
        for (int j = 0; j < i; ++j)
            n.m_UsageIndex += format->m_pElements[j].m_Usage == e.m_Usage;
    }
    format->m_pNative = elements;
}

void FreeVertexFormat(VertexFormat* format)
{
    KZ_FREE(format->m_pNative);
    // CreateNativeVertexFormat calls this first, so a pointer left behind would be freed a second
    // time.
    format->m_pNative = nullptr;
}
