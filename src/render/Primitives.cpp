// The 2D shapes of the GR_ interface. Every shape reserves its vertices from the batcher and
// writes them in place, so consecutive shapes of one kind and format share a batch.
//
// Coordinates are nudged by 0.01 pixel (points, lines, outlines) so that a line drawn on a whole
// pixel coordinate lands inside that pixel rather than on its edge; filled rectangles extend
// their right and bottom edges by one pixel so that (0, 0)-(9, 9) covers ten pixels each way.
#include "render/Primitives.h"

#include "render/Draw3D.h"
#include "render/Graphics.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"

#include <algorithm>
#include <cmath>

int g_circle_steps = 24;
float g_circle_cos[65];
float g_circle_sin[65];
float g_CoordFixScaleX = 1.0f;
float g_CoordFixScaleY = 1.0f;

namespace {

// Untextured shapes draw with the solid white texture made at display start (before it, the
// batcher's blank texture, which is white too).
Texture* White() { return g_SolidWhiteTexturePtr ? g_SolidWhiteTexturePtr->texture : nullptr; }

template <class V>
V* Alloc(ePrimType kind, int n)
{
    return (V*)Graphics::AllocVerts(kind, White(), (int)sizeof(V), n);
}

float NudgeX() { return 0.01f * g_CoordFixScaleX; }
float NudgeY() { return 0.01f * g_CoordFixScaleY; }

// A script colour with the draw alpha.
uint32_t WithAlpha(uint32_t colour) { return GR_Color_To_D3DColor(colour, (uint32_t)Draw_Alpha); }

// The maximum edge of a shape moves off a whole number so that it rounds the same way as the
// rest of the edge.
float WholeNumberFix(float m) { return std::floor(m) == m ? m + 0.01f : m; }

SVertex_NoTex V16(float x, float y, uint32_t colour) { return {x, y, GR_Depth, colour}; }
SVertex_Float V24(float x, float y, uint32_t colour) { return {x, y, GR_Depth, colour, 0.0f, 0.0f}; }

void Point(float x, float y, uint32_t colour)
{
    if (auto* v = Alloc<SVertex_NoTex>(ePrim_PointList, 1))
        v[0] = V16(x + NudgeX(), y + NudgeY(), colour);
}

void Line(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2)
{
    auto* v = Alloc<SVertex_NoTex>(ePrim_LineList, 2);
    if (!v)
        return;
    v[0] = V16(x1 + NudgeX(), y1 + NudgeY(), c1);
    v[1] = V16(x2 + NudgeX(), y2 + NudgeY(), c2);
}

void WideLine(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f)
        return;
    const float h = width * 0.5f;
    const float ox = -dy / len * h, oy = dx / len * h;
    x1 += NudgeX();
    y1 += NudgeY();
    x2 += NudgeX();
    y2 += NudgeY();
    auto* v = Alloc<SVertex_NoTex>(ePrim_TriangleFan, 4);
    if (!v)
        return;
    v[0] = V16(x1 + ox, y1 + oy, c1);
    v[1] = V16(x2 + ox, y2 + oy, c2);
    v[2] = V16(x2 - ox, y2 - oy, c2);
    v[3] = V16(x1 - ox, y1 - oy, c1);
}

void Triangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2, uint32_t c3,
              bool outline)
{
    const float nx = NudgeX(), ny = NudgeY();
    auto* v = Alloc<SVertex_Float>(outline ? ePrim_LineStrip : ePrim_TriangleList, outline ? 4 : 3);
    if (!v)
        return;
    v[0] = V24(x1 + nx, y1 + ny, c1);
    v[1] = V24(x2 + nx, y2 + ny, c2);
    v[2] = V24(x3 + nx, y3 + ny, c3);
    if (outline)
        v[3] = v[0];
}

// Six vertices (two triangles) filling left..right x top..bottom.
void FillQuad(float l, float t, float r, float b, uint32_t colour)
{
    auto* v = Alloc<SVertex_Float>(ePrim_TriangleList, 6);
    if (!v)
        return;
    v[0] = V24(l, t, colour);
    v[1] = V24(r, t, colour);
    v[2] = V24(r, b, colour);
    v[3] = v[2];
    v[4] = V24(l, b, colour);
    v[5] = v[0];
}

// The filled rectangle of draw_rectangle: corners sorted, right and bottom one pixel further.
void FillRectangle(float x1, float y1, float x2, float y2, uint32_t colour)
{
    FillQuad(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + g_CoordFixScaleX,
             std::max(y1, y2) + g_CoordFixScaleY, colour);
}

// The ellipse inside a box as a line strip around its edge or a triangle list of slices from
// the centre; colours are vertex colours.
void _Draw_Ellipse(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    const float cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const float rx = std::abs(x1 - x2) * 0.5f, ry = std::abs(y1 - y2) * 0.5f;
    const int steps = g_circle_steps;
    auto* v = Alloc<SVertex_NoTex>(outline ? ePrim_LineStrip : ePrim_TriangleList, outline ? steps + 1 : steps * 3);
    if (!v)
        return;
    auto edgePoint = [&](int k) { return V16(cx + g_circle_cos[k] * rx, cy + g_circle_sin[k] * ry, edge); };
    if (outline) {
        for (int k = 0; k <= steps; ++k)
            v[k] = edgePoint(k);
        return;
    }
    for (int k = 0; k < steps; ++k) {
        *v++ = V16(cx, cy, centre);
        *v++ = edgePoint(k);
        *v++ = edgePoint(k + 1);
    }
}

// A rounded rectangle as one ring of steps + 4 edge vertices (four quarter ellipses; the index
// repeated at each seam makes the straight edges) around a centre: a fan when filled, a line
// strip that starts and ends on the ring when outlined.
void _Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerW, float cornerH, uint32_t centre,
                     uint32_t edge, bool outline)
{
    const float w = std::abs(x2 - x1), h = std::abs(y2 - y1);
    const float cw = std::min(cornerW, w), ch = std::min(cornerH, h);
    const float a = w - cw, b = h - ch, sx = x1 + x2, sy = y1 + y2;
    const int s = g_circle_steps, q = s / 4, half = s / 2, t = 3 * s / 4;
    auto* v = Alloc<SVertex_Float>(outline ? ePrim_LineStrip : ePrim_TriangleFan, s + 6);
    if (!v)
        return;
    int n = 0;
    v[n++] = V24(sx * 0.5f, sy * 0.5f, centre);
    auto run = [&](int from, int to, float da, float db) {
        for (int k = from; k <= to; ++k)
            v[n++] = V24((g_circle_cos[k] * cw + sx + da) * 0.5f, (g_circle_sin[k] * ch + sy + db) * 0.5f, edge);
    };
    run(0, q, a, b);     // bottom-right
    run(q, half, -a, b); // bottom-left
    run(half, t, -a, -b); // top-left
    run(t, s, a, -b);    // top-right
    v[n] = v[1];
    if (outline)
        v[0] = v[1];
}

void RoundRect(float x1, float y1, float x2, float y2, float cw, float ch, uint32_t centre, uint32_t edge,
               bool outline)
{
    const float l = std::min(x1, x2), t = std::min(y1, y2);
    const float r = WholeNumberFix(std::max(x1, x2)), b = WholeNumberFix(std::max(y1, y2));
    _Draw_RoundRect(l, t, r, b, cw, ch, centre, edge, outline);
}

} // namespace

void INITIALIZE_Graphics_Draw() { GR_Draw_Circle_Precision(24); }

void GR_Draw_Clear(uint32_t colour)
{
    Graphics::Flush();
    auto clear = [colour] { Graphics::Clear(colour, 1.0f, 0, eClear_Colour | eClear_DepthStencil); };
    // A surface drawn over whole has a texture that can be larger than the surface: the texel
    // row and column just past the surface, which filtering reads at its edges, are cleared too.
    const RSurface* s = currenttargets[0] != -1 ? GR_Surface_Get(currenttargets[0]) : nullptr;
    const Texture* t = s ? GR_Texture_Get_Surface(s->texture) : nullptr;
    if (!t || g_ViewPortX != 0 || g_ViewPortY != 0 || g_ViewPortW != s->width || g_ViewPortH != s->height ||
        (t->m_Width == s->width && t->m_Height == s->height)) {
        clear();
        return;
    }
    GR_D3D_Set_View_Port(0, 0, std::min(s->width + 1, t->m_Width), std::min(s->height + 1, t->m_Height));
    clear();
    GR_D3D_Set_View_Port(0, 0, s->width, s->height);
}

void GR_Draw_Clear_Alpha(uint32_t colour, float alpha)
{
    GR_Draw_Clear(colour | (uint32_t)ConvertAlpha(alpha) << 24);
}

void KZQSL_draw_point(float x, float y) { Point(x, y, Draw_Color); }

void KZQSL_draw_point_ext(float x, float y, uint32_t colour) { Point(x, y, WithAlpha(colour)); }

void GR_Draw_Line(float x1, float y1, float x2, float y2) { Line(x1, y1, x2, y2, Draw_Color, Draw_Color); }

void GR_Draw_Line_Ext(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2)
{
    Line(x1, y1, x2, y2, WithAlpha(c1), WithAlpha(c2));
}

void GR_Draw_Line_Width(float x1, float y1, float x2, float y2, float width)
{
    WideLine(x1, y1, x2, y2, width, Draw_Color, Draw_Color);
}

void GR_Draw_Line_Width_Ext(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2)
{
    WideLine(x1, y1, x2, y2, width, WithAlpha(c1), WithAlpha(c2));
}

void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline)
{
    Triangle(x1, y1, x2, y2, x3, y3, Draw_Color, Draw_Color, Draw_Color, outline);
}

void GR_Draw_Triangle_Ext(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                          uint32_t c3, bool outline)
{
    Triangle(x1, y1, x2, y2, x3, y3, WithAlpha(c1), WithAlpha(c2), WithAlpha(c3), outline);
}

void KZQSL_draw_rectangle(float x1, float y1, float x2, float y2, bool outline)
{
    const uint32_t c = Draw_Color;
    if (!outline) {
        FillRectangle(x1, y1, x2, y2, c);
        return;
    }
    const float l = std::min(x1, x2) + NudgeX(), t = std::min(y1, y2) + NudgeY();
    const float r = std::max(x1, x2) + NudgeX(), b = std::max(y1, y2) + NudgeY();
    if (auto* v = Alloc<SVertex_Float>(ePrim_LineStrip, 5)) {
        v[0] = V24(l, t, c);
        v[1] = V24(r, t, c);
        v[2] = V24(r, b, c);
        v[3] = V24(l, b, c);
        v[4] = v[0];
    }
    // The line strip can leave the corner pixels out; four points fill them.
    if (auto* v = Alloc<SVertex_Float>(ePrim_PointList, 4)) {
        v[0] = V24(l, t, c);
        v[1] = V24(r, t, c);
        v[2] = V24(r, b, c);
        v[3] = V24(l, b, c);
    }
}

void GR_Draw_Rectangle_Ext(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                           uint32_t c4, bool outline)
{
    if (outline) {
        x1 += NudgeX();
        y1 += NudgeY();
        x2 += NudgeX();
        y2 += NudgeY();
    } else {
        x2 += g_CoordFixScaleX;
        y2 += g_CoordFixScaleY;
    }
    const float l = std::min(x1, x2), t = std::min(y1, y2);
    const float r = WholeNumberFix(std::max(x1, x2)), b = WholeNumberFix(std::max(y1, y2));
    auto* v = Alloc<SVertex_Float>(outline ? ePrim_LineStrip : ePrim_TriangleFan, 5);
    if (!v)
        return;
    v[0] = V24(l, t, WithAlpha(c1));
    v[1] = V24(r, t, WithAlpha(c2));
    v[2] = V24(r, b, WithAlpha(c3));
    v[3] = V24(l, b, WithAlpha(c4));
    v[4] = v[0];
}

void GR_Draw_Circle_Precision(int steps)
{
    steps = steps > 64 ? 64 : std::max(steps, 4) & ~3;
    g_circle_steps = steps;
    for (int k = 0; k <= steps; ++k) {
        const float angle = 3.14159265f * (float)(2 * k) / (float)steps;
        g_circle_cos[k] = std::cos(angle);
        g_circle_sin[k] = std::sin(angle);
    }
}

void GR_Draw_Circle(float x, float y, float r, bool outline)
{
    _Draw_Ellipse(x - r, y - r, x + r, y + r, Draw_Color, Draw_Color, outline);
}

void GR_Draw_Circle_Ext(float x, float y, float r, uint32_t centre, uint32_t edge, bool outline)
{
    _Draw_Ellipse(x - r, y - r, x + r, y + r, WithAlpha(centre), WithAlpha(edge), outline);
}

void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline)
{
    _Draw_Ellipse(x1, y1, x2, y2, Draw_Color, Draw_Color, outline);
}

void GR_Draw_Ellipse_Ext(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    _Draw_Ellipse(x1, y1, x2, y2, WithAlpha(centre), WithAlpha(edge), outline);
}

void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float cw, float ch, bool outline)
{
    RoundRect(x1, y1, x2, y2, cw, ch, Draw_Color, Draw_Color, outline);
}

void GR_Draw_RoundRect_Ext(float x1, float y1, float x2, float y2, float cw, float ch, uint32_t centre,
                           uint32_t edge, bool outline)
{
    RoundRect(x1, y1, x2, y2, cw, ch, WithAlpha(centre), WithAlpha(edge), outline);
}

void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size)
{
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0f)
        return;
    const float s = std::min(size, len);
    const float g = s * dx / len, h = s * dy / len;
    const float bx = x2 - g, by = y2 - h;
    const float nx = NudgeX(), ny = NudgeY();
    const uint32_t c = Draw_Color;
    Line(x1, y1, x2, y2, c, c);
    // The head: half as wide on each side as a third of its length.
    auto* v = Alloc<SVertex_Float>(ePrim_TriangleList, 3);
    if (!v)
        return;
    v[0] = V24(bx - h / 3.0f + nx, by + g / 3.0f + ny, c);
    v[1] = V24(x2 + nx, y2 + ny, c);
    v[2] = V24(bx + h / 3.0f + nx, by - g / 3.0f + ny, c);
}

void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up)
{
    const float l = x1 + NudgeX(), t = y1 + NudgeY(), r = x2 + NudgeX(), b = y2 + NudgeY();
    const uint32_t light = WithAlpha(0xFFFFFF), dark = WithAlpha(0x808080);
    const uint32_t upperLeft = up ? light : dark, lowerRight = up ? dark : light;
    if (auto* v = Alloc<SVertex_Float>(ePrim_TriangleList, 6)) {
        v[0] = V24(l, t, upperLeft);
        v[1] = V24(r, t, upperLeft);
        v[2] = V24(l, b, upperLeft);
        v[3] = V24(l, b, lowerRight);
        v[4] = V24(r, t, lowerRight);
        v[5] = V24(r, b, lowerRight);
    }
    FillRectangle(x1 + 2.0f, y1 + 2.0f, x2 - 2.0f, y2 - 2.0f, Draw_Color);
}

void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t c0,
                       uint32_t c50, uint32_t c100, int direction, bool showBack, bool showBorder)
{
    const float bx1 = x1, by1 = y1, bx2 = x2, by2 = y2;
    auto border = [&] { GR_Draw_Rectangle_Ext(bx1, by1, bx2, by2, 0, 0, 0, 0, true); };
    if (showBack) {
        GR_Draw_Rectangle_Ext(x1, y1, x2, y2, back, back, back, back, false);
        if (showBorder)
            border();
    }
    // Written so that NaN counts as 0.
    amount = amount > 0.0f ? std::min(amount, 100.0f) : 0.0f;
    if (amount == 0.0f)
        return;
    const float r = amount / 100.0f;
    switch (direction) {
    case 1:
        x1 = x2 + r * (x1 - x2);
        break;
    case 2:
        y2 = y1 + r * (y2 - y1);
        break;
    case 3:
        y1 = y2 + r * (y1 - y2);
        break;
    default:
        x2 = x1 + r * (x2 - x1);
        break;
    }
    const uint32_t colour =
        amount > 50.0f ? GR_Color_Merge(c50, c100, (amount - 50.0f) * 0.02f) : GR_Color_Merge(c0, c50, amount * 0.02f);
    GR_Draw_Rectangle_Ext(x1, y1, x2, y2, colour, colour, colour, colour, false);
    if (showBorder)
        border();
}
