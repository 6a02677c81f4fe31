// A recording of a model for one texture: every vertex the primitive builder handed over while
// the model was replayed, in three groups (triangles, lines, points) with strips and fans turned
// into plain lists, drawn again on later draws (the triangles from graphics-card buffers made
// once) and recoloured in place when the draw colour changes.
#pragma once

#include "render/RecordedGeometry.h"
#include "render/VertexFormat.h"

#include <cstdint>

class Texture;

// One group of recorded vertices: a memory-manager array, its count and capacity.
struct SRecordedGroup {
    SVertexNormal_Float* m_pVerts = nullptr;
    int m_Count = 0;
    int m_Capacity = 0;
};

class GraphicsRecorder {
public:
    // The colour marking a recording that no draw colour reaches.
    static constexpr uint32_t kNoDrawColour = 1;

    GraphicsRecorder(uint32_t colour, int32_t textureKey, Texture* texture)
        : m_Colour(colour), m_TextureKey(textureKey), m_pTexture(texture)
    {
    }
    // Deletes the graphics-card buffers and frees the three arrays.
    ~GraphicsRecorder();
    GraphicsRecorder(const GraphicsRecorder&) = delete;
    GraphicsRecorder& operator=(const GraphicsRecorder&) = delete;

    // Appends a hand-over of n vertices of a kind (1 points ... 6 fan; other kinds as points)
    // to its group, strips and fans as lists. Vertices that no longer fit are dropped.
    void AddPrims(int kind, int n, const SVertexNormal_Float* vertices);
    // Gives every vertex that took the recording's draw colour the colour c (bit 0 cleared) and
    // drops the graphics-card buffers; nothing for a recording no draw colour reaches.
    void ChangeColour(uint32_t c);
    // Draws the recording placed at (x, y, z) inside the world transform, texture repeat on.
    void Draw(float x, float y, float z);
    // Deletes the triangles' graphics-card buffers (made again at the next draw).
    void DeleteHWBuffers();
    // Room for request more vertices (capacity = request when 0, else doubled until they fit),
    // or with -1 the capacity cut to the count; false when the array cannot grow.
    static bool ReAllocVerts(SRecordedGroup& group, int request);

    GraphicsRecorder* m_pNext = nullptr;
    GraphicsRecorder* m_pPrev = nullptr;
    uint32_t m_Colour;     // the draw colour recorded, bit 0 clear; or kNoDrawColour
    int32_t m_TextureKey;  // the texture handle drawn with
    Texture* m_pTexture;   // what the recording draws with (null: none)
    SRecordedGroup m_Triangles, m_Lines, m_Points;
    SHWBufferChunk* m_pChunks = nullptr; // the triangles' buffers, or null
    int m_NumChunks = 0;
};
