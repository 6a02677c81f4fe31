// The glyphs of the built-in debug font (built-in file 15, a 256 x 128 sheet): x, y, width and
// height in pixels of each character from 32 to 136. Generated with the sheet at build time.
#pragma once

#include <cstdint>

// First and last character of the table.
constexpr int kDebugFontFirst = 32;
constexpr int kDebugFontLast = 136;

extern const uint8_t GeneralFontTable[105][4];
