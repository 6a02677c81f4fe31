// Sprites for test fixtures, made in the sprite table by hand: a box of the given size whose
// collision box covers it all, solid wherever the boxes say.
// TODO(sprites): make them through the builder's sprites once sprites load from data files.
#pragma once

#include "assets/Sprite.h"

// A new w x h sprite with its origin and frame count; its index.
inline int TestSprite_Box(int w, int h, int ox = 0, int oy = 0, int frames = 1, bool precise = false)
{
    const int index = Sprite_AddEmpty();
    CSprite* s = Sprite_Data(index);
    s->m_numb = frames;
    s->m_width = w;
    s->m_height = h;
    s->m_bbox = tagKZRECT{0, 0, w - 1, h - 1};
    s->m_xOrigin = ox;
    s->m_yOrigin = oy;
    s->m_precise = precise;
    return index;
}
