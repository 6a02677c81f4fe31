// Text for the art: FreeType faces opened by name, labels composited onto a canvas at their
// baseline, and the glyph sheet of a font resource.
#pragma once

#include "Raster.h"

#include <map>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// A label: the text, its face and pixel size, the anchor and how the text sits on it.
struct SArtText
{
    std::string text;
    std::string face;
    int px = 10;
    double x = 0, y = 0;
    bool centre = false; // horizontally: centred on x (else starting at x)
    bool middle = false; // vertically: ink centred on y (else baseline at y)
};

// One glyph of a font sheet: its cell on the sheet and its metrics.
struct SArtGlyph
{
    int code = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int shift = 0;  // advance in pixels
    int offset = 0; // left bearing in pixels
};

// A font resource rendered to a sheet of white glyphs whose alpha is the coverage.
struct SArtFontSheet
{
    SArtImage image;
    std::vector<SArtGlyph> glyphs; // in code order
    std::string family;            // the face's family name, e.g. "DejaVu Sans"
    int ascender = 0, descender = 0, lineHeight = 0;
};

class CArtFonts
{
public:
    CArtFonts() = default;
    ~CArtFonts();
    CArtFonts(const CArtFonts&) = delete;
    CArtFonts& operator=(const CArtFonts&) = delete;

    // Opens every face (name -> file name in dir); false with a message on a missing file.
    bool Open(const std::string& dir, const std::map<std::string, std::string>& files, std::string& error);
    // Composites a label in the paint; false when its face is unknown.
    bool Draw(CArtCanvas& canvas, const SArtText& text, const SArtPaint& paint, std::string& error);
    // The advance width of a text in pixels; -1 when the face is unknown.
    int Width(const std::string& face, int px, const std::string& text);
    // Renders the glyphs of codes in order into cells cellHeight high (baseline at row
    // baseline) packed into rows sheetWidth wide, 1 pixel apart.
    bool Sheet(const std::string& face, int px, const std::vector<int>& codes, int cellHeight, int baseline,
               int sheetWidth, SArtFontSheet& out, std::string& error);

private:
    FT_Face Face(const std::string& name, int px, std::string& error);

    FT_Library m_library = nullptr;
    std::map<std::string, FT_Face> m_faces;
};
