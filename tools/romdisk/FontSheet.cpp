// The debug font sheet: characters 32 to 136 rendered with FreeType into a 256 x 128 alpha
// image, seven rows of cells packed left to right with a one-pixel gap. Every cell's glyph sits
// on a baseline 10 pixels below the cell's top, so that text drawn from one pen height lines
// up. A few cells are fixed by the debug overlay's published glyph table; the widths next to
// them are chosen so that the packing lands exactly on them, and the result is checked.
#include "RomDiskGen.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>

namespace
{
constexpr int kSheetW = 256, kSheetH = 128;
constexpr int kBaseline = 10;
constexpr int kPixelSize = 13;

struct SRow {
    int first, last; // characters
    int top;         // y of the row's cells
    int height;      // height of its cells
};

// The rows: lower case gets taller cells for its descenders.
const SRow kRows[] = {
    {32, 47, 2, 13}, {48, 63, 17, 13}, {64, 79, 32, 13}, {80, 95, 48, 13},
    {96, 111, 65, 14}, {112, 126, 84, 15}, {127, 136, 103, 13},
};

// Cell widths fixed by the published table, or by where it puts the next cell.
const std::map<int, int> kWidths = {
    {32, 6}, {33, 7}, {64, 13}, {65, 11}, {96, 10}, {97, 9}, {127, 12}, {128, 11}, {129, 15}, {130, 14},
    {131, 15}, {132, 14}, {133, 15}, {134, 14}, {135, 15}, {136, 13},
};

// The cells the published table gives: character, x, y, w, h.
const int kPublished[][5] = {
    {33, 7, 2, 7, 13}, {64, 0, 32, 13, 13}, {65, 14, 32, 11, 13},
    {97, 11, 65, 9, 14}, {128, 13, 104, 11, 13}, {136, 134, 103, 13, 13},
};

// The characters above 126: a house, the euro sign, four arrows, an ellipsis, a dagger, a
// check mark and a cross.
uint32_t CodePoint(int c)
{
    static const uint32_t kHigh[] = {0x2302, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2026, 0x2020, 0x2713, 0x2717};
    return c < 127 ? (uint32_t)c : kHigh[c - 127];
}

void Blit(const FT_Bitmap& bitmap, int left, int top, const SGlyphCell& cell, std::vector<uint8_t>& alpha)
{
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = cell.x + left + (int)col, y = cell.y + kBaseline - top + (int)row;
            if (x < cell.x || x >= cell.x + cell.w || y < cell.y || y >= cell.y + cell.h)
                continue;
            uint8_t& a = alpha[(size_t)y * kSheetW + x];
            a = std::max(a, bitmap.buffer[row * bitmap.pitch + col]);
        }
}

} // namespace

bool RomDisk_FontSheet(const std::string& fontPath, SFontSheet& sheet, std::string& error)
{
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        FT_Done_FreeType(library);
        error = "cannot load the font " + fontPath;
        return false;
    }
    sheet.alpha.assign((size_t)kSheetW * kSheetH, 0);
    bool ok = true;
    for (const SRow& row : kRows) {
        int x = 0;
        for (int c = row.first; c <= row.last && ok; ++c) {
            const bool loaded = FT_Load_Char(face, CodePoint(c), FT_LOAD_RENDER) == 0;
            const auto fixed = kWidths.find(c);
            int w = fixed != kWidths.end() ? fixed->second : loaded ? (int)((face->glyph->advance.x + 32) >> 6) : 8;
            w = std::clamp(w, 4, 18);
            SGlyphCell cell{x, row.top, w, row.height};
            if (c == 128)
                cell.y = 104; // as published
            sheet.cells[c - 32] = cell;
            if (loaded && c != 32)
                Blit(face->glyph->bitmap, face->glyph->bitmap_left, face->glyph->bitmap_top, cell, sheet.alpha);
            x += w + 1;
            if (x - 1 > kSheetW) {
                error = "row of character " + std::to_string(row.first) + " is wider than the sheet";
                ok = false;
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    for (const auto& p : kPublished) {
        const SGlyphCell& cell = sheet.cells[p[0] - 32];
        if (ok && (cell.x != p[1] || cell.y != p[2] || cell.w != p[3] || cell.h != p[4])) {
            error = "character " + std::to_string(p[0]) + " is not where the published table puts it";
            ok = false;
        }
    }
    return ok;
}
