// Fonts: the font table, filled from the "FONT" chunk.
// TODO: placeholder until graphic assets exist: the reader accepts its chunk.
#pragma once

#include <cstdint>

// Empties the table (start of every data load).
void Font_Init();
// The "FONT" reader.
bool Font_Load(const uint8_t* body, int size, const uint8_t* base);
// Creates the textures of the loaded fonts (graphics start).
void Font_InitTextures();
// Shutdown.
void FINALIZE_Font_Main();
