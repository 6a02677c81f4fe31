// Vertex buffers and vertex formats: the vertex data byte buffers copy from.
// TODO: placeholder until vertex buffers exist: tables that start empty.
#pragma once

#include <cstdint>

// A vertex buffer: its data, vertex count, frozen flag (non-null when frozen) and format id.
struct Buffer_Vertex {
    uint8_t* m_pData = nullptr;
    int32_t m_NumVerts = 0;
    void* m_pFrozen = nullptr;
    int32_t m_Format = -1; // -1: none
};

// A vertex format; m_ByteSize is the bytes per vertex.
struct VertexFormat {
    int32_t m_ByteSize = 0;
};

// The placeholder tables (pointers by id; null slots are free).
extern Buffer_Vertex** g_BufferVertices;
extern int g_BufferVertexCount;
extern VertexFormat** g_VertexFormats;
extern int g_VertexFormatCount;

// The vertex buffer of an id, null when out of range or free.
Buffer_Vertex* GetBufferVertex(int id);
// The vertex format of an id, null when unknown.
VertexFormat* GetVertexFormat(int id);
