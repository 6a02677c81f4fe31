// Image files: decoding PNG, JPEG and GIF into 32-bit pixels and writing pixels out as PNG.
// TODO: placeholder until image encoding exists: nothing is written.
#pragma once

#include <cstdint>

// Writes width x height RGBA pixels (rows top first) as an 8-bit RGBA PNG to a file of the
// save area; false when the file cannot be written.
bool WritePNG32(const char* name, const uint8_t* pixels, int32_t width, int32_t height);
