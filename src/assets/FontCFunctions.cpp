// The C-style interface of fonts: the same operations over untyped font pointers, each doing
// nothing (and giving 0 or false) for a null font.
#include "assets/FontWZ.h"

namespace {

// The cast is unchecked, so the pointer must have started as a CFontWZ*, as those from
// CFont_Create and CFont_CreateFont do.
CFontWZ* AsFont(void* font) { return static_cast<CFontWZ*>(font); }

} // namespace

void* CFontWZ::CFont_Create() { return new CFontWZ(); }

void* CFontWZ::CFont_CreateFont(const char* name, int size, int bold, int italic, int first, int last)
{
    // Only the value 1 turns a style on: 2 or -1 gives false here, unlike a usual non-zero test.
    return new CFontWZ(name, size, bold == 1, italic == 1, first, last);
}

// Null needs no test here, because Free only deletes the pointer and deleting null does nothing.
void CFontWZ::CFont_Free(void* font) { Free(AsFont(font)); }

// A null font gives a null pointer, not an empty text, so the caller must test the result before
// reading it.
const char* CFontWZ::CFont_GetName(void* font) { return font ? AsFont(font)->GetName() : nullptr; }
int CFontWZ::CFont_GetSize(void* font) { return font ? AsFont(font)->GetSize() : 0; }
bool CFontWZ::CFont_GetBold(void* font) { return font && AsFont(font)->GetBold(); }
bool CFontWZ::CFont_GetItalic(void* font) { return font && AsFont(font)->GetItalic(); }
int CFontWZ::CFont_GetFirst(void* font) { return font ? AsFont(font)->GetFirst() : 0; }
int CFontWZ::CFont_GetLast(void* font) { return font ? AsFont(font)->GetLast() : 0; }

void CFontWZ::CFont_Assign(void* font, void* other)
{
    // Assign reads the source without a test of its own. With either pointer null the target keeps
    // its contents, since Assign's Clear never runs.
    if (font && other)
        AsFont(font)->Assign(AsFont(other));
}

bool CFontWZ::CFont_LoadFromStream(void* font, CStream* stream)
{
    // LoadFromStream clears the font before it reads, so a null stream must be stopped here. It
    // leaves the font as it was, while a read that fails leaves it cleared.
    return font && stream && AsFont(font)->LoadFromStream(stream);
}

void CFontWZ::CFont_InitTexture(void* font)
{
    if (font)
        AsFont(font)->InitTexture();
}

void CFontWZ::CFont_FreeTexture(void* font)
{
    if (font)
        AsFont(font)->FreeTexture();
}

// A null text needs no test in the four drawing wrappers: the font's methods return before drawing
// anything.
void CFontWZ::CFont_Draw_String(void* font, float x, float y, const uint16_t* text, uint32_t colour, float alpha)
{
    if (font)
        AsFont(font)->Draw_String(x, y, text, colour, alpha);
}

void CFontWZ::CFont_Draw_String_Transformed(void* font, float x, float y, const uint16_t* text, float xscale,
                                            float yscale, float angle, uint32_t colour, float alpha)
{
    if (font)
        AsFont(font)->Draw_String_Transformed(x, y, text, xscale, yscale, angle, colour, alpha);
}

void CFontWZ::CFont_Draw_String_Color(void* font, float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2,
                                      uint32_t c3, uint32_t c4, float alpha)
{
    if (font)
        AsFont(font)->Draw_String_Color(x, y, text, c1, c2, c3, c4, alpha);
}

void CFontWZ::CFont_Draw_String_Transformed_Color(void* font, float x, float y, const uint16_t* text, float xscale,
                                                  float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                                  uint32_t c4, float alpha)
{
    if (font)
        AsFont(font)->Draw_String_Transformed_Color(x, y, text, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

// A null text measures 0, as TextWidth tests for it.
int CFontWZ::CFont_TextWidth(void* font, const uint16_t* text) { return font ? AsFont(font)->TextWidth(text) : 0; }

int CFontWZ::CFont_TextHeight(void* font, const uint16_t* text)
{
    return font ? AsFont(font)->TextHeight(text) : 0;
}

void CFontWZ::CFont_Clear(void*) {}
