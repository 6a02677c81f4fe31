// Text drawing state and the measured, aligned drawing of text blocks. Every operation picks
// its font, splits the text into its own line list and draws or measures line by line, so that
// measured and drawn text break at the same places.
#include "assets/GraphicsText.h"

#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "render/DebugFontTable.h"
#include "render/Graphics.h"
#include "render/TextureTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Graphics_Text {
int fontid = -1;
CFontWZ* thefont = nullptr;
CFontWZ* deffont = nullptr;
int halign = 0;
int valign = 0;
} // namespace Graphics_Text

using namespace Graphics_Text;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The line separation: the font height for a negative one.
int Separation(int separation) { return separation < 0 ? thefont->TextHeight(nullptr) : separation; }

// The line's horizontal offset for the alignment, whole pixels.
int AlignOffset(const uint16_t* line)
{
    // Left-aligned text needs no offset, so it is not measured. The centre offset halves in
    // integers to keep the pen on whole pixels: a 15 pixel line moves left by 7.
    const int w = halign == 0 ? 0 : thefont->TextWidth(line);
    return halign == 1 ? -(w / 2) : halign == 2 ? -w : 0;
}

// Splits text with the current font and calls draw(x, y, line) for every non-empty line of the
// block placed at (x, y) with its alignments.
template <class FDraw>
void DrawBlock(float x, float y, const char* text, int separation, int width, FDraw draw)
{
    // SetFont comes first because the splitting, Separation and AlignOffset all work with thefont,
    // which may still point at the font of an earlier operation.
    SetFont();
    TStringList lines;
    Split_TextBlock(text, width, lines);
    // Both values are 64-bit so that a huge separation times the line count cannot overflow.
    // Alignment counts a full separation for every line, unlike GR_Text_Height: 3 lines at 15 give
    // 45, so middle alignment raises the block by 22.
    const int64_t sep = Separation(separation), n = lines.Count();
    if (valign == 1)
        y -= (float)(sep * n / 2);
    else if (valign == 2)
        y -= (float)(sep * n);
    // An empty line draws nothing but still moves y down, which keeps blank lines visible as gaps.
    for (int i = 0; i < n; ++i, y += (float)sep) {
        const uint16_t* line = lines.Line(i);
        if (*line)
            draw(x + (float)AlignOffset(line), y, line);
    }
}

// The same for a block scaled and rotated about (x, y): the lines step along the rotated
// vertical, their alignment offsets along the rotated horizontal.
template <class FDraw>
void DrawBlockTransformed(float x, float y, const char* text, int separation, int width, float xscale, float yscale,
                          float angle, FDraw draw)
{
    SetFont();
    TStringList lines;
    Split_TextBlock(text, width, lines);
    const float s = sinf(angle * kDegreesToRadians), c = cosf(angle * kDegreesToRadians);
    const float sep = (float)Separation(separation);
    // The step from one line to the next: (0, sep * yscale) at angle 0 and (sep * yscale, 0) at 90
    // degrees, where the text itself runs up the screen.
    const float lx = sep * s * yscale, ly = sep * c * yscale;
    const int n = lines.Count();
    // How many line steps the block moves back from (x, y). Nothing is rounded here, so 3
    // middle-aligned lines move back by 1.5 steps.
    const float back = valign == 1 ? 0.5f * (float)n : valign == 2 ? (float)n : 0.0f;
    float px = x - back * lx, py = y - back * ly;
    for (int i = 0; i < n; ++i, px += lx, py += ly) {
        const uint16_t* line = lines.Line(i);
        if (!*line)
            continue;
        const float w = halign == 0 ? 0.0f : (float)thefont->TextWidth(line);
        const float o = halign == 1 ? -0.5f * xscale * w : halign == 2 ? -w * xscale : 0.0f;
        draw(px + o * c, py - o * s, line);
    }
}

} // namespace

void MakeDefaultFont()
{
    if (deffont)
        return;
    const int texture = GR_Texture_Add(g_pDebugFont, 256, 128);
    deffont = new CFontWZ(GeneralFontTable, kDebugFontFirst, kDebugFontLast, texture);
}

void SetFont()
{
    // The id is looked up again for every operation, since the font may have gone after it was
    // set. In that case fontid keeps its value and only thefont falls back to the built-in font.
    if (Font_Exists(fontid)) {
        thefont = Font_Data(fontid);
        return;
    }
    MakeDefaultFont();
    thefont = deffont;
}

void GR_Text_Set_Font(int id)
{
    // Unlike in SetFont, the unknown id is dropped for good: a font that later appears under it is
    // not picked up until it is set again.
    if (!Font_Exists(id)) {
        id = -1;
        MakeDefaultFont();
    }
    fontid = id;
}

void GR_Text_Set_HAlign(int align) { halign = align == 1 || align == 2 ? align : 0; }

void GR_Text_Set_VAlign(int align) { valign = align == 1 || align == 2 ? align : 0; }

// The separation argument is ignored because it cannot affect a width. The result is in unscaled
// pixels.
int GR_Text_Width(const char* text, int, int width)
{
    SetFont();
    TStringList lines;
    Split_TextBlock(text, width, lines);
    int widest = 0;
    for (int i = 0; i < lines.Count(); ++i)
        widest = std::max(widest, thefont->TextWidth(lines.Line(i)));
    return widest;
}

int GR_Text_Height(const char* text, int separation, int width)
{
    SetFont();
    TStringList lines;
    Split_TextBlock(text, width, lines);
    // Without this return, no lines would count as -1 separations: height 20 and separation 30
    // would give -10.
    if (lines.Count() == 0)
        return 0;
    // Only the gaps between lines use the separation: height 20, separation 30 and 3 lines give 20
    // + 60 = 80. The sum is made in 64 bits and clamped, so extreme separations saturate instead
    // of wrapping.
    const int64_t height = thefont->TextHeight(nullptr) + (int64_t)Separation(separation) * (lines.Count() - 1);
    return (int)std::clamp<int64_t>(height, INT32_MIN, INT32_MAX);
}

void GR_Text_Draw(float x, float y, const char* text, int separation, int width)
{
    GraphicsPerf::Push(0xFFFF00, "Text");
    const float alpha = GR_Draw_Get_Alpha();
    // The lambda reads thefont only when a line is drawn, after DrawBlock has called SetFont; a
    // copy taken before this call could be an outdated font.
    DrawBlock(x, y, text, separation, width,
              [&](float lx, float ly, const uint16_t* line) { thefont->Draw_String(lx, ly, line, Draw_Color, alpha); });
    GraphicsPerf::Pop();
}

void GR_Text_Draw_Transformed(float x, float y, const char* text, int separation, int width, float xscale,
                              float yscale, float angle)
{
    GraphicsPerf::Push(0xFFFF00, "Text");
    const float alpha = GR_Draw_Get_Alpha();
    DrawBlockTransformed(x, y, text, separation, width, xscale, yscale, angle,
                         [&](float lx, float ly, const uint16_t* line) {
                             thefont->Draw_String_Transformed(lx, ly, line, xscale, yscale, angle, Draw_Color, alpha);
                         });
    GraphicsPerf::Pop();
}

void GR_Text_Draw_Color(float x, float y, const char* text, int separation, int width, uint32_t c1, uint32_t c2,
                        uint32_t c3, uint32_t c4, float alpha)
{
    // The four colours go to each line separately, so the gradient starts afresh on every line
    // instead of spanning the block. Draw_Color and the draw alpha play no part.
    DrawBlock(x, y, text, separation, width, [&](float lx, float ly, const uint16_t* line) {
        thefont->Draw_String_Color(lx, ly, line, c1, c2, c3, c4, alpha);
    });
}

void GR_Text_Draw_Transformed_Color(float x, float y, const char* text, int separation, int width, float xscale,
                                    float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                    float alpha)
{
    DrawBlockTransformed(x, y, text, separation, width, xscale, yscale, angle,
                         [&](float lx, float ly, const uint16_t* line) {
                             thefont->Draw_String_Transformed_Color(lx, ly, line, xscale, yscale, angle, c1, c2, c3,
                                                                    c4, alpha);
                         });
}

void GR_Text_ResetToDefault()
{
    fontid = -1;
    halign = valign = 0;
    Draw_Color = 0xFF000000;
    Draw_Alpha = 255;
}

void FINALIZE_Graphics_Text()
{
    g_pDebugFont = nullptr;
    delete deffont;
    deffont = nullptr;
    // thefont may be the built-in font just deleted, so it is cleared too; the next SetFont
    // chooses it anew.
    thefont = nullptr;
    GR_Text_ResetToDefault();
}
