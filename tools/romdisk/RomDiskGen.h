// The built-in file generator's parts: the particle shapes, the debug font sheet with its glyph
// table, and the small PNG file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A 64 x 64 alpha image of particle shape k (0 pixel .. 13 snow), row by row.
std::vector<uint8_t> RomDisk_Shape(int k);

// The glyph rectangle of one debug font character on the sheet.
struct SGlyphCell {
    int x, y, w, h;
};

// The debug font: a 256 x 128 alpha sheet and the cells of the characters 32 to 136.
struct SFontSheet {
    std::vector<uint8_t> alpha;
    std::array<SGlyphCell, 105> cells;
};

// Renders the debug font from a TrueType file; false (with the reason) on failure.
bool RomDisk_FontSheet(const std::string& fontPath, SFontSheet& sheet, std::string& error);

// A PNG file of 64 x 64 RGBA pixels padded with an ancillary chunk to exactly size bytes;
// empty when the image does not fit.
std::vector<uint8_t> RomDisk_PaddedPNG(size_t size);
