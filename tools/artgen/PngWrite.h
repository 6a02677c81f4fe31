// PNG files of the art: 8-bit RGBA, a fixed compression level and no time or text chunks, so
// the same image always gives the same bytes.
#pragma once

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

// The PNG file of an image; empty when it cannot be encoded.
std::vector<uint8_t> ArtPng_Encode(const SArtImage& image);

// Writes bytes to path through a temporary file beside it; false with a message on failure.
bool ArtPng_WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
