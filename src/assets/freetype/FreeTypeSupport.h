// What the FreeType backend files share: the process's library, 26.6 lengths in whole pixels and
// the alpha of a rendered bitmap's pixel.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

// The process's library; null before FreeType_Init or after a refusal.
extern FT_Library g_FreeTypeLibrary;

// A 26.6 length rounded up to whole pixels: (v + 63) / 64 rounded down.
inline int FT_Pixels(FT_Pos v) { return (int)((v + 63) >> 6); }

// The alpha of pixel col of a bitmap row: 1-bit mono 255 or 0; 8-bit gray (and LCD) the byte;
// 2- and 4-bit gray scaled to 0..255. False for modes that carry no coverage (the pixel stays
// clear).
inline bool FT_PixelAlpha(const FT_Bitmap& bitmap, const uint8_t* row, int col, uint8_t& alpha)
{
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        alpha = (row[col >> 3] >> (7 - (col & 7)) & 1) ? 255 : 0;
        return true;
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_LCD:
    case FT_PIXEL_MODE_LCD_V:
        alpha = row[col];
        return true;
    case FT_PIXEL_MODE_GRAY2:
        alpha = (uint8_t)((row[col >> 2] >> (6 - 2 * (col & 3)) & 3) * 85);
        return true;
    case FT_PIXEL_MODE_GRAY4:
        alpha = (uint8_t)((row[col >> 1] >> (4 - 4 * (col & 1)) & 15) * 17);
        return true;
    default:
        return false;
    }
}

// The first (top) row of a bitmap: rows step by the pitch, which is negative for a bitmap
// stored bottom row first.
inline const uint8_t* FT_TopRow(const FT_Bitmap& bitmap)
{
    return bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - (ptrdiff_t)bitmap.pitch * ((int)bitmap.rows - 1);
}
