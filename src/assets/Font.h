// Fonts: the table of font resources, named by index and found by name.
// TODO: placeholder until fonts exist: no font is loaded yet.
#pragma once

#include <cstdint>

// The index of the first font of that name (exact); -1 when none.
int Font_Find(const char* name);
// Empties the table (start of every data load).
void Font_Init();
// The "FONT" reader (accepts the chunk until fonts exist).
bool Font_Load(const uint8_t* body, int size, const uint8_t* base);
// Creates the textures of the loaded fonts (graphics start).
void Font_InitTextures();
// Shutdown.
void FINALIZE_Font_Main();
