// The font class: its constructors (empty, debug, embedded), the FONT record and the legacy
// stream form, glyph lookup and measuring, the font's own texture, copies and the platform font
// description. Sprite fonts, FreeType fonts and drawing have files of their own.
#include "assets/FontWZ.h"

#include "assets/FontFreeType.h"
#include "assets/KZFont.h"
#include "containers/Stream.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "render/Graphics.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kStreamGlyphs = 256;

// Kerning pairs lie directly behind their glyph, so records differ in length and cannot be stepped
// through as an array. kerningCount must be right before this is called, because copies read that
// many pairs.
size_t RecordSize(const KZGlyph2* g) { return sizeof(KZGlyph2) + sizeof(KZKerningPair) * g->kerningCount; }

} // namespace

CFontWZ::CFontWZ() { Clear(); }

CFontWZ::CFontWZ(const uint8_t (*table)[4], int first, int last, int texture)
{
    m_pName = KZStrDup("debug");
    m_Size = 10;
    m_AntiAlias = 3;
    m_HalfPixel = 0.5f;
    m_First = first;
    m_Last = last;
    std::vector<KZGlyph2> glyphs;
    for (int c = first; c <= last; ++c) {
        // Row 0 belongs to first, not to code 0: with first 32, code 65 reads row 33. A row holds
        // x, y, width and height, and the width also serves as the advance.
        const uint8_t* g = table[c - first];
        glyphs.push_back({(uint16_t)c, g[0], g[1], g[2], g[3], g[2], 0, 0});
    }
    // Pointers are gathered only once the glyph vector has stopped growing, since a push_back may
    // move its elements and leave earlier pointers dangling.
    std::vector<const KZGlyph2*> records;
    for (const KZGlyph2& g : glyphs)
        records.push_back(&g);
    OwnGlyphs(records);
    TakeHeightFromGlyphs();
    OwnEntry(texture, 256, 128);
}

CFontWZ::CFontWZ(const char* fileName, int size, bool bold, bool italic, int first, int last)
{
    Clear();
    m_pName = KZStrDup(fileName);
    m_Size = size;
    m_Bold = bold;
    m_Italic = italic;
    // A bound outside 0..255 falls back to its end of the range: first 300 becomes 0 and last -1
    // becomes 255.
    m_First = first < 0 || first > 255 ? 0 : first;
    m_Last = last < 0 || last > 255 ? 255 : last;
    m_Charset = 0;
    m_AntiAlias = 3;
    // CreateIt takes no arguments, so the name, size, style and range must already be in the
    // members.
    CreateIt();
}

CFontWZ::CFontWZ(const KZEmbeddedFont* record)
{
    Clear();
    if (!record)
        return;
    if (record->image && record->imageLength > 0) {
        // The font keeps its own copy of the image file, which Clear frees, so the record's image
        // need not outlive this constructor.
        m_pFileData = (uint8_t*)KZ_ALLOC((size_t)record->imageLength, false);
        memcpy(m_pFileData, record->image, (size_t)record->imageLength);
        m_FileLength = record->imageLength;
        m_Texture = GR_Texture_Create_From_File(m_pFileData, (uint32_t)m_FileLength);
        // The entry takes its size from the texture table, so a texture that could not be made
        // leaves the font without an entry. The glyphs are still loaded.
        if (GR_Texture_Exists(m_Texture))
            OwnEntry(m_Texture, tex_textures[m_Texture]->width, tex_textures[m_Texture]->height);
    }
    m_Size = record->size;
    m_Bold = record->bold != 0;
    m_Italic = record->italic != 0;
    SetPacked(record->packed);
    m_Last = record->last;
    m_ScaleX = record->scaleX;
    m_ScaleY = record->scaleY;
    // The embedded form keeps kerning pairs behind a pointer. Each glyph is rebuilt here as one
    // block, fields first and pairs after them, which is the layout OwnGlyphs copies.
    std::vector<std::vector<uint8_t>> copies;
    std::vector<const KZGlyph2*> records;
    for (int i = 0; record->glyphs && i < record->glyphCount; ++i) {
        const KZEmbeddedGlyph& e = record->glyphs[i];
        // Without a pair array the count is forced to 0, whatever the fields say. Otherwise
        // RecordSize would make OwnGlyphs read past the end of the copy.
        const uint16_t pairs = e.kerning ? e.fields[7] : 0;
        std::vector<uint8_t>& copy = copies.emplace_back(sizeof(KZGlyph2) + sizeof(KZKerningPair) * pairs);
        memcpy(copy.data(), e.fields, sizeof e.fields);
        reinterpret_cast<KZGlyph2*>(copy.data())->kerningCount = pairs;
        if (pairs)
            memcpy(copy.data() + sizeof(KZGlyph2), e.kerning, sizeof(KZKerningPair) * pairs);
    }
    for (const std::vector<uint8_t>& copy : copies)
        records.push_back(reinterpret_cast<const KZGlyph2*>(copy.data()));
    OwnGlyphs(records);
    m_pName = KZStrDup(record->name);
    TakeHeightFromGlyphs();
}

CFontWZ::~CFontWZ() { Clear(); }

// Serves the destructor, the loaders and their failure paths, so it must work in any state and
// when called twice: each pointer is nulled once released. m_Charset and m_AntiAlias keep their
// values.
void CFontWZ::Clear()
{
    KZ_FREE(m_pName);
    m_pName = nullptr;
    m_ScaleX = m_ScaleY = 1.0f;
    m_Size = 12;
    m_Bold = m_Italic = false;
    m_First = 32;
    m_Last = 128;
    m_HalfPixel = 0.0f;
    m_Sprite = -1;
    // The cells point at the glyph records and the face reads the file data: both go first.
    m_GlyphCache.Free();
    FreeType_DoneFace(m_GlyphCache.Face());
    m_GlyphCache.SetFace(nullptr);
    KZ_FREE(m_pFileData);
    m_pFileData = nullptr;
    m_FileLength = 0;
    m_Glyphs.clear();
    m_GlyphStore.clear();
    m_CacheCells.clear();
    FreeTexture();
    m_TextureBytes.clear();
    m_TexWidth = m_TexHeight = 0;
    m_Height = 0;
    // Only the font's own entry is released. An entry inside the loaded data file is not the
    // font's, so just the pointer to it is dropped.
    if (m_pTPE == &m_OwnEntry)
        TPageEntry_Release(&m_OwnEntry);
    m_pTPE = nullptr;
}

void CFontWZ::Free(CFontWZ* font) { delete font; }

// Copies the records into one buffer and points m_Glyphs into it. Records must come in ascending
// code order, which FindGlyph relies on, and must not lie in this font's own store, which is
// overwritten first.
void CFontWZ::OwnGlyphs(const std::vector<const KZGlyph2*>& records)
{
    size_t total = 0;
    for (const KZGlyph2* g : records)
        total += RecordSize(g);
    // The store gets its full size before any pointer into it is taken; growing it later would
    // leave m_Glyphs dangling. With 4-byte pairs, a glyph with three of them takes 16 + 12 = 28
    // bytes, so the next starts 28 further on.
    m_GlyphStore.assign(total, 0);
    m_Glyphs.clear();
    uint8_t* at = m_GlyphStore.data();
    for (const KZGlyph2* g : records) {
        memcpy(at, g, RecordSize(g));
        m_Glyphs.push_back(reinterpret_cast<KZGlyph2*>(at));
        at += RecordSize(g);
    }
}

void CFontWZ::TakeHeightFromGlyphs()
{
    m_Height = 0;
    for (const KZGlyph2* g : m_Glyphs)
        m_Height = std::max<int>(m_Height, g->h);
}

// Bits 0-15 hold the first code, 16-23 the charset and 24-31 the anti-alias level plus one. A zero
// charset or level byte keeps the present value. For example, 0x04000020 gives first 32, leaves
// the charset alone and sets the level to 3.
void CFontWZ::SetPacked(uint32_t packed)
{
    m_First = (int)(packed & 0xFFFF);
    if ((packed >> 16 & 0xFF) != 0)
        m_Charset = (int)(packed >> 16 & 0xFF);
    if ((packed >> 24) != 0)
        m_AntiAlias = (int)(packed >> 24) - 1;
}

// The entry covers the whole image from (0, 0), so glyph positions on it equal positions in the
// texture. m_pTPE then points into this object, and Clear recognises the entry by that address.
void CFontWZ::OwnEntry(int texture, int w, int h)
{
    m_OwnEntry = KZTPageEntry{0, 0, (int16_t)w, (int16_t)h, 0, 0, (int16_t)w, (int16_t)h, (int16_t)w, (int16_t)h,
                              (int16_t)texture};
    m_pTPE = &m_OwnEntry;
    m_TexWidth = w;
    m_TexHeight = h;
}

// Nothing is bounds-checked here: Font_Load runs CheckRecord on the record first. Glyphs and page
// entry are used in place, so the loaded file must outlive the font and m_GlyphStore stays empty.
bool CFontWZ::LoadFromChunk(const uint8_t* record)
{
    Clear();
    const uint32_t entry = (uint32_t)WAD_Int(record + 28);
    m_pTPE = entry ? (KZTPageEntry*)WAD_Writable(g_pWADBaseAddress + entry) : nullptr;
    m_Size = WAD_Int(record + 8);
    m_Bold = WAD_Int(record + 12) != 0;
    m_Italic = WAD_Int(record + 16) != 0;
    SetPacked((uint32_t)WAD_Int(record + 20));
    m_Last = WAD_Int(record + 24);
    m_ScaleX = WAD_Float(record + 32);
    m_ScaleY = WAD_Float(record + 36);
    m_TexWidth = m_pTPE ? m_pTPE->w : 0;
    m_TexHeight = m_pTPE ? m_pTPE->h : 0;
    // This is the typeface name from the record's second word. The first word, the font's own
    // name, is stored by Font_Load in the slot.
    m_pName = KZStrDup(WAD_Text((uint32_t)WAD_Int(record + 4)));
    const int32_t count = WAD_Int(record + 40);
    m_Glyphs.resize((size_t)count);
    for (int32_t i = 0; i < count; ++i)
        m_Glyphs[(size_t)i] = (KZGlyph2*)WAD_Writable(g_pWADBaseAddress + (uint32_t)WAD_Int(record + 44 + 4 * i));
    TakeHeightFromGlyphs();
    return true;
}

// The font is cleared first and on each failure, so false leaves an empty font, not the previous
// one.
bool CFontWZ::LoadFromStream(CStream* stream)
{
    Clear();
    const int32_t version = stream->ReadInteger();
    if (version != 800 && version != 540)
        return false;
    m_pName = stream->ReadString();
    m_Size = stream->ReadInteger();
    m_Bold = stream->ReadBoolean();
    m_Italic = stream->ReadBoolean();
    SetPacked((uint32_t)stream->ReadInteger());
    m_Last = stream->ReadInteger();
    // The glyphs (six words each) and the texture size must follow in full.
    if (stream->Remaining() < kStreamGlyphs * 6 * 4 + 2 * 4) {
        Clear();
        return false;
    }
    std::vector<KZGlyph2> glyphs(kStreamGlyphs);
    for (int c = 0; c < kStreamGlyphs; ++c) {
        // The code is not stored: it is the glyph's place in the stream. The six words are x, y,
        // width, height, advance and offset, each cut to 16 bits, and there are no kerning pairs.
        int16_t v[6];
        for (int16_t& field : v)
            field = (int16_t)stream->ReadInteger();
        glyphs[(size_t)c] = {(uint16_t)c, v[0], v[1], v[2], v[3], v[4], v[5], 0};
    }
    std::vector<const KZGlyph2*> records;
    for (const KZGlyph2& g : glyphs)
        records.push_back(&g);
    OwnGlyphs(records);
    TakeHeightFromGlyphs();
    m_TexWidth = stream->ReadInteger();
    m_TexHeight = stream->ReadInteger();
    // Version 540 stores the image compressed and 800 stores it plain. Either way the returned
    // stream is deleted below, before the failure return.
    CStream* bytes = version == 540 ? stream->ReadCompressedStream() : stream->ReadStream();
    // One byte per pixel is required. The product is taken in 64 bits, as 65536 x 65536 would
    // overflow an int, and negative sizes are refused first because two of them would multiply to
    // a positive number.
    const bool whole = bytes && m_TexWidth >= 0 && m_TexHeight >= 0 &&
                       bytes->GetSize() >= (int64_t)m_TexWidth * m_TexHeight;
    if (whole) {
        m_TextureBytes.resize((size_t)m_TexWidth * m_TexHeight);
        bytes->SetPosition(0);
        bytes->Read(m_TextureBytes.data(), (int)m_TextureBytes.size());
    }
    delete bytes;
    if (!whole) {
        Clear();
        return false;
    }
    InitTexture();
    return true;
}

// A binary search, valid only while m_Glyphs ascends by code. With codes 32, 65 and 97, asking for
// 66 stops at 97, which differs, so the result is -1.
int CFontWZ::FindGlyph(int c) const
{
    if (c < 0 || c > 0xFFFF)
        return -1;
    auto at = std::lower_bound(m_Glyphs.begin(), m_Glyphs.end(), c,
                               [](const KZGlyph2* g, int code) { return g->code < code; });
    return at != m_Glyphs.end() && (*at)->code == c ? (int)(at - m_Glyphs.begin()) : -1;
}

// More than a lookup: an unknown code falls back to kMissingGlyphCode, with null only when that is
// absent too, and a cached glyph may be given a cell. Measuring text comes through here as well,
// so it has the same effects.
KZGlyph2* CFontWZ::GetGlyph(int c)
{
    int i = FindGlyph(c);
    if (i < 0 && c != kMissingGlyphCode)
        i = FindGlyph(kMissingGlyphCode);
    if (i < 0)
        return nullptr;
    KZGlyph2* g = m_Glyphs[(size_t)i];
    if (!m_CacheCells.empty()) {
        // Cells run parallel to m_Glyphs. The reference lets a newly obtained cell be stored for
        // later lookups; x and y both -1 mark a glyph that needs one.
        KZFTGlyphCacheCell*& cell = m_CacheCells[(size_t)i];
        if (g->x == -1 && g->y == -1)
            cell = m_GlyphCache.GetLRUSlot(g, GraphicsPerf::ms_frameCount);
        // The frame stamp records the latest use, so it is renewed on every lookup and not only
        // when the cell is obtained.
        if (cell)
            cell->frame = GraphicsPerf::ms_frameCount;
    }
    return g;
}

int CFontWZ::GetShift(int c)
{
    const KZGlyph2* g = GetGlyph(c);
    return g ? g->shift : 0;
}

// Sums unscaled advances without kerning, and a line break counts like any other character.
// Advances 7, 8 and 5 give 20. DrawColoured divides by this total to place its colours.
int CFontWZ::TextWidth(const uint16_t* text)
{
    int width = 0;
    for (; text && *text; ++text)
        width += GetShift(*text);
    return width;
}

int CFontWZ::GetTexture() { return m_pTPE ? TPageEntry_Handle(m_pTPE) : m_Texture; }

void CFontWZ::FreeTexture()
{
    if (m_Texture != -1)
        GR_Texture_Free(m_Texture);
    // Resetting the handle makes a second call harmless, and Clear and InitTexture both call this
    // without asking whether a texture exists.
    m_Texture = -1;
    m_GlyphCache.DropTexture();
}

void CFontWZ::InitTexture()
{
    FreeTexture();
    if (m_Sprite >= 0 || !m_pName || !*m_pName || m_TextureBytes.empty())
        return;
    DynamicArrayOfByte bytes{(int32_t)m_TextureBytes.size(), m_TextureBytes.data()};
    m_Texture = GR_Texture_Create_Bytes(m_TexWidth, m_TexHeight, &bytes);
}

void CFontWZ::Assign(const CFontWZ* other)
{
    // Clear would wipe the source before it was copied if both were the same font.
    if (other == this)
        return;
    Clear();
    m_pName = KZStrDup(other->m_pName);
    m_Size = other->m_Size;
    m_Bold = other->m_Bold;
    m_Italic = other->m_Italic;
    m_Sprite = other->m_Sprite;
    m_Charset = other->m_Charset;
    m_AntiAlias = other->m_AntiAlias;
    m_First = other->m_First;
    m_Last = other->m_Last;
    m_Height = other->m_Height;
    // The glyphs are copied even when the source uses them in place in the data file, so the copy
    // does not depend on the source's storage.
    OwnGlyphs(std::vector<const KZGlyph2*>(other->m_Glyphs.begin(), other->m_Glyphs.end()));
    if (m_Sprite < 0) {
        m_TexWidth = other->m_TexWidth;
        m_TexHeight = other->m_TexHeight;
        m_TextureBytes = other->m_TextureBytes;
    }
    // The source's texture handle is not shared: two fonts would both free it. The copy makes its
    // own from the copied bytes.
    InitTexture();
}

// The caller owns the returned object. Bold is bit 1 and italic bit 2, so both give 3;
// FindFaceIndex numbers these two the other way round.
TFont* CFontWZ::GetFont() const
{
    auto* font = new TFont();
    font->SetName(m_pName);
    font->SetSize(m_Size);
    font->SetStyle((m_Bold ? 1u : 0u) | (m_Italic ? 2u : 0u));
    return font;
}
