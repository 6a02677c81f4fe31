// The font table. Data-file fonts use their records in place in the loaded file, so every
// offset of the "FONT" chunk (records, names, entries, glyph records and their kerning pairs)
// is checked against the file before a font is made from it. Run-time fonts are named
// "__newfont<id>", also when a replace fills a slot emptied by a delete.
#include "assets/Font.h"

#include "assets/FontFreeType.h"
#include "assets/FontWZ.h"
#include "assets/Sprite.h"
#include "platform/DataFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

const uint8_t* g_pFontCodePageTranslation = nullptr;

namespace {

constexpr uint32_t kCodePageBytes = 512;
constexpr uint32_t kRecordSize = 44;   // up to the glyph offsets
constexpr uint32_t kGlyphSize = 16;    // up to the kerning pairs
constexpr int kMaxSpriteChars = 65536; // one per 16-bit code

struct SFontSlot {
    std::unique_ptr<CFontWZ> font;
    std::string name;
};

// NOTE: never destroyed: fonts free textures and faces, which must not happen after the
// texture table and the FreeType library are gone at exit.
std::vector<SFontSlot>& Slots()
{
    static auto* slots = new std::vector<SFontSlot>();
    return *slots;
}

SFontSlot* Slot(int id) { return id >= 0 && id < (int)Slots().size() ? &Slots()[(size_t)id] : nullptr; }

std::string NewName(int id) { return "__newfont" + std::to_string(id); }

int AddSlot(CFontWZ* font)
{
    const int id = (int)Slots().size();
    Slots().push_back({std::unique_ptr<CFontWZ>(font), NewName(id)});
    return id;
}

int ReplaceSlot(int id, CFontWZ* font)
{
    SFontSlot* slot = Slot(id);
    if (!slot) {
        delete font;
        return 0;
    }
    if (!slot->font)
        slot->name = NewName(id);
    slot->font.reset(font);
    return 1;
}

// The sprite's frame count (at most one per 16-bit code) of character codes, the i-th being
// code(i). NOTE: kept as codes, not as a text: a code 0 would end a text and leave the frames
// after it without their characters.
template <class FCode>
std::vector<uint16_t> SpriteCharacters(int sprite, FCode code)
{
    const CSprite* s = Sprite_Data(sprite);
    const int frames = s ? std::min(std::max(s->m_numb, 0), kMaxSpriteChars) : 0;
    std::vector<uint16_t> codes((size_t)frames);
    for (int i = 0; i < frames; ++i)
        codes[(size_t)i] = code(i);
    return codes;
}

// Character i of a sprite font added from the code page: the table's entry when it has one.
uint16_t CodePageChar(int first, int i)
{
    const int64_t at = (int64_t)first + i;
    if (g_pFontCodePageTranslation && at >= 0 && at < 256)
        return (uint16_t)(g_pFontCodePageTranslation[2 * at] | g_pFontCodePageTranslation[2 * at + 1] << 8);
    return (uint16_t)(at & 0xFFFF);
}

// Checks one record and everything it points to.
bool CheckRecord(CChunkReader& r, uint32_t offset, int slot)
{
    const uint8_t* rec;
    if (!r.Record(offset, kRecordSize, rec, "font %d", slot))
        return false;
    const char* text;
    if (!r.Text((uint32_t)WAD_Int(rec), text, "font %d name", slot) ||
        !r.Text((uint32_t)WAD_Int(rec + 4), text, "font %d typeface name", slot))
        return false;
    const uint32_t entry = (uint32_t)WAD_Int(rec + 28);
    const uint8_t* p;
    if (entry && !r.Record(entry, sizeof(KZTPageEntry), p, "font %d texture-page entry", slot))
        return false;
    const int32_t count = WAD_Int(rec + 40);
    if (count < 0 || !WAD_Span(offset, kRecordSize + 4 * (uint64_t)count))
        return r.Fail("font %d: glyph count %d does not fit the file", slot, count);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t glyph = (uint32_t)WAD_Int(rec + kRecordSize + 4 * i);
        if (!r.Record(glyph, kGlyphSize, p, "font %d glyph %d", slot, i) ||
            !r.Record(glyph, kGlyphSize + 4 * (uint32_t)(p[14] | p[15] << 8), p, "font %d glyph %d kerning pairs",
                      slot, i))
            return false;
    }
    return true;
}

} // namespace

void Font_Init()
{
    FreeType_Init();
    Slots().clear();
    g_pFontCodePageTranslation = nullptr;
}

bool Font_Load(const uint8_t* body, int size, const uint8_t*)
{
    CChunkReader r("FONT", body, size);
    int32_t count;
    if (!r.List(0, 4, count, "font count", "font offsets") ||
        !r.Fits(4 + 4 * (uint32_t)count, 1, kCodePageBytes, "code-page table"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t offset = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (offset && !CheckRecord(r, offset, i))
            return false;
    }
    Slots().clear();
    Slots().resize((size_t)count);
    g_pFontCodePageTranslation = body + r.Size() - kCodePageBytes;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t offset = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (!offset)
            continue;
        const uint8_t* rec = WAD_At(offset, kRecordSize);
        SFontSlot& slot = Slots()[(size_t)i];
        slot.font = std::make_unique<CFontWZ>();
        slot.font->LoadFromChunk(rec);
        const char* name = WAD_Text((uint32_t)WAD_Int(rec));
        slot.name = name ? name : "";
    }
    return true;
}

int Font_Number() { return (int)Slots().size(); }

bool Font_Exists(int id) { return Font_Data(id) != nullptr; }

const char* Font_Name(int id) { return Font_Exists(id) ? Slots()[(size_t)id].name.c_str() : "<undefined>"; }

int Font_Find(const char* name)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < Slots().size(); ++i)
        if (Slots()[i].font && Slots()[i].name == name)
            return (int)i;
    return -1;
}

CFontWZ* Font_Data(int id)
{
    SFontSlot* slot = Slot(id);
    return slot ? slot->font.get() : nullptr;
}

int Font_Add(const char* fileName, int size, bool bold, bool italic, int first, int last)
{
    return AddSlot(new CFontWZ(fileName, size, bold, italic, first, last));
}

int Font_AddSprite(int sprite, int first, bool proportional, int separation)
{
    const std::vector<uint16_t> codes = SpriteCharacters(sprite, [first](int i) { return CodePageChar(first, i); });
    return AddSlot(new CFontWZ(sprite, codes, proportional, separation));
}

int Font_AddSpriteExt(int sprite, const char* characters, bool proportional, int separation)
{
    return AddSlot(new CFontWZ(sprite, characters, proportional, separation));
}

int Font_Replace(int id, const char* fileName, int size, bool bold, bool italic, int first, int last)
{
    return Slot(id) ? ReplaceSlot(id, new CFontWZ(fileName, size, bold, italic, first, last)) : 0;
}

int Font_ReplaceSprite(int id, int sprite, int first, bool proportional, int separation)
{
    if (!Slot(id))
        return 0;
    const std::vector<uint16_t> codes =
        SpriteCharacters(sprite, [first](int i) { return (uint16_t)(((int64_t)first + i) & 0xFFFF); });
    return ReplaceSlot(id, new CFontWZ(sprite, codes, proportional, separation));
}

int Font_ReplaceSpriteExt(int id, int sprite, const char* characters, bool proportional, int separation)
{
    return Slot(id) ? ReplaceSlot(id, new CFontWZ(sprite, characters, proportional, separation)) : 0;
}

int Font_Delete(int id)
{
    if (!Font_Exists(id))
        return 0;
    Slots()[(size_t)id] = SFontSlot();
    return 1;
}

void Font_InitTextures()
{
    for (SFontSlot& slot : Slots())
        if (slot.font)
            slot.font->InitTexture();
}

void Font_FreeTextures()
{
    for (SFontSlot& slot : Slots())
        if (slot.font)
            slot.font->FreeTexture();
}

void FINALIZE_Font_Main()
{
    Font_FreeTextures();
    Slots().clear();
    g_pFontCodePageTranslation = nullptr;
    FreeType_Done();
}
