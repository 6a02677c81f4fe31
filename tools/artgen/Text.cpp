// FreeType text: glyphs loaded with light hinting into 8-bit coverage, advanced by whole pixels
// (the rounded advance, as the font records store it) and without kerning, so a label in the
// art measures what the same text measures in the font resource.
#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace
{
// Opens font faces and turns text into pixels, either blended onto a canvas or packed into a glyph
// sheet. Open comes first; Draw, Width and Sheet then fetch their face through Face, which also
// sets its pixel size. That size and the last loaded glyph are state of the shared face, so a
// glyph's data must be used before the next load. The three share these load flags and one
// rounding of advances, which keeps Width equal to the distance Draw moves its pen.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

// The code points of a UTF-8 text (an invalid byte stands for itself).
std::vector<int> CodePoints(const std::string& text)
{
    std::vector<int> out;
    for (size_t i = 0; i < text.size();)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes, and the mask on the next line
        // keeps its payload bits. For C3 A9, extra is 1, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29
        // gives 0xE9.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        int code = extra == 0 ? c : c & (0x3F >> extra);
        // A sequence cut off by the end of the text is invalid, and testing that here keeps the
        // loop from reading past the end.
        bool ok = i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k)
        {
            const unsigned char t = static_cast<unsigned char>(text[i + k]);
            ok = (t & 0xC0) == 0x80;
            code = (code << 6) | (t & 0x3F);
        }
        out.push_back(ok ? code : c);
        // After an invalid sequence only the lead byte is consumed, so the bytes behind it are
        // decoded afresh.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// FreeType gives the advance in 1/64 pixel: 416 is 6.5 pixels and rounds to 7. It reads the glyph
// slot, so a successful load must come just before.
int Advance(FT_Face face) { return static_cast<int>(std::lround(face->glyph->advance.x / 64.0)); }
} // namespace

CArtFonts::~CArtFonts()
{
    // Faces go before the library, because FT_Done_FreeType destroys the faces it still owns and
    // their handles would then be dangling.
    for (auto& [name, face] : m_faces)
        FT_Done_Face(face);
    if (m_library != nullptr)
        FT_Done_FreeType(m_library);
}

bool CArtFonts::Open(const std::string& dir, const std::map<std::string, std::string>& files, std::string& error)
{
    // The library starts on the first call and is reused by later ones, which add to the faces
    // already open.
    if (m_library == nullptr && FT_Init_FreeType(&m_library) != 0)
    {
        error = "FreeType cannot start";
        return false;
    }
    for (const auto& [name, file] : files)
    {
        const std::string path = dir + "/" + file;
        FT_Face face = nullptr;
        // On failure the faces opened so far stay in m_faces, and the destructor releases them.
        if (FT_New_Face(m_library, path.c_str(), 0, &face) != 0)
        {
            error = "cannot open font " + path;
            return false;
        }
        // Opening a name again replaces its face; the old one is released here, as its only handle
        // is about to be overwritten.
        if (m_faces.count(name) != 0)
            FT_Done_Face(m_faces[name]);
        m_faces[name] = face;
    }
    return true;
}

FT_Face CArtFonts::Face(const std::string& name, int px, std::string& error)
{
    const auto it = m_faces.find(name);
    if (it == m_faces.end())
    {
        error = "unknown face \"" + name + "\"";
        return nullptr;
    }
    // A width of 0 means the same as the height. The size stays set on the face until the next
    // call, so callers ask for the face anew for each operation.
    if (FT_Set_Pixel_Sizes(it->second, 0, static_cast<FT_UInt>(px)) != 0)
    {
        error = "face \"" + name + "\" has no size " + std::to_string(px);
        return nullptr;
    }
    return it->second;
}

// Characters that fail to load add nothing, just as Draw skips them. The result is also -1 when
// the size cannot be set, and 0 for an empty text.
int CArtFonts::Width(const std::string& faceName, int px, const std::string& text)
{
    std::string error;
    FT_Face face = Face(faceName, px, error);
    if (face == nullptr)
        return -1;
    int width = 0;
    for (int code : CodePoints(text))
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), kLoadFlags) == 0)
            width += Advance(face);
    return width;
}

bool CArtFonts::Draw(CArtCanvas& canvas, const SArtText& text, const SArtPaint& paint, std::string& error)
{
    FT_Face face = Face(text.face, text.px, error);
    if (face == nullptr)
        return false;
    const std::vector<int> codes = CodePoints(text.text);
    // First pass: the advance width and the ink's rows relative to the baseline.
    int width = 0, top = 0, bottom = 0;
    bool ink = false;
    for (int code : codes)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), kLoadFlags) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        if (g->bitmap.rows > 0)
        {
            // Rows count downwards from the baseline, so ink above it is negative. The first inked
            // glyph sets both bounds instead of being compared with 0: a dash with bitmap_top 5
            // and 2 rows gives -5 to -3, where starting from 0 would stretch the bottom to 0.
            top = ink ? std::min(top, -g->bitmap_top) : -g->bitmap_top;
            bottom = ink ? std::max(bottom, static_cast<int>(g->bitmap.rows) - g->bitmap_top)
                         : static_cast<int>(g->bitmap.rows) - g->bitmap_top;
            ink = true;
        }
        width += Advance(face);
    }
    int pen = static_cast<int>(std::lround(text.centre ? text.x - width / 2.0 : text.x));
    // With ink from -8 to 0 and y = 20, the baseline lands on 24 and the ink fills rows 16 to 23.
    const int baseline = static_cast<int>(std::lround(text.middle ? text.y - (top + bottom) / 2.0 : text.y));
    for (int code : codes)
    {
        // The face holds one glyph at a time, so the second pass has to load each one again.
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), kLoadFlags) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col)
            {
                // Rows are pitch bytes apart, which may be more than the bitmap's width.
                const unsigned char cover = bm.buffer[row * bm.pitch + col];
                canvas.Blend(pen + g->bitmap_left + static_cast<int>(col), baseline - g->bitmap_top + static_cast<int>(row),
                             cover / 255.0, paint);
            }
        pen += Advance(face);
    }
    return true;
}

bool CArtFonts::Sheet(const std::string& faceName, int px, const std::vector<int>& codes, int cellHeight, int baseline,
                      int sheetWidth, SArtFontSheet& out, std::string& error)
{
    FT_Face face = Face(faceName, px, error);
    if (face == nullptr)
        return false;
    // The result is cleared only once the face is found; a failure further down leaves it partly
    // filled, without an image.
    out = SArtFontSheet();
    out.family = face->family_name != nullptr ? face->family_name : faceName;
    out.ascender = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
    out.descender = static_cast<int>(std::lround(face->size->metrics.descender / 64.0));
    out.lineHeight = cellHeight;
    // Glyph coverage cells, placed left to right in rows.
    std::vector<std::vector<uint8_t>> cells;
    int x = 0, y = 0;
    for (int code : codes)
    {
        // Unlike in Draw, a character that fails to load ends the whole sheet.
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), kLoadFlags) != 0)
        {
            error = "font face \"" + faceName + "\" cannot render character " + std::to_string(code);
            return false;
        }
        const FT_GlyphSlot g = face->glyph;
        SArtGlyph glyph;
        glyph.code = code;
        // A blank glyph such as a space still gets a cell one pixel wide.
        glyph.width = std::max(1, static_cast<int>(g->bitmap.width));
        glyph.height = cellHeight;
        glyph.shift = Advance(face);
        glyph.offset = g->bitmap_left;
        // With a sheet 64 wide, a glyph of width 8 at x = 58 would end at 66 and so starts a new
        // row. The x > 0 test avoids leaving an empty row before a wide glyph.
        if (x > 0 && x + glyph.width > sheetWidth)
        {
            x = 0;
            y += cellHeight + 1;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + 1;
        std::vector<uint8_t> cell(static_cast<size_t>(glyph.width) * cellHeight, 0);
        // With the baseline at row 12 and bitmap_top 9, the glyph's first row is row 3 of the
        // cell. Rows that fall outside the cell are dropped below.
        const int firstRow = baseline - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
        {
            const int cy = firstRow + static_cast<int>(row);
            if (cy < 0 || cy >= cellHeight)
                continue;
            for (unsigned col = 0; col < g->bitmap.width; ++col)
                cell[static_cast<size_t>(cy) * glyph.width + col] = g->bitmap.buffer[row * g->bitmap.pitch + col];
        }
        out.glyphs.push_back(glyph);
        cells.push_back(std::move(cell));
    }
    out.image.width = sheetWidth;
    out.image.height = y + cellHeight;
    out.image.rgba.assign(static_cast<size_t>(out.image.width) * out.image.height * 4, 0);
    for (size_t i = 0; i < out.glyphs.size(); ++i)
    {
        const SArtGlyph& g = out.glyphs[i];
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col)
            {
                const uint8_t a = cells[i][static_cast<size_t>(row) * g.width + col];
                uint8_t* p = &out.image.rgba[(static_cast<size_t>(g.y + row) * out.image.width + g.x + col) * 4];
                // Every pixel of a cell is white and only its alpha varies; the gaps between cells
                // stay all zero.
                p[0] = p[1] = p[2] = 255;
                p[3] = a;
            }
    }
    return true;
}
