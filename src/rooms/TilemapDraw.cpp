// Tilemap drawing. A cell word, masked, names a tile of the tile set; the tile set's animation
// table maps (tile, frame) to the image cell to show, 0 meaning nothing. Untrimmed images take
// the fast path: the visible rows and columns are found with integer arithmetic from the area,
// and their cells go into vertex blocks of up to the batch's whole capacity, so a screen of
// tiles costs one or a few draw calls. Trimmed page entries take the general path: every cell
// through CBackground::DrawGeneral, which clips the part to the stored image.
//
// NOTE: cells and words come from the data file, saved games and scripts (tilemap_clear,
// tilemap_tileset), unchecked against the tile set in use; so a tile index not below the tile
// count, a negative frame, and a tile set without tiles, columns or frames per tile all draw
// nothing rather than index or divide.
#include "rooms/TilemapDraw.h"

#include "assets/Background.h"
#include "render/Draw3D.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"
#include "rooms/Layer.h"
#include "rooms/LayerManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// A position truncated toward zero, saturated so that no float is undefined to convert.
int64_t Trunc(float v)
{
    if (!(v == v))
        return 0;
    return (int64_t)std::clamp((double)v, -2147483648.0, 2147483647.0);
}

// True when the tile set's geometry allows a tile to be found in its image.
bool HasTiles(const CBackground* ts)
{
    return ts->m_tileWidth > 0 && ts->m_tileHeight > 0 && ts->m_tileColumns > 0 && ts->m_framesPerTile > 0 &&
           ts->m_tileCount > 0 && ts->m_pTileTable;
}

// The image cell a tile data word shows at an animation frame (0..frames per tile - 1); 0 when
// nothing is drawn.
uint32_t ShownCell(const CBackground* ts, uint32_t word, int frame)
{
    const uint32_t index = word & TILE_INDEX_MASK;
    if (index == 0 || index >= (uint32_t)ts->m_tileCount)
        return 0;
    return ts->m_pTileTable[frame + (int64_t)index * ts->m_framesPerTile];
}

// A whole frame number brought to the tile set's frames; -1 for a negative one.
int AnimationFrame(const CBackground* ts, int64_t frame)
{
    return frame < 0 ? -1 : (int)(frame % ts->m_framesPerTile);
}

// Six vertices of one cell at (x, y): top-left, top-right, bottom-left, bottom-left, top-right,
// bottom-right, textured with image cell c as the word's mirror, flip and rotate bits ask.
void EmitCell(SVertex_Float* v, const CBackground* ts, const STilemapParams& p, uint32_t word, uint32_t c, float x,
              float y, float z)
{
    const float col = (float)(c % (uint32_t)ts->m_tileColumns), row = (float)(c / (uint32_t)ts->m_tileColumns);
    float ul = p.u0 + col * p.du, vt = p.v0 + row * p.dv;
    float ur = ul + p.tu, vb = vt + p.tv;
    if (word & TILE_MIRROR)
        std::swap(ul, ur);
    if (word & TILE_FLIP)
        std::swap(vt, vb);
    // Texture coordinates of the corners top-left, top-right, bottom-left, bottom-right. Turned
    // clockwise, the top-left shows the image's bottom-left, the top-right its top-left, the
    // bottom-left its bottom-right and the bottom-right its top-right.
    float u[4] = {ul, ur, ul, ur}, t[4] = {vt, vt, vb, vb};
    if (word & TILE_ROTATE) {
        const float ru[4] = {ul, ul, ur, ur}, rt[4] = {vb, vt, vb, vt};
        std::copy(ru, ru + 4, u);
        std::copy(rt, rt + 4, t);
    }
    const float x2 = x + (float)ts->m_tileWidth, y2 = y + (float)ts->m_tileHeight;
    v[0] = {x, y, z, kWhite, u[0], t[0]};
    v[1] = {x2, y, z, kWhite, u[1], t[1]};
    v[2] = {x, y2, z, kWhite, u[2], t[2]};
    v[3] = v[2];
    v[4] = v[1];
    v[5] = {x2, y2, z, kWhite, u[3], t[3]};
}

// One cell of a tile set that is not batchable: part of the image drawn so that it covers the
// cell (x, y) after its mirroring, flipping or turning.
void DrawCellGeneral(CBackground* ts, const STilemapParams& p, uint32_t word, uint32_t c, float x, float y)
{
    const int64_t col = c % (uint32_t)ts->m_tileColumns, row = c / (uint32_t)ts->m_tileColumns;
    const float left = (float)(col * (ts->m_tileWidth + 2 * (int64_t)ts->m_borderX) + ts->m_borderX) * p.pageScaleX;
    const float top = (float)(row * (ts->m_tileHeight + 2 * (int64_t)ts->m_borderY) + ts->m_borderY) * p.pageScaleY;
    const float tw = (float)ts->m_tileWidth, th = (float)ts->m_tileHeight;
    const bool mirror = word & TILE_MIRROR, flip = word & TILE_FLIP, rotate = word & TILE_ROTATE;
    // Turned by -90 degrees about (x, y) the image lies left of x and below y: a turned tile
    // is moved right by its height unless flipped, and down by its width when mirrored.
    float px = x, py = y;
    if (rotate) {
        px += flip ? 0.0f : th;
        py += mirror ? tw : 0.0f;
    } else {
        px += mirror ? tw : 0.0f;
        py += flip ? th : 0.0f;
    }
    ts->DrawGeneral(left, top, tw * p.pageScaleX, th * p.pageScaleY, px, py,
                    (mirror ? -1.0f : 1.0f) / p.pageScaleX, (flip ? -1.0f : 1.0f) / p.pageScaleY,
                    rotate ? -90.0f : 0.0f, kWhite, kWhite, kWhite, kWhite, 1.0f);
}

// The visible cells of a map at (x, y): columns [c0, c1) and rows [r0, r1).
struct SCellRange {
    int64_t c0, c1, r0, r1;
};

SCellRange VisibleCells(const tagKZRECT* area, const CBackground* ts, float x, float y, int width, int height)
{
    const int64_t x0 = Trunc(x), y0 = Trunc(y), tw = ts->m_tileWidth, th = ts->m_tileHeight;
    return {std::max<int64_t>(0, (area->left - x0) / tw), std::min<int64_t>(width, (area->right + tw - x0) / tw),
            std::max<int64_t>(0, (area->top - y0) / th), std::min<int64_t>(height, (area->bottom + th - y0) / th)};
}

// The fast path: the visible cells into vertex blocks of the tile set's texture.
void DrawCellsBatched(const tagKZRECT* area, const CBackground* ts, const STilemapParams& p, const uint32_t* cells,
                      int width, int height, uint32_t mask, int frame, float x, float y, float z)
{
    const SCellRange r = VisibleCells(area, ts, x, y, width, height);
    if (r.r0 >= r.r1 || r.c0 >= r.c1)
        return;
    const int64_t perBlock = Graphics::kBatchVertexLimit / 6;
    int64_t remaining = (r.r1 - r.r0) * (r.c1 - r.c0);
    SVertex_Float* v = nullptr;
    int64_t open = 0; // cells left in the open block
    for (int64_t row = r.r0; row < r.r1; ++row) {
        const uint32_t* line = cells + row * width;
        const float cy = y + (float)(row * ts->m_tileHeight);
        for (int64_t col = r.c0; col < r.c1; ++col, --remaining) {
            const uint32_t word = line[col] & mask;
            const uint32_t c = ShownCell(ts, word, frame);
            if (c == 0)
                continue;
            if (open == 0) {
                open = std::min(perBlock, remaining);
                v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, p.texture, sizeof(SVertex_Float),
                                                         (int)open * 6);
                if (!v)
                    return;
            }
            EmitCell(v, ts, p, word, c, x + (float)(col * ts->m_tileWidth), cy, z);
            v += 6;
            --open;
        }
    }
    if (open > 0)
        Graphics::FreeVerts((int)open * 6);
}

// The general path: every cell, without culling, at vertex depth z.
void DrawCellsGeneral(CBackground* ts, const STilemapParams& p, const uint32_t* cells, int width, int height,
                      uint32_t mask, int frame, float x, float y, float z)
{
    const float depth = GR_Depth;
    GR_Depth = z;
    for (int64_t row = 0; row < height; ++row)
        for (int64_t col = 0; col < width; ++col) {
            const uint32_t word = cells[row * width + col] & mask;
            if (const uint32_t c = ShownCell(ts, word, frame))
                DrawCellGeneral(ts, p, word, c, x + (float)(col * ts->m_tileWidth),
                                y + (float)(row * ts->m_tileHeight));
        }
    GR_Depth = depth;
}

} // namespace

bool CalcLayerTilemapParams(const CBackground* ts, STilemapParams& out)
{
    out = STilemapParams{};
    const float bx = (float)ts->m_borderX, by = (float)ts->m_borderY;
    const float stepX = (float)ts->m_tileWidth + 2.0f * bx, stepY = (float)ts->m_tileHeight + 2.0f * by;
    if (const KZTPageEntry* e = ts->m_pTPE) {
        const STextureEntry* page = TPageEntry_Page(e);
        if (!page)
            return false;
        out.texture = page->texture;
        out.pageScaleX = (float)e->w / (float)std::max<int16_t>(1, e->cropWidth);
        out.pageScaleY = (float)e->h / (float)std::max<int16_t>(1, e->cropHeight);
        if (!(out.pageScaleX > 0.0f) || !(out.pageScaleY > 0.0f))
            return false; // an empty rectangle on the page
        out.batchable = e->xOffset == 0 && e->yOffset == 0 && e->cropWidth == e->untrimmedWidth &&
                        e->cropHeight == e->untrimmedHeight;
        if (!out.batchable)
            return true;
        const float su = page->uScale * out.pageScaleX, sv = page->vScale * out.pageScaleY;
        out.u0 = (float)e->x * page->uScale + bx * su;
        out.v0 = (float)e->y * page->vScale + by * sv;
        out.du = stepX * su;
        out.dv = stepY * sv;
        out.tu = (float)ts->m_tileWidth * su;
        out.tv = (float)ts->m_tileHeight * sv;
        return true;
    }
    if (!GR_Texture_Exists(ts->m_texture))
        return false;
    const STextureEntry* t = tex_textures[ts->m_texture];
    out.texture = t->texture;
    out.batchable = true;
    out.u0 = bx * t->uScale;
    out.v0 = by * t->vScale;
    out.du = stepX * t->uScale;
    out.dv = stepY * t->vScale;
    out.tu = (float)ts->m_tileWidth * t->uScale;
    out.tv = (float)ts->m_tileHeight * t->vScale;
    return true;
}

void DrawLayerTilemapElement(tagKZRECT* area, CLayer* layer, CLayerTilemapElement* element, float x, float y,
                             float z)
{
    CBackground* ts = Background_Data(element->m_tilesetIndex);
    STilemapParams p;
    if (!area || !ts || !HasTiles(ts) || !element->m_pTiles || !CalcLayerTilemapParams(ts, p))
        return;
    const int frame = element->m_frame >= 0.0f ? AnimationFrame(ts, Trunc(element->m_frame)) : -1;
    if (frame < 0)
        return;
    if (layer) {
        x = element->m_x + layer->m_xoffset;
        y = element->m_y + layer->m_yoffset;
        z = GR_Depth;
    }
    const uint32_t mask = element->m_mask & CLayerManager::m_TiledataMask;
    if (p.batchable)
        DrawCellsBatched(area, ts, p, element->m_pTiles, element->m_width, element->m_height, mask, frame, x, y, z);
    else
        DrawCellsGeneral(ts, p, element->m_pTiles, element->m_width, element->m_height, mask, frame, x, y, z);
}

void DrawTile(tagKZRECT* area, CBackground* ts, uint32_t data, int frame, float x, float y, float z)
{
    STilemapParams p;
    if (!area || !ts || !HasTiles(ts) || !CalcLayerTilemapParams(ts, p))
        return;
    const uint32_t word = data & CLayerManager::m_TiledataMask;
    const int shown = AnimationFrame(ts, frame);
    const uint32_t c = shown < 0 ? 0 : ShownCell(ts, word, shown);
    if (c == 0)
        return;
    if (p.batchable) {
        if (auto* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, p.texture, sizeof(SVertex_Float), 6))
            EmitCell(v, ts, p, word, c, x, y, z);
        return;
    }
    const float depth = GR_Depth;
    GR_Depth = z;
    DrawCellGeneral(ts, p, word, c, x, y);
    GR_Depth = depth;
}
