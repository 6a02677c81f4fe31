// Backgrounds: the background table, filled from the "BGND" chunk.
// TODO: placeholder until graphic assets exist: the reader accepts its chunk.
#pragma once

#include <cstdint>

// Empties the table (start of every data load).
void Background_Init();
// The "BGND" reader.
bool Background_Load(const uint8_t* body, int size, const uint8_t* base);
// Creates the textures of the loaded backgrounds (graphics start).
void Background_InitTextures();
// Shutdown.
void FINALIZE_Background();
