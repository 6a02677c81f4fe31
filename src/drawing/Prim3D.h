// The 3D primitive builder: vertices of one primitive at a time (36-byte vertices with normal,
// colour and texture coordinates) collected in a static store and handed to the vertex batch
// when the primitive ends or the store is full, with strip and fan vertices carried over so
// that long strips and fans stay continuous; and the six legacy shapes drawn as ready-made
// primitives. While a model is recorded every hand-over goes to the recorder instead.
//
// Vertex colours mark where they came from in bit 0: clear for the draw colour, set for an
// explicit colour, so that recordings can recolour exactly the draw-colour vertices.
#pragma once

#include "render/VertexFormat.h"

#include <cstdint>

class GraphicsRecorder;

// The store: at most 1001 vertices, the count held, the kind (1 points ... 6 triangle fan),
// the texture id of the primitive (-1: none) and the capacity of the current kind.
constexpr int kPrimStoreSize = 1001;
extern SVertexNormal_Float g_prim_v[kPrimStoreSize];
extern int prim_numb;
extern int prim_kind;
extern int prim_tex;
extern int g_CurrMaxPBVerts;
// Capacity by kind 0 to 6 (triangle lists hold whole triangles, line lists whole pairs).
extern const int sg_nMaxVertsOfKind[7];
// The recorder the hand-overs go to while a model is recorded, else null.
extern GraphicsRecorder* g_pRecorder;

// Starts a primitive of a kind with a texture handle: -1 none, a texture id or a page-entry
// handle (anything else draws without a texture). A kind outside 1 to 6 is never handed over.
void GR_3D_Primitive_Begin(int kind, intptr_t texture);
// Hands the stored vertices over as they are; the store keeps them (ending twice draws twice).
void GR_3D_Primitive_End();

// Vertices: without a colour they take the draw colour; colours are script colours with an
// alpha of 0..1; texture coordinates are mapped into a page entry's rectangle.
void GR_3D_Vertex(float x, float y, float z);
void GR_3D_Vertex_Color(float x, float y, float z, uint32_t colour, float alpha);
void GR_3D_Vertex_Texture(float x, float y, float z, float u, float v);
void GR_3D_Vertex_Texture_Color(float x, float y, float z, float u, float v, uint32_t colour, float alpha);
void GR_3D_Vertex_N(float x, float y, float z, float nx, float ny, float nz);
void GR_3D_Vertex_N_Color(float x, float y, float z, float nx, float ny, float nz, uint32_t colour, float alpha);
void GR_3D_Vertex_N_Texture(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void GR_3D_Vertex_N_Texture_Color(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                  uint32_t colour, float alpha);

// The shapes between the corners (x1, y1, z1) and (x2, y2, z2), in the draw colour, the texture
// repeated hrepeat x vrepeat times with repeat switched on for the shape only. Each discards a
// primitive being built. Curved shapes take 3 to 128 steps around.
void GR_3D_Draw_Block(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat);
void GR_3D_Draw_Cylinder(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                         float hrepeat, float vrepeat, bool closed, int steps);
void GR_3D_Draw_Cone(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                     float vrepeat, bool closed, int steps);
void GR_3D_Draw_Ellipsoid(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture,
                          float hrepeat, float vrepeat, int steps);
// A vertical quad from (x1, y1) to (x2, y2) between z1 and z2; nothing when x and y are equal.
void GR_3D_Draw_Wall(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                     float vrepeat);
// A quad from (x1, y1) to (x2, y2) whose z runs from z1 at x1 to z2 at x2; nothing when x and z
// are equal.
void GR_3D_Draw_Floor(float x1, float y1, float z1, float x2, float y2, float z2, intptr_t texture, float hrepeat,
                      float vrepeat);

// For the shapes: appends a draw-colour vertex with mapped texture coordinates, and hands the
// store over.
void Prim3D_AddShapeVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void Prim3D_HandOver();
