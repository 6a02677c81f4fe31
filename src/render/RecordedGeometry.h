// The graphics-card side of recorded 3D geometry: triangle lists of 36-byte vertices uploaded
// once into static buffer objects in chunks of whole triangles, and drawn with the built-in
// program of the format (or the user's), from those buffers or straight from memory.
#pragma once

#include "render/VertexFormat.h"

class Texture;

// One buffer object and the vertices it holds.
struct SHWBufferChunk {
    unsigned m_Buffer;
    int m_Count;
};

// Vertices per buffer object (a multiple of 3).
constexpr int kRecordedChunkVertices = 999999;

// Uploads n vertices in chunks of kRecordedChunkVertices (the last holds the rest) with static
// usage; a new memory-manager array of the chunks and their number through numChunks, or null
// (0 chunks) without buffer-object support or when a buffer cannot be made.
SHWBufferChunk* CreateVertexBuffer(const SVertexNormal_Float* vertices, int n, int* numChunks);
// Deletes the chunks' buffer objects and frees the array (null is ignored).
void DeleteVertexBuffers(SHWBufferChunk* chunks, int numChunks);
// Draws triangle lists with the texture (null: none) on the default stage: the chunks when
// given, else the n vertices in memory in whole triangles (one or two left over are not drawn).
// False, drawing nothing, when no program can be started for the format.
bool DrawTriangleLists36(Texture* texture, const SHWBufferChunk* chunks, int numChunks,
                         const SVertexNormal_Float* vertices, int n);
