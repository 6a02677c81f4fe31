// Fonts: one font turns 16-bit character strings into textured quads (or sprite frames). A font
// is one of five kinds sharing the glyph list, the measuring and the drawing: a data-file font
// (glyph records in the loaded file, images on a texture page), the built-in debug font, a
// sprite font (glyphs are a sprite's frames), a run-time FreeType font (images rendered on
// demand into a glyph cache) and a legacy stream or embedded font (an image of its own).
#pragma once

#include "assets/GlyphCache.h"
#include "render/TextureTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CStream;
class TFont;

#pragma pack(push, 1)
// A kerning pair of a glyph: the character before it and the amount.
struct KZKerningPair {
    uint16_t other;
    int16_t amount;
};

// A glyph record, the same in memory and in the data file (used in place there), followed by
// its kerning pairs.
struct KZGlyph2 {
    uint16_t code;
    int16_t x, y;    // of the image in the font's image (relative to the entry's x and y when
                     // the font has one); both -1: a FreeType glyph that is in no cache cell
    int16_t w;       // image width; the frame number for sprite fonts
    int16_t h;       // quad height
    int16_t shift;   // pen advance after the glyph
    int16_t offset;  // from the pen to the quad's left edge
    uint16_t kerningCount;

    const KZKerningPair* Kerning() const { return reinterpret_cast<const KZKerningPair*>(this + 1); }
};
#pragma pack(pop)
static_assert(sizeof(KZGlyph2) == 16 && sizeof(KZKerningPair) == 4);

// The in-memory record of a font compiled into a program. Its glyph array holds per glyph the
// eight 16-bit fields and a pointer to its kerning pairs.
struct KZEmbeddedGlyph {
    uint16_t fields[8]; // code, x, y, w, h, shift, offset, kerning pair count
    const KZKerningPair* kerning;
};
struct KZEmbeddedFont {
    int32_t unused;
    const char* name;
    int32_t size;
    int32_t bold;
    int32_t italic;
    uint32_t packed; // first character, charset and antialias + 1, as the FONT record's word
    int32_t last;
    float scaleX, scaleY;
    int32_t glyphCount;
    const KZEmbeddedGlyph* glyphs;
    int32_t kerningTotal;
    int32_t imageLength;
    const uint8_t* image; // texture data as GR_Texture_Create_From_File takes it
};

// Orders glyph records by ascending code.
bool sortGlyphs(const KZGlyph2* a, const KZGlyph2* b);

// U+25AF WHITE VERTICAL RECTANGLE: drawn in place of a character the font does not have.
constexpr uint16_t kMissingGlyphCode = 0x25AF;

class CFontWZ {
public:
    // An empty font (no glyphs).
    CFontWZ();
    // The built-in debug font over a texture id from a table of {x, y, width, height} per
    // character first..last.
    CFontWZ(const uint8_t (*table)[4], int first, int last, int texture);
    // A sprite font: the characters of a UTF-8 text on the sprite's frames in order.
    CFontWZ(int sprite, const char* characters, bool proportional, int separation);
    // A sprite font from 16-bit character codes, code i on frame i (a code 0 included).
    CFontWZ(int sprite, const std::vector<uint16_t>& codes, bool proportional, int separation);
    // A FreeType font read from a font file in the save area or the bundle (first and last
    // are kept inside 0..255).
    CFontWZ(const char* fileName, int size, bool bold, bool italic, int first, int last);
    // A font compiled into the program.
    explicit CFontWZ(const KZEmbeddedFont* record);
    virtual ~CFontWZ();
    CFontWZ(const CFontWZ&) = delete;
    CFontWZ& operator=(const CFontWZ&) = delete;

    // Reads a FONT record in place: the glyph records stay in the loaded file. The record and
    // its glyphs were checked by the font table.
    bool LoadFromChunk(const uint8_t* record);
    // Reads the legacy stream form (versions 540 and 800); false for any other version or a
    // stream cut short, the font left cleared.
    bool LoadFromStream(CStream* stream);

    // The glyph of a character, else the U+25AF glyph, else null. A FreeType glyph is rendered
    // into the glyph cache first when it is in no cell.
    KZGlyph2* GetGlyph(int c);
    // The glyph's advance; 0 without a glyph.
    int GetShift(int c);
    // Sum of the advances of a 0-terminated string, unscaled; 0 for null.
    int TextWidth(const uint16_t* text);
    // The line height (the string is not looked at).
    int TextHeight(const uint16_t* text) const { return m_Height; }

    // Draws a 0-terminated string with its pen starting at (x, y). Colours are script colours
    // (red in the low byte); alpha is 0..1.
    void Draw_String(float x, float y, const uint16_t* text, uint32_t colour, float alpha);
    void Draw_String_Transformed(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                                 uint32_t colour, float alpha);
    // Four colours over the whole string: top-left, top-right, bottom-right, bottom-left.
    void Draw_String_Color(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                           uint32_t c4, float alpha);
    void Draw_String_Transformed_Color(float x, float y, const uint16_t* text, float xscale, float yscale,
                                       float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

    const char* GetName() const { return m_pName; }
    int GetSize() const { return m_Size; }
    bool GetBold() const { return m_Bold; }
    bool GetItalic() const { return m_Italic; }
    int GetFirst() const { return m_First; }
    int GetLast() const { return m_Last; }
    // The page-entry handle of the font's entry when it has one, else its texture id.
    int GetTexture();

    // Remakes the texture of a legacy stream font from its bytes (frees any texture first).
    void InitTexture();
    // Frees the font's own texture.
    void FreeTexture();
    // Becomes a copy of other's description and glyphs (records of its own), then InitTexture.
    void Assign(const CFontWZ* other);
    // A new platform font description with the name, size and style (1 bold, 2 italic).
    TFont* GetFont() const;
    // Back to an empty font.
    void Clear();
    // Deletes a font; null is accepted.
    static void Free(CFontWZ* font);

    // Number of glyphs and glyph i in code order.
    int GlyphCount() const { return (int)m_Glyphs.size(); }
    KZGlyph2* Glyph(int i) const { return m_Glyphs[(size_t)i]; }
    int GetSprite() const { return m_Sprite; }
    int GetHeight() const { return m_Height; }
    // The glyph cache of a FreeType font (no cells for any other kind).
    const KZFTGlyphCache& GlyphCache() const { return m_GlyphCache; }

    // The C-style interface over untyped font pointers; every function accepts null (then does
    // nothing and gives 0 or false).
    static void* CFont_Create();
    // A FreeType font; bold and italic count only when exactly 1.
    static void* CFont_CreateFont(const char* name, int size, int bold, int italic, int first, int last);
    static void CFont_Free(void* font);
    static const char* CFont_GetName(void* font);
    static int CFont_GetSize(void* font);
    static bool CFont_GetBold(void* font);
    static bool CFont_GetItalic(void* font);
    static int CFont_GetFirst(void* font);
    static int CFont_GetLast(void* font);
    static void CFont_Assign(void* font, void* other);
    static bool CFont_LoadFromStream(void* font, CStream* stream);
    static void CFont_InitTexture(void* font);
    static void CFont_FreeTexture(void* font);
    static void CFont_Draw_String(void* font, float x, float y, const uint16_t* text, uint32_t colour, float alpha);
    static void CFont_Draw_String_Transformed(void* font, float x, float y, const uint16_t* text, float xscale,
                                              float yscale, float angle, uint32_t colour, float alpha);
    static void CFont_Draw_String_Color(void* font, float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2,
                                        uint32_t c3, uint32_t c4, float alpha);
    static void CFont_Draw_String_Transformed_Color(void* font, float x, float y, const uint16_t* text, float xscale,
                                                    float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                                                    uint32_t c4, float alpha);
    static int CFont_TextWidth(void* font, const uint16_t* text);
    static int CFont_TextHeight(void* font, const uint16_t* text);
    // Does nothing.
    static void CFont_Clear(void* font);

private:
    // Builds the glyph list and the cache of a FreeType font from m_pName and m_Size.
    void CreateIt();
    // Index of the glyph of code c in the sorted list; -1 when none.
    int FindGlyph(int c) const;
    // Copies records into storage of the font's own (kerning pairs included) and points the
    // list at them.
    void OwnGlyphs(const std::vector<const KZGlyph2*>& records);
    // Height = the largest glyph height.
    void TakeHeightFromGlyphs();
    // Stores the packed first/charset/antialias word.
    void SetPacked(uint32_t packed);
    // An entry of the font's own covering the whole of a w x h texture.
    void OwnEntry(int texture, int w, int h);
    // A sprite font's string: each glyph but the blank draws its frame at the pen.
    void DrawSpriteString(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                          uint32_t colour, float alpha);
    // One glyph of a sprite font in four colours (nothing for the blank).
    void DrawSpriteGlyph(const KZGlyph2* g, float x, float y, float xscale, float yscale, float angle, uint32_t tl,
                         uint32_t tr, uint32_t br, uint32_t bl, float alpha);
    // The four-colour draw of any font.
    void DrawColoured(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                      bool rotate, const uint32_t colours[4], float alpha);

    char* m_pName = nullptr;
    int32_t m_Size = 12;
    bool m_Bold = false;
    bool m_Italic = false;
    int32_t m_Charset = 0;
    int32_t m_AntiAlias = 0;
    int32_t m_First = 32;
    int32_t m_Last = 128;
    int32_t m_Sprite = -1;
    int32_t m_TexWidth = 0;
    int32_t m_TexHeight = 0;
    int32_t m_Height = 0;
    std::vector<uint8_t> m_TextureBytes; // alpha bytes of a legacy stream font's image
    int32_t m_Texture = -1;
    KZTPageEntry* m_pTPE = nullptr;
    std::vector<KZGlyph2*> m_Glyphs; // sorted by code
    float m_ScaleX = 1.0f;
    float m_ScaleY = 1.0f;
    float m_HalfPixel = 0.0f;
    uint8_t* m_pFileData = nullptr; // the font file, kept while the FreeType face exists
    int32_t m_FileLength = 0;
    KZFTGlyphCache m_GlyphCache;
    std::vector<KZFTGlyphCacheCell*> m_CacheCells; // per glyph; FreeType fonts only

    std::vector<uint8_t> m_GlyphStore; // records owned by the font (all kinds but data-file fonts)
    KZTPageEntry m_OwnEntry{};         // the entry of the debug and embedded fonts
};
