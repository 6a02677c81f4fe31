// The text script functions (font and alignment, measuring, drawing) and their direct entries,
// and InitSpriteTextFunctions, which registers the whole group: texture functions, text, sprite
// drawing and background drawing, in that order.
//
// The drawing functions take any value as their text and draw its text form (a number as a
// whole number or with two decimals, an array in braces); the measuring functions take strings
// only. The layout never changes the text it is given (in the old format it reads '#' as a line
// break on its own), so a string argument is drawn from the string itself.
#include "drawing/functions/SpriteTextFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/MemoryManager.h"
#include "drawing/functions/GraphicFunctions.h"
#include "assets/GraphicsText.h"

namespace {

// The text form of argument i: a string's own text, any other value converted into a block
// freed with the object.
class CArgText {
public:
    // Takes one of two paths: a string argument is only borrowed, anything else is converted into
    // m_block. In the borrowed case Text() points into the argument itself, so the object must not
    // be used after the argument's string changes or goes away.
    CArgText(const RValue* args, int i)
    {
        const RValue& v = args[i];
        if (RV_Kind(&v) == KIND_STRING) {
            // A string value can hold a null text pointer; it is replaced by an empty string, so
            // this path never hands a null to the drawing calls.
            const char* own = RV_Text(&v);
            m_text = own ? own : "";
            return;
        }
        int capacity = 1024;
        m_block = (char*)MemoryManager::Alloc((size_t)capacity, __FILE__, __LINE__, false);
        // When the allocation fails, m_text keeps its initial empty string, so the caller draws an
        // empty text and needs no check of its own.
        if (!m_block)
            return;
        // Makes the block a valid empty string before the conversion writes through the cursor.
        m_block[0] = '\0';
        char* cursor = m_block;
        // The cursor, the block and the capacity all go in by address, so the call can change any
        // of them. That is why m_text is taken from m_block only afterwards; a pointer saved
        // before the call could be stale.
        STRING_RValue(&cursor, &m_block, &capacity, &v);
        m_text = m_block;
    }
    // m_block is null when a string was borrowed, so the string's own characters are never
    // released here.
    ~CArgText() { MemoryManager::Free(m_block); }
    // A copy would hold the same m_block, and both destructors would free it.
    CArgText(const CArgText&) = delete;
    CArgText& operator=(const CArgText&) = delete;
    const char* Text() const { return m_text; }

private:
    // What Text() returns: borrowed characters, the start of m_block, or this empty default after
    // a failed allocation.
    const char* m_text = "";
    char* m_block = nullptr;
};

void F_DrawSetFont(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Text_Set_Font(KZGetInt32(args, 0)); }
void F_DrawSetHAlign(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Text_Set_HAlign(KZGetInt32(args, 0)); }
void F_DrawSetVAlign(RValue&, CInstance*, CInstance*, int, RValue* args) { GR_Text_Set_VAlign(KZGetInt32(args, 0)); }

void F_StringWidth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The two -1 values select the default line separation and no wrapping, as in the drawing
    // functions without ext.
    Result_SetReal(result, GR_Text_Width(KZGetString(args, 0), -1, -1));
}

void F_StringHeight(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, GR_Text_Height(KZGetString(args, 0), -1, -1));
}

void F_StringWidthExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = KZGetString(args, 0);
    const int sep = KZGetInt32(args, 1), w = KZGetInt32(args, 2);
    Result_SetReal(result, GR_Text_Width(text, sep, w));
}

void F_StringHeightExt(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = KZGetString(args, 0);
    const int sep = KZGetInt32(args, 1), w = KZGetInt32(args, 2);
    Result_SetReal(result, GR_Text_Height(text, sep, w));
}

// Position (arguments 0 and 1).
struct SAt {
    float x, y;
    // The arguments are read in the order the members are declared, x first.
    explicit SAt(const RValue* args) : x(KZGetFloat(args, 0)), y(KZGetFloat(args, 1)) {}
};
// Separation and wrapping width at i and i + 1.
struct SBlock {
    int sep, w;
    // With i = 3, as the ext functions pass it, sep is argument 3 and w is argument 4, so the next
    // group starts at 5.
    SBlock(const RValue* args, int i) : sep(KZGetInt32(args, i)), w(KZGetInt32(args, i + 1)) {}
};
// Scales and angle at i to i + 2.
struct STransform {
    float xscale, yscale, angle;
    // Takes three arguments: i = 3 reads 3, 4 and 5, while i = 5, used after an SBlock, reads 5, 6
    // and 7.
    STransform(const RValue* args, int i)
        : xscale(KZGetFloat(args, i)), yscale(KZGetFloat(args, i + 1)), angle(KZGetFloat(args, i + 2))
    {
    }
};
// Four corner colours and an alpha at i to i + 4.
struct SCorners {
    uint32_t c1, c2, c3, c4;
    float alpha;
    // Takes five arguments: i = 3 reads the colours from 3 to 6 and the alpha from 7. Each colour
    // is read as a signed int and cast, which keeps its bits, so -1 becomes 0xFFFFFFFF.
    SCorners(const RValue* args, int i)
        : c1((uint32_t)KZGetInt32(args, i)), c2((uint32_t)KZGetInt32(args, i + 1)),
          c3((uint32_t)KZGetInt32(args, i + 2)), c4((uint32_t)KZGetInt32(args, i + 3)), alpha(KZGetFloat(args, i + 4))
    {
    }
};

void F_DrawText(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SAt at(args);
    // A named local, so that a converted block lives until the draw call has returned; it is freed
    // when the function ends.
    const CArgText text(args, 2);
    GR_Text_Draw(at.x, at.y, text.Text(), -1, -1);
}

void F_DrawTextExt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SAt at(args);
    const CArgText text(args, 2);
    const SBlock block(args, 3);
    GR_Text_Draw(at.x, at.y, text.Text(), block.sep, block.w);
}

void F_DrawTextTransformed(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SAt at(args);
    const CArgText text(args, 2);
    const STransform t(args, 3);
    GR_Text_Draw_Transformed(at.x, at.y, text.Text(), -1, -1, t.xscale, t.yscale, t.angle);
}

void F_DrawTextExtTransformed(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SAt at(args);
    const CArgText text(args, 2);
    const SBlock block(args, 3);
    const STransform t(args, 5);
    GR_Text_Draw_Transformed(at.x, at.y, text.Text(), block.sep, block.w, t.xscale, t.yscale, t.angle);
}

void F_DrawTextColor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SAt at(args);
    const CArgText text(args, 2);
    const SCorners c(args, 3);
    GR_Text_Draw_Color(at.x, at.y, text.Text(), -1, -1, c.c1, c.c2, c.c3, c.c4, c.alpha);
}

void F_DrawTextTransformedColor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SAt at(args);
    const CArgText text(args, 2);
    const STransform t(args, 3);
    // The transform fills arguments 3 to 5, so the colours are 6 to 9 and the alpha is 10.
    const SCorners c(args, 6);
    GR_Text_Draw_Transformed_Color(at.x, at.y, text.Text(), -1, -1, t.xscale, t.yscale, t.angle, c.c1, c.c2, c.c3,
                                   c.c4, c.alpha);
}

void F_DrawTextExtColor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SAt at(args);
    const CArgText text(args, 2);
    const SBlock block(args, 3);
    // There is no transform here: sep and w are 3 and 4, the colours 5 to 8 and the alpha 9.
    const SCorners c(args, 5);
    GR_Text_Draw_Color(at.x, at.y, text.Text(), block.sep, block.w, c.c1, c.c2, c.c3, c.c4, c.alpha);
}

void F_DrawTextExtTransformedColor(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const SAt at(args);
    const CArgText text(args, 2);
    const SBlock block(args, 3);
    const STransform t(args, 5);
    // The longest layout: sep and w at 3 and 4, the transform at 5 to 7, the colours at 8 to 11
    // and the alpha at 12.
    const SCorners c(args, 8);
    GR_Text_Draw_Transformed_Color(at.x, at.y, text.Text(), block.sep, block.w, t.xscale, t.yscale, t.angle, c.c1,
                                   c.c2, c.c3, c.c4, c.alpha);
}

// The number in each row is one more than the highest argument index its function reads, for
// example 13 for a last index of 12. The functions do not check the count themselves, so change
// both together. The color and colour spellings share one function.
const SFunctionEntry s_functions[] = {
    {"draw_set_font", F_DrawSetFont, 1, false},
    {"draw_set_halign", F_DrawSetHAlign, 1, false},
    {"draw_set_valign", F_DrawSetVAlign, 1, false},
    {"string_width", F_StringWidth, 1, false},
    {"string_height", F_StringHeight, 1, false},
    {"string_width_ext", F_StringWidthExt, 3, false},
    {"string_height_ext", F_StringHeightExt, 3, false},
    {"draw_text", F_DrawText, 3, false},
    {"draw_text_ext", F_DrawTextExt, 5, false},
    {"draw_text_transformed", F_DrawTextTransformed, 6, true},
    {"draw_text_ext_transformed", F_DrawTextExtTransformed, 8, true},
    {"draw_text_color", F_DrawTextColor, 8, true},
    {"draw_text_colour", F_DrawTextColor, 8, true},
    {"draw_text_transformed_color", F_DrawTextTransformedColor, 11, true},
    {"draw_text_transformed_colour", F_DrawTextTransformedColor, 11, true},
    {"draw_text_ext_color", F_DrawTextExtColor, 10, true},
    {"draw_text_ext_colour", F_DrawTextExtColor, 10, true},
    {"draw_text_ext_transformed_color", F_DrawTextExtTransformedColor, 13, true},
    {"draw_text_ext_transformed_colour", F_DrawTextExtTransformedColor, 13, true},
};

} // namespace

// The row count comes from the array's size, so a row added to the table is registered without a
// change here.
void InitTextFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

void InitSpriteTextFunctions()
{
    InitTextureUVFunctions();
    InitTextFunctions();
    InitSpriteDrawFunctions();
    InitBackgroundDrawFunctions();
}

// Calls the same setter as the script function, so a font chosen through either route applies to
// text drawn through both.
void KZQSL_draw_set_font(int font) { GR_Text_Set_Font(font); }
void KZQSL_draw_set_halign(int halign) { GR_Text_Set_HAlign(halign); }
void KZQSL_draw_set_valign(int valign) { GR_Text_Set_VAlign(valign); }

// The text must already be characters: no CArgText is involved, so a caller with a number converts
// it first.
void KZQSL_draw_text(float x, float y, const char* text) { GR_Text_Draw(x, y, text, -1, -1); }

void KZQSL_draw_text_transformed(float x, float y, const char* text, float xscale, float yscale, float angle)
{
    GR_Text_Draw_Transformed(x, y, text, -1, -1, xscale, yscale, angle);
}

void KZQSL_draw_text_color(float x, float y, const char* text, int c1, int c2, int c3, int c4, float alpha)
{
    // Colours arrive as int and are cast just as SCorners does, so both routes pass the same bits.
    GR_Text_Draw_Color(x, y, text, -1, -1, (uint32_t)c1, (uint32_t)c2, (uint32_t)c3, (uint32_t)c4, alpha);
}

void KZQSL_draw_text_transformed_color(float x, float y, const char* text, float xscale, float yscale, float angle,
                                       int c1, int c2, int c3, int c4, float alpha)
{
    GR_Text_Draw_Transformed_Color(x, y, text, -1, -1, xscale, yscale, angle, (uint32_t)c1, (uint32_t)c2,
                                   (uint32_t)c3, (uint32_t)c4, alpha);
}

void KZQSL_draw_text_ext_color(float x, float y, const char* text, int sep, int w, int c1, int c2, int c3, int c4,
                               float alpha)
{
    GR_Text_Draw_Color(x, y, text, sep, w, (uint32_t)c1, (uint32_t)c2, (uint32_t)c3, (uint32_t)c4, alpha);
}

void KZQSL_draw_text_ext_transformed_color(float x, float y, const char* text, int sep, int w, float xscale,
                                           float yscale, float angle, int c1, int c2, int c3, int c4, float alpha)
{
    // The most general form; with sep and w both -1 it makes the same call as
    // KZQSL_draw_text_transformed_color.
    GR_Text_Draw_Transformed_Color(x, y, text, sep, w, xscale, yscale, angle, (uint32_t)c1, (uint32_t)c2,
                                   (uint32_t)c3, (uint32_t)c4, alpha);
}
