// Sprite drawing: the seven ways a sprite reaches the screen. Each picks the frame, hands vector
// sprites to the vector renderer and skeleton sprites to the skeleton renderer, and draws bitmap
// frames as textured quads of the texture table: the frame's page entry when the sprite has
// entries (the data file's or local ones), else the frame's texture id. Draw, DrawSimple and
// DrawGeneral first cull against the visible room area; that test reads only the precomputed
// max radius and the cached room extents, as these run for every sprite of every frame.

#include "assets/Sprite.h"

#include "core/Console.h"
#include "render/Draw3D.h"
#include "core/GameFlags.h"
#include "particles/Skeleton.h"
#include "render/Graphics.h"
#include "render/TexturePageDraw.h"
#include "rooms/Camera.h"
#include "vm/Profiler.h"

#include <algorithm>
#include <cmath>


namespace {

constexpr float kDegToRad = 0.017453292f;

// Outside the visible room area by more than r on some side. A comparison with a NaN counts as
// not outside.
bool OutsideRoom(float x, float y, float r)
{
    UpdateTransRoomExtents();
    const tagKZRECT& e = g_transRoomExtents;
    return ((float)e.top - y) > r || (y - (float)e.bottom) > r || ((float)e.left - x) > r || (x - (float)e.right) > r;
}

// An outside sprite is still drawn through a camera that is not a plain 2D one.
bool DrawnAnyway()
{
    if (!g_isTolvar)
        return false;
    const CCamera* camera = g_CM.GetActiveCamera();
    return camera && !camera->Is2D();
}

// The texture-table call for a bitmap frame, in its entry form or its id form.
struct SFrameImage {
    KZTPageEntry* entry = nullptr;
    int id = -1;
    bool hasEntries = false;
};

SFrameImage ImageOf(const CSprite& s, int f)
{
    SFrameImage image;
    if (s.m_ppTPE) {
        image.hasEntries = true;
        image.entry = s.m_ppTPE[f];
    } else if (f < s.m_numTextures) {
        image.id = s.m_pTextures[f];
    }
    return image;
}

void ReportFailure(const CSprite& s, bool drawn)
{
    if (!drawn)
        dbg_csol->Output("Error attempting to draw sprite %s\n", s.m_pName ? s.m_pName : "");
}

// Draws frame f of a bitmap sprite with draw, called with the page entry or the texture id.
template <typename Draw>
void DrawFrame(const CSprite& s, int f, Draw&& draw)
{
    const SFrameImage image = ImageOf(s, f);
    ReportFailure(s, image.hasEntries ? draw(image.entry) : draw(image.id));
}

} // namespace

float fwrap(float a, float b)
{
    if (b <= 0.0f)
        return a;
    const float q = a / b;
    return (q - floorf(q)) * b;
}

void CSprite::Draw(int frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                   float alpha)
{
    if (m_numb <= 0)
        return;
    CProfileScope node(PROFILE_ENGINE, 15);
    if (!ms_ignoreCull && !GR_3DMode && m_kind != SPRITE_KIND_SKELETON) {
        const float r = std::max(fabsf((float)m_maxRadius * xscale), fabsf((float)m_maxRadius * yscale));
        if (OutsideRoom(x, y, r) && !DrawnAnyway())
            return;
    }
    const int f = FrameIndex(frame);
    if (m_kind == SPRITE_KIND_VECTOR) {
        DrawSWF(f, (float)m_xOrigin, (float)m_yOrigin, x, y, xscale, yscale, angle, colour, alpha);
    } else if (m_kind == SPRITE_KIND_SKELETON) {
        if (m_pSkeletonSprite)
            m_pSkeletonSprite->Draw(f, x, y, xscale, yscale, angle, colour, alpha);
    } else {
        const float xo = (float)m_xOrigin, yo = (float)m_yOrigin, a = angle * kDegToRad;
        DrawFrame(*this, f, [&](auto image) {
            return GR_Texture_Draw(image, xo, yo, x, y, xscale, yscale, a, colour, alpha);
        });
    }
}

void CSprite::DrawSimple(int frame, float x, float y)
{
    if (m_numb <= 0)
        return;
    CProfileScope node(PROFILE_ENGINE, 16);
    // 3D mode does not bypass this test.
    if (!ms_ignoreCull && m_kind != SPRITE_KIND_SKELETON && OutsideRoom(x, y, (float)m_maxRadius) && !DrawnAnyway())
        return;
    const int f = FrameIndex(frame);
    if (m_kind == SPRITE_KIND_VECTOR) {
        DrawSWF(f, (float)m_xOrigin, (float)m_yOrigin, x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFF, 1.0f);
    } else if (m_kind == SPRITE_KIND_SKELETON) {
        if (m_pSkeletonSprite)
            m_pSkeletonSprite->Draw(f, x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFF, 1.0f);
    } else {
        const float left = x - (float)m_xOrigin, top = y - (float)m_yOrigin;
        DrawFrame(*this, f, [&](auto image) { return GR_Texture_Draw_Simple(image, left, top); });
    }
}

void CSprite::DrawPos(int frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      uint32_t colour, float alpha)
{
    if (m_numb <= 0 || m_kind != SPRITE_KIND_BITMAP || !m_ppTPE)
        return;
    ReportFailure(*this, GR_Texture_Draw_Pos(m_ppTPE[FrameIndex(frame)], x1, y1, x2, y2, x3, y3, x4, y4, colour,
                                             alpha));
}

void CSprite::DrawStretched(int frame, float x, float y, float w, float h, uint32_t colour, float alpha)
{
    if (m_numb <= 0 || m_kind == SPRITE_KIND_SKELETON || !(w > 0.0f) || !(h > 0.0f) || m_width < 1 || m_height < 1)
        return;
    const int f = FrameIndex(frame);
    const float xscale = w / (float)m_width, yscale = h / (float)m_height;
    if (m_kind == SPRITE_KIND_VECTOR) {
        DrawSWF(f, 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
        return;
    }
    DrawFrame(*this, f, [&](auto image) {
        return GR_Texture_Draw(image, 0.0f, 0.0f, x, y, xscale, yscale, 0.0f, colour, alpha);
    });
}

void CSprite::DrawPart(int frame, float left, float top, float width, float height, float x, float y, float xscale,
                       float yscale, uint32_t colour, float alpha)
{
    if (m_numb <= 0 || m_kind != SPRITE_KIND_BITMAP)
        return;
    DrawFrame(*this, FrameIndex(frame), [&](auto image) {
        return GR_Texture_Draw_Part(image, left, top, width, height, x, y, xscale, yscale, 0.0f, colour, alpha);
    });
}

void CSprite::DrawGeneral(int frame, float left, float top, float width, float height, float x, float y,
                          float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                          float alpha)
{
    if (m_numb <= 0 || m_kind != SPRITE_KIND_BITMAP)
        return;
    const float a = angle * kDegToRad;
    if (!ms_ignoreCull) {
        // The part's centre placed by the signed scales and the angle; the radius by their
        // sizes, so a mirrored part is culled where it really lies.
        const float c = cosf(a), s = sinf(a);
        const float hw = 0.5f * width * xscale, hh = 0.5f * height * yscale;
        const float cx = x + c * hw + s * hh, cy = y + c * hh - s * hw;
        const float r = sqrtf(width * width + height * height) * std::max(fabsf(xscale), fabsf(yscale)) * 0.5f;
        if (OutsideRoom(cx, cy, r) && !DrawnAnyway())
            return;
    }
    DrawFrame(*this, FrameIndex(frame), [&](auto image) {
        return GR_Texture_Draw_Part_Color(image, left, top, width, height, x, y, xscale, yscale, a, c1, c2, c3, c4,
                                          alpha);
    });
}

void CSprite::DrawTiled(int frame, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                        float areaX, float areaY, float areaW, float areaH, uint32_t colour, float alpha)
{
    if (m_numb <= 0 || m_kind == SPRITE_KIND_SKELETON)
        return;
    const int f = FrameIndex(frame);
    if (m_kind == SPRITE_KIND_VECTOR) {
        DrawSWFTiled(f, x, y, xscale, yscale, htiled, vtiled, areaX, areaY, areaW, areaH, colour, alpha);
        return;
    }
    const float xo = (float)m_xOrigin, yo = (float)m_yOrigin;
    DrawFrame(*this, f, [&](auto image) {
        return GR_Texture_Draw_Tiled(image, xo, yo, x, y, xscale, yscale, htiled, vtiled, areaX, areaY, areaW, areaH,
                                     colour, alpha);
    });
}

namespace {

// One direction of the tile grid: the first tile's place and the count. Tiles are aligned to
// the position less the origin offset, the first one starting at or before the area.
// NOTE: an untiled direction keeps the position itself (one tile): wrapped like a tiled one it
// would move the sprite by up to a tile from where the same call puts a bitmap sprite.
void TileAxis(bool tiled, float pos, float origin, float scale, float tile, float area, float areaSize, float& first,
              int& count)
{
    if (!tiled) {
        first = pos;
        count = 1;
        return;
    }
    float d = origin * scale;
    if (d < 0.0f)
        d += tile;
    float f = pos - area - d;
    if (tile > 0.0f)
        f = fwrap(f, tile);
    first = d + area + (f > 0.0f ? f - tile : f);
    // NOTE: the count is taken in double and capped, so a huge area or a tiny tile can neither
    // overflow the int nor loop for ever; the cap is far beyond any visible area.
    constexpr double kMaxTiles = 1 << 16;
    const double n = std::ceil((double)areaSize / tile) + 1;
    count = n > 0 ? (int)std::min(n, kMaxTiles) : 0;
}

} // namespace

SSWFTiles SWF_TileGrid(const CSprite& sprite, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                       float areaX, float areaY, float areaW, float areaH)
{
    SSWFTiles t;
    if (xscale == 0.0f || yscale == 0.0f)
        return t;
    t.width = fabsf(xscale) * (float)sprite.m_width;
    t.height = fabsf(yscale) * (float)sprite.m_height;
    TileAxis(htiled, x, (float)sprite.m_xOrigin, xscale, t.width, areaX, areaW, t.x, t.columns);
    TileAxis(vtiled, y, (float)sprite.m_yOrigin, yscale, t.height, areaY, areaH, t.y, t.rows);
    return t;
}

void CSprite::DrawSWFTiled(int frame, float x, float y, float xscale, float yscale, bool htiled, bool vtiled,
                           float areaX, float areaY, float areaW, float areaH, uint32_t colour, float alpha)
{
    const SSWFTiles t = SWF_TileGrid(*this, x, y, xscale, yscale, htiled, vtiled, areaX, areaY, areaW, areaH);
    for (int row = 0; row < t.rows; ++row)
        for (int column = 0; column < t.columns; ++column)
            DrawSWF(frame, (float)m_xOrigin, (float)m_yOrigin, t.x + (float)column * t.width,
                    t.y + (float)row * t.height, xscale, yscale, 0.0f, colour, alpha);
}
