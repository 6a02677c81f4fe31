// The immediate-mode 2D primitives: clearing the render target, points, thin and wide lines,
// triangles, rectangles, circles and ellipses, rounded rectangles, user-built primitives,
// arrows, bevelled buttons and health bars. Every shape writes its vertices straight into the
// vertex batcher at z = GR_Depth; untextured shapes use the solid white texture. Coordinates
// are room (or GUI) pixels; colours given as script colours take the draw alpha.
#pragma once

#include "render/DrawColour.h"
#include "render/VertexFormat.h"

#include <cstdint>

struct KZTPageEntry;

// Segments of a full circle (a multiple of 4 from 4 to 64) and cos/sin of 2 pi k / steps for
// k = 0 .. steps.
extern int g_circle_steps;
extern float g_circle_cos[65];
extern float g_circle_sin[65];
// Scale of the 0.01-pixel nudge and of the filled extension (1, 1; nothing changes them).
extern float g_CoordFixScaleX;
extern float g_CoordFixScaleY;

// The user primitive under construction: at most 1001 vertices, its kind (1 points ... 6
// triangle fan), its texture id (-1 none), the page entry it was given (or null) and the size
// of that entry's page texture.
extern SVertex_Float prim_v[1001];
extern int g_NumPrims;
extern int g_PrimType;
extern int g_PrimTexture;
extern KZTPageEntry* g_pPrimTPE;
extern float g_PrimTexturewidth;
extern float g_PrimTextureheight;

// Sets 24 circle steps with their tables; once at start-up.
void INITIALIZE_Graphics_Draw();

// Flushes the batch and clears colour, depth and stencil to a vertex colour.
void GR_Draw_Clear(uint32_t colour);
// GR_Draw_Clear with a script colour and an alpha of 0..1.
void GR_Draw_Clear_Alpha(uint32_t colour, float alpha);

// A point in the draw colour; in a script colour with the draw alpha.
void KZQSL_draw_point(float x, float y);
void KZQSL_draw_point_ext(float x, float y, uint32_t colour);
// A one-pixel line in the draw colour; with a colour at each end.
void GR_Draw_Line(float x1, float y1, float x2, float y2);
void GR_Draw_Line_Ext(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2);
// A line of a width (nothing when its length is 0); with a colour at each end.
void GR_Draw_Line_Width(float x1, float y1, float x2, float y2, float width);
void GR_Draw_Line_Width_Ext(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2);
// A triangle, outlined or filled; with a colour at each corner.
void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void GR_Draw_Triangle_Ext(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2, uint32_t c3,
                          bool outline);
// A rectangle in the draw colour: the outline through the corner pixels, or filled over them.
void KZQSL_draw_rectangle(float x1, float y1, float x2, float y2, bool outline);
// A rectangle with four corner colours (top-left, top-right, bottom-right, bottom-left).
void GR_Draw_Rectangle_Ext(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, bool outline);
// Segments of following circles, ellipses and rounded rectangles (see g_circle_steps).
void GR_Draw_Circle_Precision(int steps);
// A circle; with a centre and an edge colour.
void GR_Draw_Circle(float x, float y, float r, bool outline);
void GR_Draw_Circle_Ext(float x, float y, float r, uint32_t centre, uint32_t edge, bool outline);
// The ellipse inside a bounding box; with a centre and an edge colour.
void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void GR_Draw_Ellipse_Ext(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
// A rectangle with corners rounded by quarter ellipses of a width and height; with a centre
// and an edge colour.
void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float cw, float ch, bool outline);
void GR_Draw_RoundRect_Ext(float x1, float y1, float x2, float y2, float cw, float ch, uint32_t centre, uint32_t edge,
                           bool outline);
// An arrow from (x1, y1) to (x2, y2) whose head is at most size long (nothing for length 0).
void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size);
// A bevelled button, raised when up.
void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up);
// A health bar: amount 0..100 fills from a side by direction (0 left, 1 right, 2 top, 3 bottom)
// in a colour between those at 0, 50 and 100, over an optional back and black border.
void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t c0, uint32_t c50, uint32_t c100,
                       int direction, bool showBack, bool showBorder);

// Starts a user primitive of a kind with a texture: a texture id, -1 for none, or a page-entry
// handle. Any other value is a fatal "Illegal texture supplied." error.
void GR_Draw_Primitive_Begin(int kind, intptr_t texture);
// Adds a vertex: in the draw colour, or a script colour with an alpha of 0..1, with texture
// coordinates 0 or (u, v). Vertices beyond 1001 are dropped.
void GR_Draw_Vertex(float x, float y);
void GR_Draw_Vertex_Color(float x, float y, uint32_t colour, float alpha);
void GR_Draw_Vertex_Texture(float x, float y, float u, float v);
void GR_Draw_Vertex_Texture_Color(float x, float y, float u, float v, uint32_t colour, float alpha);
// Draws the collected vertices when they make at least one whole primitive of the kind; they
// stay collected (a second End draws them again).
void GR_Draw_Primitive_End();
