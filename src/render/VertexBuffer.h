// Vertex buffers: growable blocks of vertex bytes that scripts fill vertex by vertex in a
// format of their own (VertexFormat.h) and draw with one call, copied into the batch or, once
// frozen, from a buffer object on the graphics card. Buffers are named by their slot in one
// table; a freed slot is reused, lowest first. The script functions come in a checking debug
// set and an unchecked release set (functions/VertexBufferFunctions.cpp).
#pragma once

#include "render/VertexFormat.h"

#include <cstdint>

class Texture;
class VertexBuffer;

// Content: vertex i at bytes i x stride .. (i + 1) x stride - 1, each element at its offset in
// the format, little-endian, no padding. Every byte read or written lies below m_Capacity.
struct Buffer_Vertex {
    uint8_t* m_pData = nullptr;  // memory-manager block of m_Capacity bytes; null once frozen
    uint32_t m_Capacity = 0;
    uint32_t m_WriteOffset = 0;  // start of the vertex being written (debug) or of the next element (release)
    int m_ElementCounter = 0;    // elements written into the current vertex (release writers)
    int m_ElementsPerVertex = 0; // of the building format
    uint32_t m_WrittenBits = 0;  // element bits written into the current vertex (debug writers)
    int m_NumVerts = 0;          // complete vertices
    bool m_Frozen = false;       // the content lives in m_pVB
    int m_BuildFormat = -1;      // format id between vertex_begin and vertex_end, else -1
    int m_Format = -1;           // format id of the finished content, -1 before
    // The building format's stride, kept so that the release writers grow without a lookup
    // (a format deleted while a buffer is being built leaves no pointer behind).
    int m_BuildStride = 0;
    VertexBuffer* m_pVB = nullptr; // the buffer object while frozen

    // Grows the data to capacity + capacity / 2 + step, or to needed bytes when that is more,
    // when fewer than needed bytes are there (the new bytes are zero); false when the block
    // cannot be had or would pass 32 bits.
    bool Grow(uint64_t needed, uint32_t step);
    // The debug writers' element lookup in the format: the first element of that usage and
    // type (FindNextType: of that type, any usage) whose bit is not yet written; -1 when none.
    // *written is set when matching elements exist but all are written.
    int FindNextUsage(const VertexFormat* format, int usage, int type, bool* written) const;
    int FindNextType(const VertexFormat* format, int type, bool* written) const;
    // The complete vertices of stride bytes that lie inside the data (0 for stride 0).
    int DrawableVertices(int stride) const;
};

// The table: a buffer's script id is its slot; null slots are free.
extern Buffer_Vertex** g_VertexBuffers;
extern int g_VertexBufferCount;

// The buffer of an index; null outside the table or for a free slot.
Buffer_Vertex* GetBufferVertex(int index);
// A new empty buffer with a zeroed block of size bytes in the first free slot (the table
// starts at 32 slots and doubles when full); its index, -1 when memory ran out.
int AllocBufferVertex(uint32_t size);
// Frees a buffer's data, buffer object and record and clears its slot; false for an index
// outside the table or a free slot.
bool FreeBufferVertex(int index);
// Deletes the buffer object of every buffer that has one (the frozen flag stays): graphics end.
void InvalidateFrozenVBs();
// Moves the content into a new buffer object and frees the data; false (and nothing changed)
// when buffer objects are not available.
bool _FreezeBuffer(Buffer_Vertex* vb);
// Draws the content as primitives of the kind with the texture (null: none): a frozen buffer
// from its buffer object (nothing when that is gone), otherwise copied into the batch, split
// into whole primitives when it is larger than the batch (point, line and triangle lists
// only). False when the content format no longer exists.
bool SubmitBufferVertex(Buffer_Vertex* vb, int kind, Texture* texture);

// Registers the vertex buffer script functions (the debug set).
void InitBufferVertexFunctions();
// Points the functions that have two versions at the debug (checking) or the release set.
void Setup_VertexBufferFunctions(bool debug);
