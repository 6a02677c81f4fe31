// Sprites: the table of sprite resources, named by index and found by name.
// TODO: placeholder until sprites exist: the table, empty sprites and the fields that
// instances and built-in variables read.
#pragma once

#include <cstdint>

class CSprite {
public:
    int32_t m_numb = 0;    // frame count
    int32_t m_width = 0;   // frame size in pixels
    int32_t m_height = 0;
    int32_t m_xorigin = 0; // origin in frame pixels
    int32_t m_yorigin = 0;
    int32_t m_index = -1;
    const char* m_pName = nullptr; // belongs to the table
};

// Deletes every sprite and name (0 slots).
void Sprite_Init();
// The number of slots.
int Sprite_Number();
// True when index names a slot that holds a sprite.
bool Sprite_Exists(int index);
// The slot's sprite; null out of range or for an empty slot.
CSprite* Sprite_Data(int index);
// The sprite's name, "<undefined>" when it does not exist.
const char* Sprite_Name(int index);
// The index of the sprite of that name (exact); -1 when none.
int Sprite_Find(const char* name);
// Appends a new empty sprite named "__newsprite" and its index; its index.
int Sprite_AddEmpty();
// The "SPRT" reader (accepts the chunk until sprites exist).
bool Sprite_Load(const uint8_t* body, int size, const uint8_t* base);
// Creates the textures of the loaded sprites (graphics start).
void Sprite_InitTextures();
// Shutdown.
void FINALIZE_Sprite_Class();
void FINALIZE_Sprite_Main();
