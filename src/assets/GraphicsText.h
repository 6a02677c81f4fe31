// Text layout and drawing: the current font and alignments, splitting UTF-8 text into lines
// (explicit breaks and word wrapping at a pixel width), measuring the block and drawing it line
// by line through the font. Without a font set, or when the set font does not exist, text uses
// the built-in font made over the debug font texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFontWZ;

namespace Graphics_Text {
// The font id scripts set (-1: the built-in font).
extern int fontid;
// The font of the current operation (chosen by SetFont) and the built-in font.
extern CFontWZ* thefont;
extern CFontWZ* deffont;
// 0 left, 1 centre, 2 right; 0 top, 1 middle, 2 bottom.
extern int halign;
extern int valign;
} // namespace Graphics_Text

// The lines of a split text: one buffer of 16-bit characters, each line a 0-terminated run of
// it.
class TStringList {
public:
    // Number of lines.
    int Count() const { return (int)m_Lines.size(); }
    // Line i, 0-terminated.
    const uint16_t* Line(int i) const { return m_Buffer.data() + m_Lines[(size_t)i]; }
    // No lines, no buffer.
    void Clear();

private:
    friend void Split_TextBlock(const char* text, int width, TStringList& list);
    std::vector<uint16_t> m_Buffer;
    std::vector<uint32_t> m_Lines; // where each line starts in the buffer
};

// Makes the built-in font (once).
void MakeDefaultFont();
// Chooses the font of the next operation: the set font when it exists, else the built-in one.
void SetFont();
// Sets the font id (one that does not exist becomes -1).
void GR_Text_Set_Font(int id);
// Alignments: 1 and 2 are kept, anything else becomes 0.
void GR_Text_Set_HAlign(int align);
void GR_Text_Set_VAlign(int align);
// Splits text (a null text leaves the list as it is) into lines at line breaks (LF, CR, and the
// pairs CR LF and LF CR as one) and, for a width >= 0, by words so that no line's advances
// exceed the width. In the old format '#' is a line break and "\#" a '#'; the text itself is
// not changed.
void Split_TextBlock(const char* text, int width, TStringList& list);
// The widest line of the split text; 0 for no lines.
int GR_Text_Width(const char* text, int separation, int width);
// The block's height: the font height + separation x (lines - 1) (separation < 0: the font
// height); 0 for no lines.
int GR_Text_Height(const char* text, int separation, int width);
// Draws a block at (x, y) in the draw colour and alpha; separation < 0 is the font height.
void GR_Text_Draw(float x, float y, const char* text, int separation, int width);
// Draws a block scaled and rotated (degrees) about (x, y).
void GR_Text_Draw_Transformed(float x, float y, const char* text, int separation, int width, float xscale,
                              float yscale, float angle);
// Draws a block in four corner colours (script colours) with an alpha of 0..1.
void GR_Text_Draw_Color(float x, float y, const char* text, int separation, int width, uint32_t c1, uint32_t c2,
                        uint32_t c3, uint32_t c4, float alpha);
void GR_Text_Draw_Transformed_Color(float x, float y, const char* text, int separation, int width, float xscale,
                                    float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                    float alpha);

// Text drawing state back to its defaults (no font, left/top alignment, opaque black).
void GR_Text_ResetToDefault();
// Module shutdown: the built-in font freed, the debug font texture forgotten.
void FINALIZE_Graphics_Text();
