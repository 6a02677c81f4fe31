// Sprites: the sprite table, filled from the "SPRT" chunk.
// TODO: placeholder until graphic assets exist: the reader accepts its chunk.
#pragma once

#include <cstdint>

// Empties the table (start of every data load).
void Sprite_Init();
// The "SPRT" reader.
bool Sprite_Load(const uint8_t* body, int size, const uint8_t* base);
// Creates the textures of the loaded sprites (graphics start).
void Sprite_InitTextures();
// Shutdown.
void FINALIZE_Sprite_Class();
void FINALIZE_Sprite_Main();
