// Texture-page drawing. A texture-page entry stores its image trimmed: the stored rectangle
// starts at (x offset, y offset) of the untrimmed image and is crop w x crop h at scale 1, so
// every placement adds the offsets and every tiling steps by the untrimmed size. Quads are
// written straight into the batch; a draw whose vertices the batcher refuses is skipped.
//
// NOTE: script numbers reach here as floats; every conversion to an integer goes through
// ToInt, which saturates, so that no value (huge, infinite or NaN) is undefined to convert.
#include "render/TexturePageDraw.h"

#include "core/GameFlags.h"
#include "render/Draw3D.h"
#include "render/Graphics.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"
#include "render/ViewState.h"

#include <algorithm>
#include <cmath>

bool g_MarkVerts = false;

namespace {

// Corners: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
struct SCorners {
    float x[4], y[4];
};

// Texture coordinates of the left, top, right and bottom edges.
struct SEdges {
    float ul, vt, ur, vb;
};

// Vertex orders: the usual TL, TR, BR, BR, BL, TL; the part of an entry TL, TR, BL, TR, BR, BL;
// a tile of the entry tiler BL, TL, TR, TR, BR, BL.
constexpr int kQuadOrder[6] = {0, 1, 2, 2, 3, 0};
constexpr int kPartOrder[6] = {0, 1, 3, 1, 2, 3};
constexpr int kTileOrder[6] = {3, 0, 1, 1, 2, 3};

constexpr double kRotationLimit = 0.001;
constexpr double kFineRotationLimit = 0.0001;

int ToInt(double v)
{
    if (!(v == v))
        return 0;
    return (int)std::clamp(v, -1073741824.0, 1073741824.0);
}

// alpha x 255 truncated and clamped to 0..255, or rounded after the clamp.
uint32_t AlphaTruncated(float alpha) { return (uint32_t)ToInt(std::clamp(alpha * 255.0, 0.0, 255.0)); }
uint32_t AlphaRounded(float alpha) { return (uint32_t)ToInt(std::lround(std::clamp(alpha * 255.0, 0.0, 255.0))); }

uint32_t Colour(uint32_t colour, uint32_t alpha) { return alpha << 24 | (colour & 0xFFFFFF); }

// White with the draw alpha, truncated: the alpha is not clamped, only its extremes are caught.
uint32_t DrawAlphaWhite()
{
    const int a = ToInt(GR_Draw_Get_Alpha() * 255.0);
    return a >= 256 ? 0xFFFFFFFFu : a < 0 ? 0x00FFFFFFu : (uint32_t)a << 24 | 0xFFFFFF;
}

SCorners Rect(float x1, float y1, float x2, float y2) { return {{x1, x2, x2, x1}, {y1, y1, y2, y2}}; }

// A w x h rectangle from (x, y), rotated by angle about (x, y) unless the angle is below limit.
SCorners Box(float x, float y, double w, double h, double angle, double limit)
{
    if (std::abs(angle) < limit)
        return Rect(x, y, (float)(x + w), (float)(y + h));
    const double s = std::sin(angle), c = std::cos(angle);
    const double trx = x + w * c, tr_y = y - w * s;
    return {{x, (float)trx, (float)(trx + h * s), (float)(x + h * s)},
            {y, (float)tr_y, (float)(tr_y + h * c), (float)(y + h * c)}};
}

// Writes six vertices in the given order, one colour per corner.
void Emit(SVertex_Float* v, const int order[6], const SCorners& c, const SEdges& e, const uint32_t colours[4])
{
    const float u[4] = {e.ul, e.ur, e.ur, e.ul}, t[4] = {e.vt, e.vt, e.vb, e.vb};
    for (int i = 0; i < 6; ++i) {
        const int k = order[i];
        v[i] = {c.x[k], c.y[k], GR_Depth, colours[k], u[k], t[k]};
    }
}

// Corner ids by list position: none, red, blue, blue, both, none.
void MarkIds(SVertex_Float* v)
{
    if (!g_MarkVerts)
        return;
    static const uint32_t kBits[6] = {0, 1, 0x10000, 0x10000, 0x10001, 0};
    for (int i = 0; i < 6; ++i)
        v[i].colour = (v[i].colour & ~0x10001u) | kBits[i];
}

SVertex_Float* Alloc(Texture* t, int n) { return (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleList, t, 24, n); }

// One quad of six vertices; ids when asked.
void Quad(Texture* t, const int order[6], const SCorners& c, const SEdges& e, const uint32_t colours[4], bool ids)
{
    SVertex_Float* v = Alloc(t, 6);
    if (!v)
        return;
    Emit(v, order, c, e, colours);
    if (ids)
        MarkIds(v);
}

void Quad(Texture* t, const SCorners& c, const SEdges& e, uint32_t colour, bool ids)
{
    const uint32_t colours[4] = {colour, colour, colour, colour};
    Quad(t, kQuadOrder, c, e, colours, ids);
}

STextureEntry* Table(int id) { return GR_Texture_Exists(id) ? tex_textures[id] : nullptr; }

// The whole image of a table texture.
SEdges ImageEdges(const STextureEntry* e) { return {0, 0, e->width * e->uScale, e->height * e->vScale}; }

// A drawn entry's page; the crop size is made at least 1, in place.
STextureEntry* Page(KZTPageEntry* entry)
{
    STextureEntry* page = TPageEntry_Page(entry);
    if (!page)
        return nullptr;
    if (entry->cropWidth == 0)
        entry->cropWidth = 1;
    if (entry->cropHeight == 0)
        entry->cropHeight = 1;
    return page;
}

SEdges PageEdges(const KZTPageEntry* entry, const STextureEntry* page)
{
    return {entry->x * page->uScale, entry->y * page->vScale, (entry->x + entry->w) * page->uScale,
            (entry->y + entry->h) * page->vScale};
}

// The rectangle (left, top)-(right, bottom) relative to (x, y), rotated by angle about (x, y).
SCorners Rotated(float x, float y, double left, double top, double right, double bottom, double angle)
{
    if (std::abs(angle) < kRotationLimit)
        return Rect((float)(x + left), (float)(y + top), (float)(x + right), (float)(y + bottom));
    const double s = std::sin(angle), c = std::cos(angle);
    const double px[4] = {left, right, right, left}, py[4] = {top, top, bottom, bottom};
    SCorners out;
    for (int k = 0; k < 4; ++k) {
        out.x[k] = (float)(x + c * px[k] + s * py[k]);
        out.y[k] = (float)(y - s * px[k] + c * py[k]);
    }
    return out;
}

// Steps 1 and 2 of drawing part of an entry: the part's left and top edges are brought inside
// the stored image, (x, y) moving with them, and made relative to it.
void ClipPartStart(const KZTPageEntry* entry, float& left, float& top, float& width, float& height, float& x,
                   float& y, float sx, float sy, double s, double c)
{
    if (left < entry->xOffset) {
        const double d = entry->xOffset - left;
        width -= (float)d;
        x += (float)ToInt(c * sx * d);
        y -= (float)ToInt(s * sy * d);
        left = 0;
    } else
        left -= entry->xOffset;
    if (top < entry->yOffset) {
        const double d = entry->yOffset - top;
        height -= (float)d;
        x += (float)ToInt(s * sx * d);
        y += (float)ToInt(c * sy * d);
        top = 0;
    } else
        top -= entry->yOffset;
}

// The first tile start of one direction: pos moved back to its remainder (C remainder, one
// tile further back when positive), then forward while the tile ends before start.
int64_t FirstTile(int pos, int size, int start)
{
    const int r = pos % size;
    int64_t d = r > 0 ? r - size : r;
    if (d + size < start)
        d += (start - d - size + size - 1) / size * size;
    return d;
}

// The rectangle (left, top, width, height) of a table texture's image, scaled and rotated about
// (x, y) (unrotated below limit), one colour per corner.
bool TablePart(int id, float left, float top, float width, float height, float x, float y, float sx, float sy,
               float angle, const uint32_t colours[4], double limit)
{
    STextureEntry* e = Table(id);
    if (!e)
        return false;
    const SEdges edges{left * e->uScale, top * e->vScale, (left + width) * e->uScale, (top + height) * e->vScale};
    Quad(e->texture, kQuadOrder, Box(x, y, width * (double)sx, height * (double)sy, angle, limit), edges, colours,
         false);
    return true;
}

} // namespace

bool GR_Texture_Draw_Simple(int id, float x, float y)
{
    STextureEntry* e = Table(id);
    if (!e)
        return false;
    Quad(e->texture, Rect(x, y, x + e->width, y + e->height), ImageEdges(e), DrawAlphaWhite(), true);
    return true;
}

bool GR_Texture_Draw_Simple(KZTPageEntry* entry, float x, float y)
{
    STextureEntry* page = Page(entry);
    if (!page)
        return false;
    const float x0 = x + entry->xOffset, y0 = y + entry->yOffset;
    Quad(page->texture, Rect(x0, y0, x0 + entry->cropWidth, y0 + entry->cropHeight), PageEdges(entry, page),
         DrawAlphaWhite(), true);
    return true;
}

bool GR_Texture_Draw_Stretched(int id, float x, float y, float w, float h, uint32_t colour, float alpha)
{
    STextureEntry* e = Table(id);
    if (!e)
        return false;
    Quad(e->texture, Rect(x, y, x + w, y + h), ImageEdges(e), Colour(colour, AlphaTruncated(alpha)), false);
    return true;
}

bool GR_Texture_Draw(int id, float xo, float yo, float x, float y, float sx, float sy, float angle, uint32_t colour,
                     float alpha)
{
    STextureEntry* e = Table(id);
    if (!e)
        return false;
    if (e->width == 0 || e->height == 0) {
        e->width = e->height = 8;
        e->uScale = e->vScale = 0.125f;
    }
    const SCorners c = Rotated(x, y, -xo * (double)sx, -yo * (double)sy, (e->width - xo) * (double)sx,
                               (e->height - yo) * (double)sy, angle);
    Quad(e->texture, c, ImageEdges(e), Colour(colour, AlphaTruncated(alpha)), false);
    return true;
}

bool GR_Texture_Draw(KZTPageEntry* entry, float xo, float yo, float x, float y, float sx, float sy, float angle,
                     uint32_t colour, float alpha)
{
    STextureEntry* page = Page(entry);
    if (!page)
        return false;
    const double ox = xo - entry->xOffset, oy = yo - entry->yOffset;
    const SCorners c = Rotated(x, y, -ox * sx, -oy * sy, (entry->cropWidth - ox) * sx,
                               (entry->cropHeight - oy) * sy, angle);
    Quad(page->texture, c, PageEdges(entry, page), Colour(colour, AlphaTruncated(alpha)), true);
    return true;
}

bool GR_Texture_Draw_Pos(KZTPageEntry* entry, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, uint32_t colour, float alpha)
{
    STextureEntry* page = Page(entry);
    if (!page)
        return false;
    const SCorners c{{x1, x2, x3, x4}, {y1, y2, y3, y4}};
    Quad(page->texture, c, PageEdges(entry, page), Colour(colour, AlphaTruncated(alpha)), true);
    return true;
}

bool GR_Texture_Draw_Part(int id, float left, float top, float width, float height, float x, float y, float sx,
                          float sy, float angle, uint32_t colour, float alpha)
{
    const uint32_t col = Colour(colour, AlphaTruncated(alpha));
    const uint32_t colours[4] = {col, col, col, col};
    return TablePart(id, left, top, width, height, x, y, sx, sy, angle, colours, kRotationLimit);
}

bool GR_Texture_Draw_Part(KZTPageEntry* entry, float left, float top, float width, float height, float x, float y,
                          float sx, float sy, float angle, uint32_t colour, float alpha)
{
    STextureEntry* page = Page(entry);
    if (!page)
        return false;
    const double s = std::sin(angle), c = std::cos(angle);
    ClipPartStart(entry, left, top, width, height, x, y, sx, sy, s, c);
    const float visibleW = entry->cropWidth < left + width ? entry->cropWidth - left : width;
    const float visibleH = entry->cropHeight < top + height ? entry->cropHeight - top : height;
    if (visibleW <= 0 || visibleH <= 0)
        return true;
    const float rx = (float)entry->w / entry->cropWidth, ry = (float)entry->h / entry->cropHeight;
    const SEdges edges{(entry->x + rx * left) * page->uScale, (entry->y + ry * top) * page->vScale,
                       (entry->x + rx * (left + visibleW)) * page->uScale,
                       (entry->y + ry * (top + visibleH)) * page->vScale};
    const uint32_t col = Colour(colour, AlphaTruncated(alpha));
    const uint32_t colours[4] = {col, col, col, col};
    Quad(page->texture, kPartOrder, Box(x, y, visibleW * (double)sx, visibleH * (double)sy, angle, kRotationLimit),
         edges, colours, true);
    return true;
}

bool GR_Texture_Draw_Part_Color(int id, float left, float top, float width, float height, float x, float y, float sx,
                                float sy, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha)
{
    const uint32_t a = AlphaTruncated(alpha);
    const uint32_t colours[4] = {Colour(c1, a), Colour(c2, a), Colour(c3, a), Colour(c4, a)};
    return TablePart(id, left, top, width, height, x, y, sx, sy, angle, colours, kFineRotationLimit);
}

bool GR_Texture_Draw_Part_Color(KZTPageEntry* entry, float left, float top, float width, float height, float x,
                                float y, float sx, float sy, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                uint32_t c4, float alpha)
{
    STextureEntry* page = Page(entry);
    if (!page)
        return false;
    ClipPartStart(entry, left, top, width, height, x, y, sx, sy, std::sin(angle), std::cos(angle));
    const float visibleW = std::min((float)entry->cropWidth, width);
    const float visibleH = std::min((float)entry->cropHeight, height);
    const SEdges edges{(entry->x + left) * page->uScale, (entry->y + top) * page->vScale,
                       (entry->x + left + visibleW) * page->uScale, (entry->y + top + visibleH) * page->vScale};
    const uint32_t a = AlphaRounded(alpha);
    const uint32_t colours[4] = {Colour(c1, a), Colour(c2, a), Colour(c3, a), Colour(c4, a)};
    Quad(page->texture, kQuadOrder,
         Box(x, y, visibleW * (double)sx, visibleH * (double)sy, angle, kFineRotationLimit), edges, colours, true);
    return true;
}

bool GR_Texture_Draw_Tiled(int id, float xo, float yo, float x, float y, float sx, float sy, bool htiled,
                           bool vtiled, float left, float top, float width, float height, uint32_t colour,
                           float alpha)
{
    STextureEntry* e = Table(id);
    if (!e)
        return false;
    const int tw = ToInt(e->width * (double)sx), th = ToInt(e->height * (double)sy);
    if (tw <= 0 || th <= 0)
        return false;
    const uint32_t col = Colour(colour, AlphaRounded(alpha));
    const int right = ToInt(left + (double)width), bottom = ToInt(top + (double)height);
    int64_t column = ToInt(std::round(x));
    if (htiled)
        column = FirstTile((int)column, tw, ToInt(left));
    if (column >= right)
        return true;
    const int64_t firstRow = vtiled ? FirstTile(ToInt(std::round(y)), th, ToInt(top)) : ToInt(std::round(y));
    const SEdges edges = ImageEdges(e);
    for (; column < right; column += tw) {
        for (int64_t row = firstRow; row < bottom; row += th) {
            SVertex_Float* v = (SVertex_Float*)Graphics::AllocVerts(ePrim_TriangleFan, e->texture, 24, 4);
            if (!v)
                return true;
            const SCorners c = Rect((float)(column - xo * (double)sx), (float)(row - yo * (double)sy),
                                    (float)(column + (e->width - xo) * (double)sx),
                                    (float)(row + (e->height - yo) * (double)sy));
            const float u[4] = {edges.ul, edges.ur, edges.ur, edges.ul}, t[4] = {edges.vt, edges.vt, edges.vb, edges.vb};
            for (int k = 0; k < 4; ++k)
                v[k] = {c.x[k], c.y[k], GR_Depth, col, u[k], t[k]};
            if (!vtiled)
                break;
        }
        if (!htiled)
            break;
    }
    return true;
}

bool GR_Texture_Draw_Tiled(KZTPageEntry* entry, float xo, float yo, float x, float y, float sx, float sy,
                           bool htiled, bool vtiled, float, float, float, float, uint32_t colour, float alpha)
{
    STextureEntry* page = sx < 0.0001f || sy < 0.0001f ? nullptr : Page(entry);
    if (!page)
        return false;
    if (g_isTolvar) {
        if (g_ViewHooks.activeCameraIs3D())
            htiled = vtiled = false;
    }
    if (!htiled && !vtiled)
        return GR_Texture_Draw(entry, xo, yo, x, y, sx, sy, 0, colour, alpha);
    const double A = entry->untrimmedWidth * (double)sx, C = entry->untrimmedHeight * (double)sy;
    // NOTE: an entry without an untrimmed size has no tiling period: nothing to draw.
    if (!(A > 0) || !(C > 0))
        return true;
    const tagKZRECT& area = g_roomExtents;
    double x0 = x, y0 = y, spanX = A, spanY = C;
    if (htiled) {
        x0 = area.left - A + std::fmod(x - (double)area.left, A);
        spanX = ((A - 1 + (area.right - area.left)) / A + 2) * A;
    }
    if (vtiled) {
        y0 = area.top - C + std::fmod(y - (double)area.top, C);
        spanY = ((C - 1 + (area.bottom - area.top)) / C + 2) * C;
    }
    const int columns = ToInt(spanX / A), rows = ToInt(spanY / C);
    if (columns <= 0 || rows <= 0)
        return true;
    const SEdges edges = PageEdges(entry, page);
    const double left0 = x0 + entry->xOffset * (double)sx, top0 = y0 + entry->yOffset * (double)sy;
    const double tileW = entry->cropWidth * (double)sx, tileH = entry->cropHeight * (double)sy;
    const uint32_t col = Colour(colour, AlphaTruncated(alpha));
    const uint32_t colours[4] = {col, col, col, col};
    // Tiles go in row by row, as many whole rows per allocation as the batch takes; a row whose
    // tiles alone are more than that is split.
    const int maxTiles = Graphics::kBatchVertexLimit / 6;
    const int rowsPerChunk = std::max(1, maxTiles / columns);
    const int columnsPerChunk = std::min(columns, maxTiles);
    for (int row = 0; row < rows; row += rowsPerChunk) {
        const int chunkRows = std::min(rowsPerChunk, rows - row);
        for (int column = 0; column < columns; column += columnsPerChunk) {
            const int chunkColumns = std::min(columnsPerChunk, columns - column);
            SVertex_Float* v = Alloc(page->texture, chunkRows * chunkColumns * 6);
            if (!v)
                return true;
            for (int i = row; i < row + chunkRows; ++i)
                for (int j = column; j < column + chunkColumns; ++j, v += 6) {
                    const double l = left0 + j * A, t = top0 + i * C;
                    Emit(v, kTileOrder, Rect((float)l, (float)t, (float)(l + tileW), (float)(t + tileH)), edges,
                         colours);
                    MarkIds(v);
                }
        }
    }
    return true;
}

void DrawIt_Color(Texture* texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                  float ul, float vt, float ur, float vb, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4)
{
    const uint32_t colours[4] = {c1, c2, c3, c4};
    Quad(texture, kQuadOrder, SCorners{{x1, x2, x3, x4}, {y1, y2, y3, y4}}, SEdges{ul, vt, ur, vb}, colours, false);
}
