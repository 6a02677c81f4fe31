// The glyphs of a data-file font: rendered from a TrueType or OpenType file with FreeType with
// the metrics the runner's run-time fonts give the same face, or given as images; and the one
// sheet their images are laid out on.
#pragma once

#include "TextureImages.h"

#include <cstdint>
#include <string>
#include <vector>

struct SFontGlyph
{
    uint16_t code = 0;
    int shift = 0;  // pen advance in pixels
    int offset = 0; // from the pen to the image's left edge
    STexImage image; // from the line's top to the glyph's bottom (may be empty)
    std::vector<std::pair<uint16_t, int16_t>> kerning; // earlier character, amount
    int x = 0, y = 0; // on the sheet
};

// Renders the given characters (ascending, each once) of a font file at a size in pixels. A
// glyph's image width is its rounded-up metrics width, its height runs from the top of the line
// (the size's ascender) to the glyph's bottom, and the rendered bitmap sits at the glyph's top
// row and left edge, clipped to the image; shift and offset are the rounded-up advance and left
// bearing. Kerning pairs: each character gets the non-zero kerning amounts from every earlier
// character (at most 128). Characters the face does not map are left out. False, with error
// set, when the file cannot be read as a font.
bool DataBuilder_RenderFontGlyphs(const std::string& path, int size, const std::vector<uint32_t>& codes,
                                  std::vector<SFontGlyph>& out, std::string& error);

// Lays the glyph images out on one sheet in rows, 2 pixels apart, and sets their places; the
// sheet is at least 1 x 1.
STexImage DataBuilder_FontSheet(std::vector<SFontGlyph>& glyphs);
