// Texture-page drawing: a table texture or a texture-page entry turned into one textured quad
// (six vertices of format 24, a triangle list, z = GR_Depth) or a run of tiles in the vertex
// batcher. Colours are script colours (red in the low byte) with an alpha of 0..1. Every
// function returns false when the id or entry is not valid or its texture not in use, and true
// when it drew or had nothing to draw. Angles are in radians.
#pragma once

#include <cstdint>

class Texture;
struct KZTPageEntry;

// Corner-id mode: textured quads carry their corner in the low bits of red (bit 0) and blue
// (bit 16) of their vertex colours.
extern bool g_MarkVerts;

// The table texture's image at (x, y), white with the draw alpha.
bool GR_Texture_Draw_Simple(int id, float x, float y);
// The entry at its untrimmed place for (x, y), white with the draw alpha.
bool GR_Texture_Draw_Simple(KZTPageEntry* entry, float x, float y);
// The table texture's image stretched over (x, y)-(x + w, y + h).
bool GR_Texture_Draw_Stretched(int id, float x, float y, float w, float h, uint32_t colour, float alpha);
// The image scaled and rotated about (x, y), with (xo, yo) of the image at (x, y).
bool GR_Texture_Draw(int id, float xo, float yo, float x, float y, float sx, float sy, float angle, uint32_t colour,
                     float alpha);
bool GR_Texture_Draw(KZTPageEntry* entry, float xo, float yo, float x, float y, float sx, float sy, float angle,
                     uint32_t colour, float alpha);
// The entry with its corners given (top-left, top-right, bottom-right, bottom-left).
bool GR_Texture_Draw_Pos(KZTPageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, uint32_t colour, float alpha);
// The rectangle (left, top, width, height) of the image, scaled and rotated about (x, y); for an
// entry the rectangle is of the untrimmed image and is clipped to the stored one.
bool GR_Texture_Draw_Part(int id, float left, float top, float width, float height, float x, float y, float sx,
                          float sy, float angle, uint32_t colour, float alpha);
bool GR_Texture_Draw_Part(KZTPageEntry* entry, float left, float top, float width, float height, float x, float y,
                          float sx, float sy, float angle, uint32_t colour, float alpha);
// The same with a colour per corner (top-left, top-right, bottom-right, bottom-left).
bool GR_Texture_Draw_Part_Color(int id, float left, float top, float width, float height, float x, float y, float sx,
                                float sy, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha);
bool GR_Texture_Draw_Part_Color(KZTPageEntry* entry, float left, float top, float width, float height, float x,
                                float y, float sx, float sy, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                uint32_t c4, float alpha);
// Copies of the image repeated across and/or down over an area (left, top, width, height) of
// the room. The entry variant covers the room extents the current view shows instead.
bool GR_Texture_Draw_Tiled(int id, float xo, float yo, float x, float y, float sx, float sy, bool htiled,
                           bool vtiled, float left, float top, float width, float height, uint32_t colour,
                           float alpha);
bool GR_Texture_Draw_Tiled(KZTPageEntry* entry, float xo, float yo, float x, float y, float sx, float sy,
                           bool htiled, bool vtiled, float left, float top, float width, float height,
                           uint32_t colour, float alpha);
// A quad exactly as given: corners, texture coordinates (ul, vt)-(ur, vb) and corner colours
// (vertex colours, taken as they are).
void DrawIt_Color(Texture* texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  float ul, float vt, float ur, float vb, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4);
