// Frame bitmaps of run-time sprites with their textures and local page entries.
// TODO(images and textures): placeholder until 32-bit bitmaps and the texture table exist: no
// sprite holds frame bitmaps yet, so there is nothing to copy, texture or free.

#include "assets/Sprite.h"

#include "core/MemoryManager.h"

void CSprite::FreeLocalTPE()
{
    MemoryManager::Free(m_ppTPE);
    m_ppTPE = nullptr;
    m_ownsLocalTPE = false;
    m_numLocalTPE = 0;
}

void CSprite::FreeBitmaps()
{
    if (m_ownsLocalTPE)
        FreeLocalTPE();
    MemoryManager::Free(m_ppBitmaps);
    MemoryManager::Free(m_pTextures);
    m_ppBitmaps = nullptr;
    m_pTextures = nullptr;
    m_numBitmaps = m_numTextures = 0;
}

void CSprite::CopyBitmaps(const CSprite*) {}

tagKZRECT CSprite::FrameBitmapsBox() const { return m_bbox; }

void CSprite::InitTexture() {}

void CSprite::InitLocalTPE() {}

void CSprite::FreeTexture() {}

int CSprite::GetTexture(int) const { return -1; }

int* CSprite::GetBoundingBoxImg(int) const
{
    return (int*)MemoryManager::Alloc(sizeof(int) * 4, __FILE__, __LINE__, true);
}

void CSprite::InitGrabbedFrames() {}

void CSprite::CreateMask() { FreeMask(); }

void CSprite::ComputeCollisionMask() { CreateMask(); }

void CSprite::ComputeMask(bool, int, const tagKZRECT&, int, int) {}

void CSprite::TMaskCreate(const CMask*, CMask*, const CBitmap32*, int, int) {}
