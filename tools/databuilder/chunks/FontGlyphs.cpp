// Font glyphs rendered with FreeType: the size is set in pixels (72 dots per inch), glyphs are
// loaded with the default flags and rendered in normal (8-bit coverage) mode, and every 26.6
// length is rounded up to whole pixels, so that a data-file font measures exactly as the same
// face added at run time.
#include "FontGlyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace
{
constexpr size_t kMaxKerningPairs = 128;
constexpr int kSheetGap = 2;

// Rounds a 26.6 value (64 units per pixel) towards positive infinity: 64 gives 1, 65 gives 2, and
// -65 gives -1.
int Pixels(FT_Pos v) { return (int)((v + 63) >> 6); }

// The coverage (0..255) of pixel col of a bitmap row; -1 for modes without coverage.
int Coverage(const FT_Bitmap& bitmap, const uint8_t* row, int col)
{
    switch (bitmap.pixel_mode)
    {
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_LCD:
    case FT_PIXEL_MODE_LCD_V:
        return row[col];
    case FT_PIXEL_MODE_MONO:
        // The leftmost pixel is the highest bit of its byte, here and in the two packed grey modes
        // below.
        return (row[col / 8] & (0x80 >> (col % 8))) != 0 ? 255 : 0;
    case FT_PIXEL_MODE_GRAY2:
        // Scales 0..3 to 0..255, as the factor 17 does for 0..15. In byte 0xE4, column 1 holds 2
        // and yields 170.
        return ((row[col / 4] >> (2 * (3 - col % 4))) & 3) * 85;
    case FT_PIXEL_MODE_GRAY4:
        return ((row[col / 2] >> (4 * (1 - col % 2))) & 15) * 17;
    default:
        return -1;
    }
}

// White pixels with the rendered coverage as alpha, the bitmap's first row at row top.
void DrawBitmap(const FT_Bitmap& bitmap, int top, STexImage& image)
{
    // With a negative pitch the rows lie bottom up in memory, so the top row is the last one:
    // pitch -4 and 3 rows start at buffer + 8. Adding the pitch then steps down one row in either
    // case.
    const uint8_t* row =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - (ptrdiff_t)bitmap.pitch * ((int)bitmap.rows - 1);
    for (int r = 0; r < (int)bitmap.rows; ++r, row += bitmap.pitch)
    {
        const int y = top + r;
        if (y < 0 || y >= image.height)
            continue;
        for (int c = 0; c < std::min((int)bitmap.width, image.width); ++c)
        {
            const int alpha = Coverage(bitmap, row, c);
            // Only alpha is written; Render has already made the colour white. A mode without
            // coverage leaves the pixel transparent.
            if (alpha >= 0)
                image.rgba[((size_t)y * image.width + c) * 4 + 3] = (uint8_t)alpha;
        }
    }
}

// Expects the size and character map to be set on the face, and out to be empty, because indices
// and out are matched by position in the kerning loop.
void Render(FT_Face face, const std::vector<uint32_t>& codes, std::vector<SFontGlyph>& out)
{
    const FT_Pos ascender = face->size->metrics.ascender;
    // Refers to the face's glyph slot, which each FT_Load_Glyph refills, so the same reference
    // shows the current glyph's metrics.
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    std::vector<FT_UInt> indices;
    for (uint32_t code : codes)
    {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0)
            continue;
        SFontGlyph g;
        g.code = (uint16_t)code;
        // A mapped glyph that fails to load is still listed, with zero metrics and an empty image.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0)
        {
            g.shift = Pixels(m.horiAdvance);
            g.offset = Pixels(m.horiBearingX);
            g.image.width = std::max(0, Pixels(m.width));
            // With ascender 800, bearing 640 and height 704, the top is 160 units, rounded up to
            // row 3, and the image height is 864 units, rounded up to 14 pixels.
            g.image.height = std::max(0, Pixels(m.height + ascender - m.horiBearingY));
            const int top = Pixels(ascender - m.horiBearingY);
            g.image.rgba.assign((size_t)g.image.width * g.image.height * 4, 255);
            for (size_t p = 3; p < g.image.rgba.size(); p += 4)
                g.image.rgba[p] = 0;
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0)
                DrawBitmap(face->glyph->bitmap, top, g.image);
        }
        indices.push_back(index);
        out.push_back(std::move(g));
    }
    if (!FT_HAS_KERNING(face))
        return;
    // The earlier character t is the left one of the pair. Once a glyph has 128 pairs, the
    // remaining earlier characters are skipped.
    for (size_t k = 0; k < out.size(); ++k)
        for (size_t t = 0; t < k && out[k].kerning.size() < kMaxKerningPairs; ++t)
        {
            FT_Vector v;
            if (FT_Get_Kerning(face, indices[t], indices[k], FT_KERNING_DEFAULT, &v) == 0 && v.x != 0)
                out[k].kerning.emplace_back(out[t].code, (int16_t)Pixels(v.x));
        }
}
} // namespace

bool DataBuilder_RenderFontGlyphs(const std::string& path, int size, const std::vector<uint32_t>& codes,
                                  std::vector<SFontGlyph>& out, std::string& error)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
    {
        error = "FreeType cannot start";
        return false;
    }
    FT_Face face;
    bool ok = false;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        error = "cannot open font file " + path;
    else
    {
        // Zero width means the same as the height and zero resolution means 72 dpi, which makes
        // one point one pixel.
        if (FT_Set_Char_Size(face, 0, (FT_F26Dot6)size * 64, 0, 0) != 0)
            error = "cannot set the size " + std::to_string(size);
        else if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
            error = path + " has no Unicode character map";
        else
        {
            Render(face, codes, out);
            ok = true;
        }
        // The face is released before its library, on the failure paths too.
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ok;
}

STexImage DataBuilder_FontSheet(std::vector<SFontGlyph>& glyphs)
{
    // Four 10 x 14 glyphs count 12 x 16 each, 768 in all, so the sheet is 28 wide. Two fit in a
    // row, the second row starts at y 16, and the height is 30.
    int64_t area = 0;
    int widest = 1;
    for (const SFontGlyph& g : glyphs)
    {
        area += (int64_t)(g.image.width + kSheetGap) * (g.image.height + kSheetGap);
        widest = std::max(widest, g.image.width);
    }
    // Rows of about the width of a square holding them all.
    const int width = std::max(widest, (int)std::ceil(std::sqrt((double)area)));
    int x = 0, y = 0, rowHeight = 0;
    for (SFontGlyph& g : glyphs)
    {
        // The gap after the last image in a row is not counted, so an image may touch the right
        // edge.
        if (x > 0 && x + g.image.width > width)
        {
            x = 0;
            y += rowHeight + kSheetGap;
            rowHeight = 0;
        }
        g.x = x;
        g.y = y;
        x += g.image.width + kSheetGap;
        rowHeight = std::max(rowHeight, g.image.height);
    }
    // Copying needs a second pass, as the height is known only once all glyphs are placed. No
    // glyphs at all gives one transparent pixel.
    STexImage sheet;
    sheet.width = width;
    sheet.height = std::max(1, y + rowHeight);
    sheet.rgba.assign((size_t)sheet.width * sheet.height * 4, 0);
    for (const SFontGlyph& g : glyphs)
        for (int r = 0; r < g.image.height && g.image.width > 0; ++r)
            std::copy_n(&g.image.rgba[(size_t)r * g.image.width * 4], (size_t)g.image.width * 4,
                        &sheet.rgba[((size_t)(g.y + r) * sheet.width + g.x) * 4]);
    return sheet;
}
