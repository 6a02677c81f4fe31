// Vertex buffers: lookups by id.
// TODO(vertex buffers): placeholder until vertex buffers exist.

#include "render/VertexBuffer.h"

Buffer_Vertex** g_BufferVertices = nullptr;
int g_BufferVertexCount = 0;

Buffer_Vertex* GetBufferVertex(int id)
{
    return id >= 0 && id < g_BufferVertexCount && g_BufferVertices ? g_BufferVertices[id] : nullptr;
}

void InvalidateFrozenVBs() {}
