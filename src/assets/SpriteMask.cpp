// Collision masks: a byte per frame pixel, 1 where the pixel is solid. Data-file sprites keep
// their masks packed (a bit per pixel, rows on byte boundaries) and unpack them on the first
// precise test, so that loading costs nothing for sprites that never collide precisely.
// Sprites with frame bitmaps build theirs from alpha when loaded, and sprite_collision_mask
// rebuilds them of a kind (precise, rectangle, ellipse, diamond) with a tolerance.

#include "assets/Sprite.h"

#include "core/MemoryManager.h"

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
