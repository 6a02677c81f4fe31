// The glyph cache of a FreeType font. Cells form a list from the most recently filled (head) to
// the one filled longest ago (tail); rendering always takes the tail, so the first glyphs land
// in the last cells of the grid. Looking a glyph up only renews its cell's frame stamp.
#include "assets/GlyphCache.h"

#include "assets/FontWZ.h"
#include "assets/freetype/FreeTypeSupport.h"
#include "render/Texture.h"
#include "render/TextureTable.h"
#include "render/VertexBatcher.h"

#include <algorithm>

int g_nFontTextureSize = 1024;

namespace {

constexpr uint32_t kClearPixel = 0x00FFFFFF; // white, alpha 0
constexpr int kMargin = 2;

// Cells of cw x ch that fit a w x h texture with the margins.
int64_t CellsFitting(int w, int h, int cw, int ch)
{
    if (w < 2 * kMargin || h < 2 * kMargin)
        return 0;
    return (int64_t)((w - 2 * kMargin) / (cw + kMargin)) * ((h - 2 * kMargin) / (ch + kMargin));
}

} // namespace

bool KZFTGlyphCache::Init(int w, int h, int, FT_FaceRec_* face)
{
    Free();
    m_Face = face;
    const FT_Size_Metrics& metrics = face->size->metrics;
    m_CellWidth = std::max(1, FT_Pixels(metrics.max_advance));
    m_CellHeight = std::max(1, FT_Pixels(metrics.height));
    // NOTE: the cell list needs two cells: a texture too small for them is enlarged.
    if (CellsFitting(w, h, m_CellWidth, m_CellHeight) < 2) {
        w = std::max(w, 2 * (m_CellWidth + kMargin) + 2 * kMargin);
        h = std::max(h, m_CellHeight + kMargin + 2 * kMargin);
    }
    const int id = GR_Texture_Create_Empty(w, h, false, false, 4);
    Texture* t = GR_Texture_Get_Surface(id);
    // NOTE: the texture may come out smaller than asked (the largest texture side): cells are
    // laid out over what it really holds, never past its pixels.
    m_TextureWidth = t ? std::min(w, t->m_Width) : 0;
    m_TextureHeight = t ? std::min(h, t->m_Height) : 0;
    const int64_t count = CellsFitting(m_TextureWidth, m_TextureHeight, m_CellWidth, m_CellHeight);
    if (count < 2 || !t->m_pPixels) {
        GR_Texture_Free(id);
        return false;
    }
    m_Texture = id;
    m_pTexture = t;
    std::fill(t->m_pPixels, t->m_pPixels + (size_t)t->m_Width * t->m_Height, kClearPixel);
    m_CellCount = (int)count;
    m_pCells = new KZFTGlyphCacheCell[(size_t)count];
    int x = m_MarginX, y = m_MarginY;
    for (int i = 0; i < m_CellCount; ++i) {
        KZFTGlyphCacheCell& cell = m_pCells[i];
        cell.x = x;
        cell.y = y;
        cell.prev = i > 0 ? &m_pCells[i - 1] : nullptr;
        cell.next = i + 1 < m_CellCount ? &m_pCells[i + 1] : nullptr;
        x += m_CellWidth + m_MarginX;
        if (x > m_TextureWidth - m_CellWidth) {
            x = m_MarginX;
            y += m_CellHeight + m_MarginY;
        }
    }
    m_pHead = &m_pCells[0];
    m_pTail = &m_pCells[m_CellCount - 1];
    return true;
}

void KZFTGlyphCache::DropTexture()
{
    m_pTexture = nullptr;
    m_Texture = -1;
}

void KZFTGlyphCache::Free()
{
    delete[] m_pCells;
    m_pCells = m_pHead = m_pTail = nullptr;
    m_CellCount = 0;
    DropTexture();
}

KZFTGlyphCacheCell* KZFTGlyphCache::GetLRUSlot(KZGlyph2* glyph, int frame)
{
    KZFTGlyphCacheCell* cell = m_pTail;
    if (!cell)
        return nullptr;
    m_pTail = cell->prev;
    m_pTail->next = nullptr;
    cell->prev = nullptr;
    cell->next = m_pHead;
    m_pHead->prev = cell;
    m_pHead = cell;
    if (cell->glyph) {
        // Quads of this frame may still be waiting to be drawn with the cell's pixels.
        if (cell->frame == frame)
            Graphics::Flush();
        cell->glyph->x = cell->glyph->y = -1;
    }
    cell->glyph = glyph;
    glyph->x = (int16_t)cell->x;
    glyph->y = (int16_t)cell->y;
    Render(*cell, glyph->code);
    return cell;
}

void KZFTGlyphCache::Render(const KZFTGlyphCacheCell& cell, uint16_t code)
{
    if (!m_pTexture || !m_pTexture->m_pPixels)
        return;
    const int stride = m_pTexture->m_Width;
    uint32_t* origin = m_pTexture->m_pPixels + (size_t)cell.y * stride + cell.x;
    for (int r = 0; r < m_CellHeight; ++r)
        std::fill(origin + (size_t)r * stride, origin + (size_t)r * stride + m_CellWidth, kClearPixel);
    FT_GlyphSlot slot = m_Face->glyph;
    if (FT_Load_Glyph(m_Face, FT_Get_Char_Index(m_Face, code), FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.rows > 0) {
        const FT_Bitmap& bitmap = slot->bitmap;
        // The bitmap's first row sits where the glyph's top lies below the line's top.
        const int top = FT_Pixels(m_Face->size->metrics.ascender - slot->metrics.horiBearingY);
        const int columns = std::min((int)bitmap.width, m_CellWidth);
        const uint8_t* source = FT_TopRow(bitmap);
        for (int r = 0; r < (int)bitmap.rows; ++r, source += bitmap.pitch) {
            const int row = top + r;
            if (row < 0)
                continue;
            if (row >= m_CellHeight)
                break;
            uint32_t* target = origin + (size_t)row * stride;
            for (int c = 0; c < columns; ++c) {
                uint8_t alpha;
                if (FT_PixelAlpha(bitmap, source, c, alpha))
                    target[c] = (uint32_t)alpha << 24 | 0xFFFFFF;
            }
        }
    }
    Graphics::UpdateRegion(m_pTexture, cell.x, cell.y, m_CellWidth, m_CellHeight);
}
