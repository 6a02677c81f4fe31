// Frames of sprites: the frame bitmaps that sprites made at run time hold, a texture and a local
// page entry for each, and what the rest of the engine asks of a frame (its texture handle, its
// image box). Data-file sprites draw from entries in the loaded file and have none of these.

#include "assets/Sprite.h"

#include "assets/PageGrab.h"
#include "assets/SpriteVector.h"

#include "core/MemoryManager.h"
#include "render/Bitmap32.h"
#include "render/TextureTable.h"

// Frees the entries and then the array that holds them, so it may run only while m_ownsLocalTPE is
// set; entries that belong to the data file are not this sprite's to free. TPageEntry_Release
// needs the entry's memory, so it comes before the Free. The pointer, flag and count are reset
// together, which lets InitLocalTPE build a new array afterwards.
void CSprite::FreeLocalTPE()
{
    for (int i = 0; i < m_numLocalTPE; ++i) {
        TPageEntry_Release(m_ppTPE[i]);
        MemoryManager::Free(m_ppTPE[i]);
    }
    MemoryManager::Free(m_ppTPE);
    m_ppTPE = nullptr;
    m_ownsLocalTPE = false;
    m_numLocalTPE = 0;
}

void CSprite::FreeBitmaps()
{
    if (m_ownsLocalTPE)
        FreeLocalTPE();
    for (int i = 0; i < m_numBitmaps; ++i)
        delete m_ppBitmaps[i];
    // FreeTexture walks m_pTextures, so it has to run before that array is freed and its count is
    // zeroed.
    FreeTexture();
    MemoryManager::Free(m_ppBitmaps);
    MemoryManager::Free(m_pTextures);
    m_ppBitmaps = nullptr;
    m_pTextures = nullptr;
    m_numBitmaps = m_numTextures = 0;
}

// Gives this sprite its own CBitmap32 for each source frame, and null slots stay null. The old
// array pointer is overwritten without being freed, so this sprite must hold no bitmaps on entry.
// Textures and entries are left to InitTexture and InitLocalTPE.
void CSprite::CopyBitmaps(const CSprite* source)
{
    if (source->m_numBitmaps <= 0)
        return;
    m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*) * (size_t)source->m_numBitmaps, __FILE__,
                                                    __LINE__, true);
    m_numBitmaps = source->m_numBitmaps;
    for (int i = 0; i < m_numBitmaps; ++i)
        m_ppBitmaps[i] = source->m_ppBitmaps[i] ? new CBitmap32(*source->m_ppBitmaps[i]) : nullptr;
}

tagKZRECT CSprite::FrameBitmapsBox() const
{
    // The box starts inside out so that real boxes replace it. For a 32 by 32 sprite it starts as
    // 31, 31, 0, 0, and a frame box of 4, 6, 20, 28 takes over all four sides. With no bitmaps the
    // starting box is returned unchanged.
    tagKZRECT box{m_width - 1, m_height - 1, 0, 0};
    for (int i = 0; i < m_numBitmaps; ++i) {
        if (!m_ppBitmaps[i])
            continue;
        int* b = m_ppBitmaps[i]->BoundingBox();
        box.left = b[0] < box.left ? b[0] : box.left;
        box.top = b[1] < box.top ? b[1] : box.top;
        box.right = b[2] > box.right ? b[2] : box.right;
        box.bottom = b[3] > box.bottom ? b[3] : box.bottom;
        // BoundingBox returns an allocated array that the caller has to free.
        MemoryManager::Free(b);
    }
    return box;
}

void CSprite::FreeTexture()
{
    for (int i = 0; i < m_numTextures; ++i) {
        if (m_pTextures[i] != -1)
            GR_Texture_Free(m_pTextures[i]);
        // The -1 marks the slot as empty, so a repeated call does not free the same texture twice.
        m_pTextures[i] = -1;
    }
}

void CSprite::InitTexture()
{
    // Old textures are dropped even when the test below means that no new ones are made.
    FreeTexture();
    if (DrawsFromWADEntries() || m_kind != SPRITE_KIND_BITMAP)
        return;
    const int frames = m_numb > 0 ? m_numb : 0;
    m_pTextures = (int32_t*)MemoryManager::ReAlloc(m_pTextures, sizeof(int32_t) * (size_t)(frames > 0 ? frames : 1),
                                                   __FILE__, __LINE__, false);
    m_numTextures = frames;
    for (int i = 0; i < frames; ++i) {
        m_pTextures[i] = GR_Texture_Create_Direct(i < m_numBitmaps ? m_ppBitmaps[i] : nullptr);
        if (m_preload && m_pTextures[i] != -1)
            GR_Texture_Preload(m_pTextures[i]);
    }
}

void CSprite::InitLocalTPE()
{
    if (DrawsFromWADEntries() || m_kind != SPRITE_KIND_BITMAP)
        return;
    if (m_ownsLocalTPE)
        FreeLocalTPE();
    // NOTE: one slot per frame even where a frame has no bitmap (drawing indexes the array by
    // frame); only the bitmaps' entries are made.
    const int slots = m_numb > m_numBitmaps ? m_numb : m_numBitmaps;
    m_ppTPE = (KZTPageEntry**)MemoryManager::Alloc(sizeof(KZTPageEntry*) * (size_t)(slots > 0 ? slots : 1), __FILE__,
                                                   __LINE__, true);
    for (int i = 0; i < m_numBitmaps; ++i) {
        auto* e = (KZTPageEntry*)MemoryManager::Alloc(sizeof(KZTPageEntry), __FILE__, __LINE__, true);
        const CBitmap32* b = m_ppBitmaps[i];
        const int16_t w = (int16_t)(b ? b->GetWidth() : 0), h = (int16_t)(b ? b->GetHeight() : 0);
        e->w = e->cropWidth = e->untrimmedWidth = w;
        e->h = e->cropHeight = e->untrimmedHeight = h;
        // The id is copied, so InitTexture must run before this method, and each later InitTexture
        // needs another InitLocalTPE to refresh the entries.
        e->texture = (int16_t)(i < m_numTextures ? m_pTextures[i] : -1);
        m_ppTPE[i] = e;
    }
    m_ownsLocalTPE = true;
    // This counts entries, not slots: 5 frames with 3 bitmaps give 5 slots but 3 entries to free.
    m_numLocalTPE = m_numBitmaps;
}

int CSprite::GetTexture(int frame) const
{
    if (m_kind != SPRITE_KIND_BITMAP || m_numb <= 0)
        return -1;
    const int f = FrameIndex(frame);
    if (DrawsFromWADEntries())
        return TPageEntry_Handle(m_ppTPE[f]);
    return f < m_numTextures ? m_pTextures[f] : -1;
}

// Looks for the box in the page entry first, then in the vector timeline, then in the frame
// bitmap. The frame number is range-checked as given, not passed through FrameIndex. The caller
// owns the four ints and releases them with MemoryManager::Free.
int* CSprite::GetBoundingBoxImg(int frame) const
{
    if (frame >= 0 && frame < m_numb) {
        if (m_ppTPE) {
            int* box = (int*)MemoryManager::Alloc(sizeof(int) * 4, __FILE__, __LINE__, true);
            if (const KZTPageEntry* e = m_ppTPE[frame]) {
                box[0] = e->xOffset;
                box[1] = e->yOffset;
                box[2] = e->xOffset + e->w;
                box[3] = e->yOffset + e->h;
            }
            return box;
        }
        if (m_kind == SPRITE_KIND_VECTOR && m_pSWFTimeline && (size_t)frame < m_pSWFTimeline->frames.size()) {
            const tagKZRECT b = SWF_FrameBox(m_pSWFTimeline->frames[(size_t)frame]);
            int* box = (int*)MemoryManager::Alloc(sizeof(int) * 4, __FILE__, __LINE__, true);
            box[0] = b.left;
            box[1] = b.top;
            box[2] = b.right;
            box[3] = b.bottom;
            return box;
        }
        if (m_kind == SPRITE_KIND_BITMAP && frame < m_numBitmaps && m_ppBitmaps[frame])
            return m_ppBitmaps[frame]->BoundingBox();
    }
    return (int*)MemoryManager::Alloc(sizeof(int) * 4, __FILE__, __LINE__, true);
}

void CSprite::InitGrabbedFrames()
{
    // The entries the frames were grabbed from, kept to size the new local entries.
    const bool wad = DrawsFromWADEntries();
    KZTPageEntry* saved = nullptr;
    if (m_ppTPE && m_numb > 0) {
        // The entries are copied by value because InitLocalTPE frees the old ones when they are
        // local.
        saved = (KZTPageEntry*)MemoryManager::Alloc(sizeof(KZTPageEntry) * (size_t)m_numb, __FILE__, __LINE__, true);
        for (int i = 0; i < m_numb; ++i)
            if (m_ppTPE[i])
                saved[i] = *m_ppTPE[i];
        // The data file's array is let go without being freed, so that InitLocalTPE can put a
        // local one in its place.
        if (wad)
            m_ppTPE = nullptr;
    }
    InitTexture();
    InitLocalTPE();
    if (!saved)
        return;
    // A page stored at reduced scale (crop width a multiple of the page width) is drawn back at
    // full size.
    for (int i = 0; i < m_numb && i < m_numLocalTPE; ++i) {
        KZTPageEntry* e = m_ppTPE[i];
        const int ratio = PageEntry_Scale(&saved[i]);
        // Only the crop and untrimmed sizes grow; w and h stay at the bitmap's size. With a ratio
        // of 2, a bitmap 64 wide keeps w at 64 and gets a crop width of 128.
        e->cropWidth = (int16_t)(e->cropWidth * ratio);
        e->cropHeight = (int16_t)(e->cropHeight * ratio);
        e->untrimmedWidth = e->cropWidth;
        e->untrimmedHeight = e->cropHeight;
    }
    MemoryManager::Free(saved);
}
