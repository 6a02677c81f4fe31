// Sprites: the sprite table and the precise collision tests.
// TODO: placeholder until graphic assets exist: empty sprites only; no sprite has masks, so the
// precise tests answer from the frame count alone.

#include "assets/Sprite.h"

#include "core/MemoryManager.h"

#include <cstdio>
#include <cstring>

namespace {

CSprite** s_sprites = nullptr;
char** s_names = nullptr; // one owned copy per slot
int s_spriteCount = 0;

} // namespace

bool CSprite::ms_ignoreCull = false;

void Sprite_Init()
{
    for (int i = 0; i < s_spriteCount; ++i) {
        delete s_sprites[i];
        MemoryManager::Free(s_names[i]);
    }
    MemoryManager::Free(s_sprites);
    MemoryManager::Free(s_names);
    s_sprites = nullptr;
    s_names = nullptr;
    s_spriteCount = 0;
}

int Sprite_Number() { return s_spriteCount; }

bool Sprite_Exists(int index) { return Sprite_Data(index) != nullptr; }

CSprite* Sprite_Data(int index) { return index >= 0 && index < s_spriteCount ? s_sprites[index] : nullptr; }

const char* Sprite_Name(int index)
{
    const CSprite* s = Sprite_Data(index);
    return s && s->m_pName ? s->m_pName : "<undefined>";
}

int Sprite_Find(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < s_spriteCount; ++i)
        if (s_sprites[i] && s_names[i] && strcmp(s_names[i], name) == 0)
            return i;
    return -1;
}

int Sprite_AddEmpty()
{
    size_t n = (size_t)(s_spriteCount + 1);
    if (!MemoryManager::SetLength((void**)&s_sprites, sizeof(CSprite*) * n, __FILE__, __LINE__))
        return -1;
    if (!MemoryManager::SetLength((void**)&s_names, sizeof(char*) * n, __FILE__, __LINE__))
        return -1;
    char name[256];
    snprintf(name, sizeof name, "__newsprite%d", s_spriteCount);
    auto* sprite = new CSprite();
    sprite->m_index = s_spriteCount;
    s_names[s_spriteCount] = KZStrDup(name);
    sprite->m_pName = s_names[s_spriteCount];
    s_sprites[s_spriteCount] = sprite;
    return s_spriteCount++;
}

bool Sprite_Load(const uint8_t*, int, const uint8_t*) { return true; }

void Sprite_InitTextures() {}

void FINALIZE_Sprite_Class() {}

void FINALIZE_Sprite_Main() { Sprite_Init(); }

bool CSprite::PreciseCollision(int, const tagKZRECT*, int, int, float, float, float, CSprite* other, int,
                               const tagKZRECT*, int, int, float, float, float)
{
    return other && m_numb > 0 && other->m_numb > 0;
}

bool CSprite::PreciseCollisionPoint(int, const tagKZRECT*, int, int, float, float, float, int, int)
{
    return m_numb > 0;
}

bool CSprite::PreciseCollisionRectangle(int, const tagKZRECT*, int, int, float, float, float, const tagKZRECT*)
{
    return m_numb > 0;
}

bool CSprite::PreciseCollisionEllipse(int, const tagKZRECT*, int, int, float, float, float, const tagKZRECT*)
{
    return m_numb > 0;
}

bool CSprite::PreciseCollisionLine(int, const tagKZRECT*, int, int, float, float, float, int, int, int, int)
{
    return m_numb > 0;
}
