// Buffer objects of recorded 3D geometry and their draws. The attribute pointers are set from
// the shader block's list, as offsets while a buffer object is bound and as addresses otherwise.
#include "render/RecordedGeometry.h"

#include "core/MemoryManager.h"
#include "render/BuiltinShaders.h"
#include "render/Display.h"
#include "render/Graphics.h"
#include "render/VertexBatcher.h"
#include "render/gl/DepthStencilUse.h"
#include "render/gl/GLApi.h"

#include <cstdint>

namespace {

// A null base goes with a bound buffer object. Otherwise base is the address of the first vertex
// to draw, and the pointers hold only while that memory does.
void DrawTriangles(const void* base, int count)
{
    const uintptr_t at = (uintptr_t)base;
    // OpenGL stores the buffer bound at the moment of each pointer call, so every chunk has to set
    // its pointers again after its own bind.
    for (int i = 0; i < g_numActiveAttribs; ++i) {
        const SActiveAttrib& a = g_ActiveAttribs[i];
        g_GL.VertexAttribPointer(a.m_Location, a.m_Components, a.m_Type, a.m_Normalised, a.m_Stride,
                                 (const void*)(at + a.m_Offset));
    }
    DepthStencil_BeforeDraw();
    g_GL.DrawArrays(GL_TRIANGLES, 0, count);
    g_TrianglesDrawn += count;
}

} // namespace

SHWBufferChunk* CreateVertexBuffer(const SVertexNormal_Float* vertices, int n, int* numChunks)
{
    *numChunks = 0;
    if (!g_SupportVBOs || n <= 0 || !vertices)
        return nullptr;
    // Rounded up, so one vertex more than kRecordedChunkVertices gives two chunks, the second
    // holding a single vertex.
    const int count = (n + kRecordedChunkVertices - 1) / kRecordedChunkVertices;
    auto* chunks = (SHWBufferChunk*)KZ_ALLOC(sizeof(SHWBufferChunk) * (size_t)count, true);
    if (!chunks)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        const int first = i * kRecordedChunkVertices;
        const int size = n - first < kRecordedChunkVertices ? n - first : kRecordedChunkVertices;
        GLuint name = 0;
        g_GL.GenBuffers(1, &name);
        // The i chunks already made go together with the array, and *numChunks stays 0.
        if (name == 0) {
            // Drawn from memory instead.
            DeleteVertexBuffers(chunks, i);
            return nullptr;
        }
        g_GL.BindBuffer(GL_ARRAY_BUFFER, name);
        g_GL.BufferData(GL_ARRAY_BUFFER, (GLsizeiptr)size * (GLsizeiptr)sizeof(SVertexNormal_Float), vertices + first,
                        GL_STATIC_DRAW);
        chunks[i] = {name, size};
    }
    // With a buffer left bound, later draws from memory would have their addresses taken as
    // offsets.
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
    *numChunks = count;
    return chunks;
}

void DeleteVertexBuffers(SHWBufferChunk* chunks, int numChunks)
{
    if (!chunks)
        return;
    for (int i = 0; i < numChunks; ++i)
        if (chunks[i].m_Buffer != 0)
            g_GL.DeleteBuffers(1, &chunks[i].m_Buffer);
    KZ_FREE(chunks);
}

// With chunks given, vertices and n are not read. A false return means that nothing was drawn.
bool DrawTriangleLists36(Texture* texture, const SHWBufferChunk* chunks, int numChunks,
                         const SVertexNormal_Float* vertices, int n)
{
    if (!StartShaderBlock((int)sizeof(SVertexNormal_Float)))
        return false;
    Graphics::SetTexture(g_DefaultTextureStage, texture);
    if (chunks) {
        // Each chunk is a separate draw, so a triangle cannot continue from one chunk into the
        // next.
        for (int i = 0; i < numChunks; ++i) {
            g_GL.BindBuffer(GL_ARRAY_BUFFER, chunks[i].m_Buffer);
            DrawTriangles(nullptr, chunks[i].m_Count);
        }
        g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
    } else {
        // Batches are cut to whole triangles: 2500000 vertices go as 999999, 999999 and 500001,
        // and the one left over is not drawn.
        for (int first = 0; n - first >= 3;) {
            int count = n - first < 1000000 ? n - first : 1000000;
            count -= count % 3;
            DrawTriangles(vertices + first, count);
            first += count;
        }
    }
    EndShaderBlock();
    return true;
}
