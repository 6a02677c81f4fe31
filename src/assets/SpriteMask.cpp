// Collision masks: a byte per frame pixel, 1 where the pixel is solid. Data-file sprites keep
// their masks packed (a bit per pixel, rows on byte boundaries) and unpack them on the first
// precise test, so that loading costs nothing for sprites that never collide precisely.
// Sprites with frame bitmaps build theirs from alpha when loaded, and sprite_collision_mask
// rebuilds them of a kind (precise, rectangle, ellipse, diamond) with a tolerance.

#include "assets/Sprite.h"

#include "core/MemoryManager.h"
#include "render/Bitmap32.h"
#include "render/TextureTable.h"

#include <cmath>
#include <cstring>

int g_ColMasksDBG = 0;

namespace {

// A new cleared mask array of count masks of size bytes each.
CMask* NewMasks(int count, int size)
{
    CMask* masks = (CMask*)MemoryManager::Alloc(sizeof(CMask) * (size_t)(count > 0 ? count : 1), __FILE__, __LINE__,
                                                true);
    for (int i = 0; i < count; ++i) {
        masks[i].m_size = size;
        masks[i].m_pMaskData = (uint8_t*)MemoryManager::Alloc(size > 0 ? (size_t)size : 1, __FILE__, __LINE__, true);
    }
    return masks;
}

// The tolerance test of precise masks and the automatic box: the pixel's alpha is above it.
inline bool Passes(uint32_t pixel, int tolerance) { return (int)(pixel >> 24) > tolerance; }

// The frame's pixels (null without a bitmap) and their size.
struct SPixels {
    const uint32_t* p = nullptr;
    int w = 0, h = 0;
    explicit SPixels(const CBitmap32* b)
    {
        if (b && b->HasData()) {
            p = b->Pixels();
            w = b->GetWidth();
            h = b->GetHeight();
        }
    }
};

// Crops a local entry to the pixels of its frame whose alpha is not 0 (1 x 1 when none).
void CropEntry(KZTPageEntry* e, const SPixels& px)
{
    int l = px.w, t = px.h, r = -1, b = -1;
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x)
            if (px.p[(size_t)y * px.w + x] >> 24) {
                l = x < l ? x : l;
                r = x > r ? x : r;
                t = y < t ? y : t;
                b = y > b ? y : b;
            }
    if (r < 0) {
        e->x = e->y = e->xOffset = e->yOffset = 0;
        e->w = e->h = e->cropWidth = e->cropHeight = 1;
        return;
    }
    e->x = e->xOffset = (int16_t)l;
    e->y = e->yOffset = (int16_t)t;
    e->w = e->cropWidth = (int16_t)(r - l + 1);
    e->h = e->cropHeight = (int16_t)(b - t + 1);
}

int Clamp(int v, int size) { return v < 0 ? 0 : (v >= size ? size - 1 : v); }

} // namespace

void CSprite::FreeMask()
{
    if (m_maskCreated) {
        for (int i = 0; i < m_numMasks; ++i)
            MemoryManager::Free(m_pMasks[i].m_pMaskData);
        MemoryManager::Free(m_pMasks);
    }
    m_pMasks = nullptr;
    m_numMasks = 0;
    m_maskCreated = false;
}

const CMask* CSprite::MaskOfFrame(int frame) const
{
    if (!m_maskCreated || m_numMasks <= 0)
        return nullptr;
    int i = frame % m_numMasks;
    if (i < 0)
        i += m_numMasks;
    const CMask* mask = &m_pMasks[i];
    // A mask of another size than the frames' (none is ever made) counts as empty.
    return (int64_t)mask->m_size == (int64_t)m_width * m_height ? mask : nullptr;
}

void CSprite::UnpackWADMask()
{
    if (m_maskCreated || m_numWADMasks == 0 || m_pWADMasks == nullptr)
        return;
    ++g_ColMasksDBG;
    m_sepMasks = m_numWADMasks == m_numb;
    const int w = m_width, h = m_height;
    const int rowBytes = (w + 7) / 8;
    m_pMasks = NewMasks(m_numWADMasks, w * h);
    m_numMasks = m_numWADMasks;
    const uint8_t* src = m_pWADMasks;
    for (int m = 0; m < m_numMasks; ++m) {
        uint8_t* out = m_pMasks[m].m_pMaskData;
        for (int y = 0; y < h; ++y, src += rowBytes, out += w) {
            for (int x = 0; x < w; ++x)
                out[x] = (uint8_t)((src[x >> 3] >> (7 - (x & 7))) & 1);
        }
    }
    m_maskCreated = true;
}

void CSprite::CreateMask()
{
    FreeMask();
    if (!m_precise || !m_transparent || m_numb <= 0 || m_kind != SPRITE_KIND_BITMAP || m_numBitmaps <= 0 ||
        DrawsFromWADEntries())
        return;
    const int w = m_width, h = m_height;
    m_pMasks = NewMasks(m_numb, w * h);
    m_numMasks = m_numb;
    for (int i = 0; i < m_numb && i < m_numBitmaps; ++i) {
        const SPixels px(m_ppBitmaps[i]);
        uint8_t* out = m_pMasks[i].m_pMaskData;
        for (int y = 0; y < h && y < px.h; ++y)
            for (int x = 0; x < w && x < px.w; ++x)
                out[(size_t)y * w + x] = px.p[(size_t)y * px.w + x] > 0x00FFFFFFu;
    }
    m_maskCreated = true;
}

void CSprite::ComputeCollisionMask() { CreateMask(); }

void CSprite::ComputeMask(bool separate, int bboxMode, const tagKZRECT& manual, int kind, int tolerance)
{
    if (m_kind == SPRITE_KIND_VECTOR || m_kind == SPRITE_KIND_SKELETON)
        return;
    FreeMask();
    // Data-file masks are unpacked again at the next test; the box stays.
    if (DrawsFromWADEntries())
        return;
    const int frames = m_numb > 0 ? m_numb : 0;
    const int w = m_width, h = m_height;
    m_pMasks = NewMasks(frames, w * h);
    m_numMasks = frames;
    auto bitmap = [&](int i) { return i < m_numBitmaps ? m_ppBitmaps[i] : nullptr; };

    if (bboxMode == BBOX_MODE_AUTOMATIC) {
        int l = 0x7FFFFFFF, t = 0x7FFFFFFF, r = -0x7FFFFFFF - 1, b = -0x7FFFFFFF - 1;
        for (int i = 0; i < frames; ++i) {
            const SPixels px(bitmap(i));
            for (int y = 0; y < px.h; ++y)
                for (int x = 0; x < px.w; ++x)
                    if (Passes(px.p[(size_t)y * px.w + x], tolerance)) {
                        l = x < l ? x : l;
                        r = x > r ? x : r;
                        t = y < t ? y : t;
                        b = y > b ? y : b;
                    }
            if (m_ownsLocalTPE && i < m_numLocalTPE && m_ppTPE[i])
                CropEntry(m_ppTPE[i], px);
        }
        m_bbox = r < l ? tagKZRECT{} : tagKZRECT{l, t, r, b};
    } else if (bboxMode == BBOX_MODE_FULL) {
        m_bbox = tagKZRECT{0, 0, w - 1, h - 1};
    } else if (bboxMode == BBOX_MODE_MANUAL) {
        m_bbox = tagKZRECT{Clamp(manual.left, w), Clamp(manual.top, h), Clamp(manual.right, w), Clamp(manual.bottom, h)};
    }

    for (int i = 0; i < frames; ++i)
        TMaskCreate(separate || i == 0 ? nullptr : &m_pMasks[0], &m_pMasks[i], bitmap(i), kind, tolerance);
    m_maskCreated = true;
}

void CSprite::TMaskCreate(const CMask* shared, CMask* mask, const CBitmap32* bitmap, int kind, int tolerance)
{
    const int w = m_width, h = m_height;
    uint8_t* out = mask->m_pMaskData;
    if ((int64_t)mask->m_size != (int64_t)w * h)
        return;
    if (kind == MASK_KIND_PRECISE) {
        const SPixels px(bitmap);
        for (int y = 0; y < h && y < px.h; ++y)
            for (int x = 0; x < w && x < px.w; ++x)
                if (Passes(px.p[(size_t)y * px.w + x], tolerance))
                    out[(size_t)y * w + x] = 1;
    } else {
        memset(out, 0, (size_t)mask->m_size);
        const tagKZRECT& box = m_bbox;
        if (kind >= MASK_KIND_RECTANGLE && kind <= MASK_KIND_DIAMOND && box.right >= box.left &&
            box.bottom >= box.top) {
            const int cx = (int)(((int64_t)box.left + box.right) / 2), cy = (int)(((int64_t)box.top + box.bottom) / 2);
            const float rx = (float)((int64_t)cx - box.left) + 0.5f, ry = (float)((int64_t)cy - box.top) + 0.5f;
            // The box may reach beyond the frame (a box kept from the data file): only the
            // frame's pixels are set.
            const int x0 = box.left > 0 ? box.left : 0, x1 = box.right < w - 1 ? box.right : w - 1;
            const int y0 = box.top > 0 ? box.top : 0, y1 = box.bottom < h - 1 ? box.bottom : h - 1;
            if (kind == MASK_KIND_RECTANGLE || (rx > 0.0f && ry > 0.0f)) {
                for (int y = y0; y <= y1; ++y) {
                    for (int x = x0; x <= x1; ++x) {
                        const float dx = (float)(x - cx) / rx, dy = (float)(y - cy) / ry;
                        const bool in = kind == MASK_KIND_RECTANGLE || (kind == MASK_KIND_ELLIPSE
                                                                            ? dx * dx + dy * dy < 1.0f
                                                                            : fabsf(dx) + fabsf(dy) < 1.0f);
                        if (in)
                            out[(size_t)y * w + x] = 1;
                    }
                }
            }
        }
    }
    if (shared && shared->m_size == mask->m_size)
        for (int i = 0; i < mask->m_size; ++i)
            out[i] |= shared->m_pMaskData[i];
}
