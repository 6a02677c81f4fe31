// PNG files of the art: 8-bit RGBA, a fixed compression level and no time or text chunks, so
// the same image always gives the same bytes; and the file writes the generator's outputs share.
#pragma once

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

// The PNG file of an image; empty when it cannot be encoded.
std::vector<uint8_t> ArtPng_Encode(const SArtImage& image);

// Writes bytes to path through a temporary file beside it, unless the file already holds
// them (so its time stamp only moves when its contents change); false with a message.
bool ArtFile_Replace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
