// Vertex buffers: the vertex data byte buffers copy from.
// TODO(vertex buffers): placeholder until vertex buffers exist: a table that starts empty.
#pragma once

#include "render/VertexFormat.h"

#include <cstdint>

// A vertex buffer: its data, vertex count, frozen flag (non-null when frozen) and format id.
struct Buffer_Vertex {
    uint8_t* m_pData = nullptr;
    int32_t m_NumVerts = 0;
    void* m_pFrozen = nullptr;
    int32_t m_Format = -1; // -1: none
};

// The placeholder table (pointers by id; null slots are free).
extern Buffer_Vertex** g_BufferVertices;
extern int g_BufferVertexCount;

// The vertex buffer of an id, null when out of range or free.
Buffer_Vertex* GetBufferVertex(int id);
// Deletes the native buffer of every frozen buffer (graphics shutdown); nothing is frozen yet.
void InvalidateFrozenVBs();
