// Drawing strings in a font. A texture font writes one six-vertex quad per glyph into the
// current batch (one texture for the whole string, so no batch break); the four-colour variants
// draw each glyph as a part of the font's image with colours interpolated along the string; a
// sprite font draws its glyphs as sprite frames.
#include "assets/FontWZ.h"

#include "assets/Sprite.h"
#include "core/Colour.h"
#include "render/Draw3D.h"
#include "render/TexturePageDraw.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRotationLimit = 0.001f;

// alpha x 255 truncated, clamped to 0..255 (NaN gives 0).
uint32_t AlphaByte(float alpha)
{
    const float a = alpha * 255.0f;
    return a >= 255.0f ? 255u : a > 0.0f ? (uint32_t)a : 0u;
}

// The four corner colours: all the same, or with corner ids in the low bits of red and blue.
struct SCornerColours {
    uint32_t tl, tr, br, bl;
};
SCornerColours Corners(uint32_t colour)
{
    if (!g_MarkVerts)
        return {colour, colour, colour, colour};
    const uint32_t tl = colour & ~0x10001u;
    return {tl, tl + 1, tl + 0x10000, colour | 0x10001u};
}

// The texture a string draws from and its coordinate scales.
struct SGlyphSource {
    Texture* texture = nullptr;
    float tu = 0, tv = 0;
    float ex = 0, ey = 0; // the entry's place on its page
    bool entry = false;
};

// The pen of a (possibly rotated) string: it moves along the baseline direction (c, -s).
struct SPen {
    float x, y, s, c;
    // A pen at (x, y) turned by angle degrees when rotate is set, else level.
    static SPen At(float x, float y, float angle, bool rotate)
    {
        return {x, y, rotate ? sinf(angle * kDegreesToRadians) : 0.0f, rotate ? cosf(angle * kDegreesToRadians) : 1.0f};
    }
    void Advance(float d)
    {
        x += d * c;
        y -= d * s;
    }
};

} // namespace

void CFontWZ::Draw_String(float x, float y, const uint16_t* text, uint32_t colour, float alpha)
{
    Draw_String_Transformed(x, y, text, m_ScaleX, m_ScaleY, 0.0f, colour, alpha);
}

void CFontWZ::Draw_String_Transformed(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                      uint32_t colour, float alpha)
{
    if (!text)
        return;
    if (m_Sprite >= 0) {
        DrawSpriteString(x, y, text, xs, ys, angle, colour, alpha);
        return;
    }
    SGlyphSource src;
    if (m_pTPE) {
        const STextureEntry* page = TPageEntry_Page(m_pTPE);
        if (!page)
            return;
        src = {page->texture, page->uScale, page->vScale, (float)m_pTPE->x, (float)m_pTPE->y, true};
    } else if (GR_Texture_Exists(m_Texture)) {
        const STextureEntry* e = tex_textures[m_Texture];
        src = {e->texture, e->uScale, e->vScale, 0, 0, false};
    } else
        return;
    const SCornerColours col = Corners(colour | AlphaByte(alpha) << 24);
    const float h = m_HalfPixel;
    const bool rotate = std::abs(angle) >= kRotationLimit;
    SPen pen = SPen::At(x, y, angle, rotate);
    for (; *text; ++text) {
        const KZGlyph2* g = GetGlyph(*text);
        if (!g)
            continue;
        auto* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, src.texture, 24, 6);
        if (!v)
            return;
        const float w = g->w * xs, gh = g->h * ys;
        float px[4], py[4]; // top-left, top-right, bottom-right, bottom-left
        if (!rotate) {
            const float gx = pen.x + g->offset * xs;
            px[0] = px[3] = gx - h;
            px[1] = px[2] = gx + w + h;
            py[0] = py[1] = y - h;
            py[2] = py[3] = y + gh + h;
        } else {
            const float ax = pen.x + g->offset * xs * pen.c, ay = pen.y - g->offset * xs * pen.s;
            px[0] = ax - h;
            py[0] = ay - h;
            px[1] = ax + w * pen.c - h;
            py[1] = ay - w * pen.s - h;
            px[2] = ax + w * pen.c + gh * pen.s + h;
            py[2] = ay - w * pen.s + gh * pen.c + h;
            px[3] = ax + gh * pen.s + h;
            py[3] = ay + gh * pen.c + h;
        }
        const float hx = src.entry ? h : 0.0f;
        const float u0 = (src.ex + g->x - hx) * src.tu, v0 = (src.ey + g->y - hx) * src.tv;
        const float u1 = (src.ex + g->x + g->w + hx) * src.tu, v1 = (src.ey + g->y + g->h + hx) * src.tv;
        const SVertex_Float corners[4] = {{px[0], py[0], GR_Depth, col.tl, u0, v0},
                                          {px[1], py[1], GR_Depth, col.tr, u1, v0},
                                          {px[2], py[2], GR_Depth, col.br, u1, v1},
                                          {px[3], py[3], GR_Depth, col.bl, u0, v1}};
        v[0] = corners[0];
        v[1] = corners[1];
        v[2] = v[3] = corners[2];
        v[4] = corners[3];
        v[5] = corners[0];
        pen.Advance(g->shift * xs);
    }
}

void CFontWZ::DrawSpriteString(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                               uint32_t colour, float alpha)
{
    CSprite* sprite = Sprite_Data(m_Sprite);
    if (!sprite)
        return;
    // Below the rotation limit the string is drawn as unrotated.
    const bool rotate = std::abs(angle) >= kRotationLimit;
    SPen pen = SPen::At(x, y, angle, rotate);
    for (; *text; ++text) {
        const KZGlyph2* g = GetGlyph(*text);
        if (!g)
            continue;
        // A blank only moves the pen. A frame is placed by its origin at the pen moved along the
        // line by the glyph's offset.
        if (g->code != 32)
            sprite->Draw(g->w, pen.x + g->offset * xs * pen.c, pen.y - g->offset * xs * pen.s, xs, ys,
                         rotate ? angle : 0.0f, colour, alpha);
        pen.Advance(g->shift * xs);
    }
}

void CFontWZ::DrawSpriteGlyph(const KZGlyph2* g, float x, float y, float xs, float ys, float angle, uint32_t tl,
                              uint32_t tr, uint32_t br, uint32_t bl, float alpha)
{
    CSprite* sprite = Sprite_Data(m_Sprite);
    if (sprite && g->code != 32)
        sprite->DrawGeneral(g->w, 0, 0, (float)sprite->m_width, (float)sprite->m_height, x, y, xs, ys, angle, tl, tr,
                            br, bl, alpha);
}

void CFontWZ::Draw_String_Color(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                                uint32_t c4, float alpha)
{
    const uint32_t colours[4] = {c1, c2, c3, c4};
    DrawColoured(x, y, text, m_ScaleX, m_ScaleY, 0.0f, false, colours, alpha);
}

void CFontWZ::Draw_String_Transformed_Color(float x, float y, const uint16_t* text, float xs, float ys, float angle,
                                            uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
{
    const uint32_t colours[4] = {c1, c2, c3, c4};
    DrawColoured(x, y, text, xs, ys, angle, true, colours, alpha);
}

void CFontWZ::DrawColoured(float x, float y, const uint16_t* text, float xs, float ys, float angle, bool rotate,
                           const uint32_t colours[4], float alpha)
{
    if (!text)
        return;
    const float total = (float)TextWidth(text);
    SPen pen = SPen::At(x, y, angle, rotate);
    const float radians = rotate ? angle * kDegreesToRadians : 0.0f;
    float before = 0; // unscaled advances of the characters drawn so far
    for (; *text; ++text) {
        const KZGlyph2* g = GetGlyph(*text);
        if (!g)
            continue;
        // NOTE: a string whose advances are all 0 takes the left colours (no 0 / 0).
        const float t0 = total != 0 ? before / total : 0.0f, t1 = total != 0 ? (before + g->shift) / total : 0.0f;
        const uint32_t tl = Color_Merge(colours[0], colours[1], t0), tr = Color_Merge(colours[0], colours[1], t1);
        const uint32_t br = Color_Merge(colours[3], colours[2], t1), bl = Color_Merge(colours[3], colours[2], t0);
        const float ax = pen.x + g->offset * xs * pen.c, ay = pen.y - g->offset * xs * pen.s;
        if (m_Sprite >= 0)
            DrawSpriteGlyph(g, ax, ay, xs, ys, rotate ? angle : 0.0f, tl, tr, br, bl, alpha);
        else if (m_pTPE)
            GR_Texture_Draw_Part_Color(m_pTPE, g->x, g->y, g->w, g->h, ax, ay, xs, ys, radians, tl, tr, br, bl, alpha);
        else
            GR_Texture_Draw_Part_Color(m_Texture, g->x, g->y, g->w, g->h, ax, ay, xs, ys, radians, tl, tr, br, bl,
                                       alpha);
        pen.Advance(g->shift * xs);
        before += g->shift;
    }
}
