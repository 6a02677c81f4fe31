// Vertex buffers and vertex formats: lookups by id.
// TODO: placeholder until vertex buffers exist.

#include "render/VertexBuffer.h"

Buffer_Vertex** g_BufferVertices = nullptr;
int g_BufferVertexCount = 0;
VertexFormat** g_VertexFormats = nullptr;
int g_VertexFormatCount = 0;

Buffer_Vertex* GetBufferVertex(int id)
{
    return id >= 0 && id < g_BufferVertexCount && g_BufferVertices ? g_BufferVertices[id] : nullptr;
}

VertexFormat* GetVertexFormat(int id)
{
    return id >= 0 && id < g_VertexFormatCount && g_VertexFormats ? g_VertexFormats[id] : nullptr;
}
