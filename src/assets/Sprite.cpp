// Sprites: the sprite table.
// TODO: placeholder until graphic assets exist: empty sprites only.

#include "assets/Sprite.h"

#include "core/MemoryManager.h"

namespace {

CSprite** s_sprites = nullptr;
int s_spriteCount = 0;

} // namespace

void Sprite_Init()
{
    for (int i = 0; i < s_spriteCount; ++i)
        delete s_sprites[i];
    MemoryManager::Free(s_sprites);
    s_sprites = nullptr;
    s_spriteCount = 0;
}

int Sprite_Number() { return s_spriteCount; }

bool Sprite_Exists(int index) { return Sprite_Data(index) != nullptr; }

CSprite* Sprite_Data(int index) { return index >= 0 && index < s_spriteCount ? s_sprites[index] : nullptr; }

int Sprite_AddEmpty()
{
    if (!MemoryManager::SetLength((void**)&s_sprites, sizeof(CSprite*) * (size_t)(s_spriteCount + 1), __FILE__, __LINE__))
        return -1;
    auto* sprite = new CSprite();
    sprite->m_index = s_spriteCount;
    s_sprites[s_spriteCount] = sprite;
    return s_spriteCount++;
}
