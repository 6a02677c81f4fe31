// The sprite benchmarks' frame: 10,000 rotated, scaled, tinted sprites spread over an 800 x 600
// room, the placement of each one.
#pragma once

#include "assets/Sprite.h"
#include "core/MemoryManager.h"
#include "render/Bitmap32.h"

#include <cstdint>

constexpr int kBenchSpritesPerFrame = 10000;

// The i-th sprite of a frame whose turn is turn degrees.
struct SBenchSpritePlacement {
    float x, y, scale, angle;
    uint32_t tint;
    SBenchSpritePlacement(int i, float turn)
        : x((float)(i % 100) * 8.0f), y((float)(i / 100) * 6.0f), scale(0.5f + (float)(i % 7) * 0.25f),
          angle(turn + (float)i), tint(0x808080u | (uint32_t)(i * 2654435761u & 0x7F7F7Fu))
    {
    }
};

// A 64 x 64 sprite in the sprite table holding one frame bitmap with its texture and local page
// entry; its index. Needs the texture resources.
inline int BenchSprites_Make()
{
    constexpr int kSize = 64;
    const int index = Sprite_AddEmpty();
    CSprite* s = Sprite_Data(index);
    s->m_ppBitmaps = (CBitmap32**)MemoryManager::Alloc(sizeof(CBitmap32*), __FILE__, __LINE__, true);
    s->m_ppBitmaps[0] = new CBitmap32(kSize, kSize, 0x40C0FF);
    s->m_numBitmaps = s->m_numb = 1;
    s->m_width = s->m_height = kSize;
    s->m_xOrigin = s->m_yOrigin = kSize / 2;
    s->InitTexture();
    s->InitLocalTPE();
    s->ComputeBoundingBox();
    return index;
}
