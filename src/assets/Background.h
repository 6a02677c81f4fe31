// Backgrounds: the table of background resources, named by index and found by name.
// TODO: placeholder until backgrounds exist: no background is loaded yet.
#pragma once

#include <cstdint>

class CBackground {
public:
    // The image's size in pixels.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    int m_width = 0;
    int m_height = 0;
};

// True when index names a slot that holds a background.
bool Background_Exists(int index);
// The slot's background; null out of range or for an empty slot.
CBackground* Background_Data(int index);
// The index of the first background of that name (exact); -1 when none.
int Background_Find(const char* name);
// Empties the table (start of every data load).
void Background_Init();
// The "BGND" reader (accepts the chunk until backgrounds exist).
bool Background_Load(const uint8_t* body, int size, const uint8_t* base);
// Creates the textures of the loaded backgrounds (graphics start).
void Background_InitTextures();
// Shutdown.
void FINALIZE_Background();
