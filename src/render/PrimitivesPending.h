// The user primitive and the rectangle of the 2D primitives, as the paths and the motion grid
// draw through them.
// TODO(2D primitives): placeholder until the 2D primitives exist: the user primitive collects
// its kind, texture and vertices as the real one does, but nothing is drawn.
#pragma once

#include <cstdint>

// A collected vertex: position, depth, colour (0xAABBGGRR) and texture coordinate.
struct SPrimVertexPending {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// The user primitive under construction: at most 1001 vertices, its kind and texture.
extern SPrimVertexPending prim_v[1001];
extern int g_NumPrims;
extern int g_PrimType;
extern int g_PrimTexture;

// Starts a user primitive of a kind (1 points ... 6 triangle fan) with a texture (-1 none).
void GR_Draw_Primitive_Begin(int kind, intptr_t texture);
// Adds a vertex in the draw colour; beyond 1001 vertices further ones are ignored.
void GR_Draw_Vertex(float x, float y);
// Draws the collected primitive.
void GR_Draw_Primitive_End();
// A rectangle with four corner colours (top-left, top-right, bottom-right, bottom-left) in the
// draw alpha, outlined or filled.
void GR_Draw_Rectangle_Ext(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                           bool outline);
