// Embedded images: the "EMBI" chunk's named texture-page entries.
// TODO: placeholder until the rendering pipeline exists: the reader accepts its chunk.
#pragma once

#include <cstdint>

// The "EMBI" reader.
bool EmbeddedImages_Load(const uint8_t* body, int size, const uint8_t* base);
