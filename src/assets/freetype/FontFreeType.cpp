// Run-time FreeType fonts: the process's library, building a font from a TrueType or OpenType
// file (a glyph record with its metrics for every character of the face's Unicode map, kerning
// pairs, the glyph cache), and finding a face by style.
//
// Kerning asks FreeType only about the pairs the face's kerning table lists: asking every
// character against every earlier one costs millions of queries for a large face.
#include "assets/FontFreeType.h"

#include "assets/FontWZ.h"
#include "assets/freetype/FreeTypeSupport.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"
#include "render/Texture.h"

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cstring>
#include <unordered_map>

FT_Library g_FreeTypeLibrary = nullptr;

namespace {

constexpr size_t kMaxKerningPairs = 128;

uint16_t BigEndian16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

// The glyph pairs (left, right) of the face's kerning table, in the form FreeType reads it
// (format 0 subtables of a table with a 16-bit header, at most 32 subtables); false when the
// face has no such table. Every pair FreeType can report is among them.
bool KerningTablePairs(FT_Face face, std::vector<std::pair<uint32_t, uint32_t>>& pairs)
{
    FT_ULong length = 0;
    if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) != 0 || length < 4)
        return false;
    std::vector<uint8_t> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, table.data(), &length) != 0)
        return false;
    const uint8_t* p = table.data();
    const uint8_t* limit = p + length;
    const int subtables = std::min<int>(BigEndian16(p + 2), 32);
    p += 4;
    for (int n = 0; n < subtables && p + 6 <= limit; ++n) {
        const uint16_t subLength = BigEndian16(p + 2);
        const uint16_t coverage = BigEndian16(p + 4);
        if (subLength <= 14)
            break;
        const uint8_t* next = std::min(p + subLength, limit);
        if (coverage >> 8 == 0 && p + 14 <= limit) {
            // The pair count is taken as far as the table goes (a superset of what FreeType
            // takes when a subtable's length is cut short).
            const size_t count = std::min<size_t>(BigEndian16(p + 6), (size_t)(limit - (p + 14)) / 6);
            for (const uint8_t* q = p + 14; q < p + 14 + count * 6; q += 6)
                pairs.emplace_back(BigEndian16(q), BigEndian16(q + 2));
        }
        p = next;
    }
    return true;
}

// The kerning amount from left to right in whole pixels; false when FreeType gives none.
bool Kerning(FT_Face face, uint32_t left, uint32_t right, int16_t& amount)
{
    FT_Vector v;
    if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &v) != 0 || v.x == 0)
        return false;
    amount = (int16_t)FT_Pixels(v.x);
    return true;
}

} // namespace

void FreeType_Init()
{
    if (g_FreeTypeLibrary)
        return;
    const FT_Error e = FT_Init_FreeType(&g_FreeTypeLibrary);
    if (e != 0) {
        g_FreeTypeLibrary = nullptr;
        dbg_csol->Output("Error while initialising FreeType %d\n", e);
    }
}

void FreeType_Done()
{
    if (g_FreeTypeLibrary)
        FT_Done_FreeType(g_FreeTypeLibrary);
    g_FreeTypeLibrary = nullptr;
}

bool FreeType_Ready() { return g_FreeTypeLibrary != nullptr; }

void FreeType_DoneFace(FT_FaceRec_* face)
{
    if (face)
        FT_Done_Face(face);
}

int FindFaceIndex(const uint8_t* data, int length, int style)
{
    if (!g_FreeTypeLibrary || !data || length <= 0)
        return -1;
    for (FT_Long i = 0;; ++i) {
        FT_Face face;
        if (FT_New_Memory_Face(g_FreeTypeLibrary, data, length, i, &face) != 0)
            return -1;
        const bool match = (face->style_flags & 3) == style;
        const FT_Long faces = face->num_faces;
        FT_Done_Face(face);
        if (match)
            return (int)i;
        if (i + 1 >= faces)
            return -1;
    }
}

std::vector<std::vector<SFacePair>> FreeType_KerningPairsAllPairs(FT_FaceRec_* face,
                                                                 const std::vector<SFaceChar>& chars,
                                                                 size_t maxPairs)
{
    std::vector<std::vector<SFacePair>> out(chars.size());
    for (size_t m = 0; m < chars.size(); ++m)
        for (size_t t = 0; t < m && out[m].size() < maxPairs; ++t) {
            int16_t amount;
            if (Kerning(face, chars[t].glyph, chars[m].glyph, amount))
                out[m].push_back({(uint16_t)chars[t].code, amount});
        }
    return out;
}

std::vector<std::vector<SFacePair>> FreeType_KerningPairs(FT_FaceRec_* face, const std::vector<SFaceChar>& chars,
                                                         size_t maxPairs)
{
    std::vector<std::pair<uint32_t, uint32_t>> table;
    if (!KerningTablePairs(face, table))
        return FreeType_KerningPairsAllPairs(face, chars, maxPairs);
    // Positions in chars of every glyph (several characters may share one).
    std::unordered_map<uint32_t, std::vector<uint32_t>> positions;
    for (size_t i = 0; i < chars.size(); ++i)
        positions[chars[i].glyph].push_back((uint32_t)i);
    std::vector<std::vector<uint32_t>> earlier(chars.size());
    for (const auto& [left, right] : table) {
        auto l = positions.find(left), r = positions.find(right);
        if (l == positions.end() || r == positions.end())
            continue;
        for (uint32_t m : r->second)
            for (uint32_t t : l->second)
                if (t < m)
                    earlier[m].push_back(t);
    }
    std::vector<std::vector<SFacePair>> out(chars.size());
    for (size_t m = 0; m < chars.size(); ++m) {
        std::vector<uint32_t>& list = earlier[m];
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (size_t k = 0; k < list.size() && out[m].size() < maxPairs; ++k) {
            int16_t amount;
            if (Kerning(face, chars[list[k]].glyph, chars[m].glyph, amount))
                out[m].push_back({(uint16_t)chars[list[k]].code, amount});
        }
    }
    return out;
}

void CFontWZ::CreateIt()
{
    const char* name = m_pName ? m_pName : "";
    int length = 0;
    uint8_t* data = nullptr;
    if (LoadSave::SaveFileExists(name))
        data = (uint8_t*)LoadSave::ReadSaveFile(name, &length);
    else if (LoadSave::BundleFileExists(name))
        data = (uint8_t*)LoadSave::ReadBundleFile(name, &length);
    if (!data) {
        dbg_csol->Output("FreeType :: unable to find font file %s\n", name);
        return;
    }
    m_pFileData = data;
    m_FileLength = length;
    FT_Face face = nullptr;
    FT_Error e = g_FreeTypeLibrary ? FT_New_Memory_Face(g_FreeTypeLibrary, data, length, 0, &face)
                                   : FT_Err_Invalid_Library_Handle;
    if (e != 0) {
        dbg_csol->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", e, e, name);
        return;
    }
    m_GlyphCache.SetFace(face);
    if ((e = FT_Set_Char_Size(face, 0, (FT_F26Dot6)m_Size * 64, 0, 0)) != 0) {
        dbg_csol->Output("FreeType :: error = %08x(%d) :: Unable to set font pixel size\n", e, e);
        return;
    }
    if ((e = FT_Select_Charmap(face, FT_ENCODING_UNICODE)) != 0) {
        dbg_csol->Output("FreeType :: error = %08x(%d) :: Unable to select unicode font character map\n", e, e);
        return;
    }
    // NOTE: glyph records hold 16-bit codes: characters above U+FFFF get none (their low 16 bits
    // would collide with other characters).
    std::vector<SFaceChar> chars;
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index))
        if (code <= 0xFFFF)
            chars.push_back({(uint32_t)code, index});

    const FT_Glyph_Metrics& metrics = face->glyph->metrics;
    const FT_Pos ascender = face->size->metrics.ascender;
    std::vector<KZGlyph2> glyphs;
    glyphs.reserve(chars.size() + 1);
    // An added blank that is never rendered: it only advances.
    const bool blankLoaded = FT_Load_Glyph(face, FT_Get_Char_Index(face, 32), FT_LOAD_DEFAULT) == 0;
    glyphs.push_back({32, 0, 0, 0, 0, (int16_t)(blankLoaded ? FT_Pixels(metrics.horiAdvance) : 0), 0, 0});
    for (const SFaceChar& c : chars) {
        if (FT_Load_Glyph(face, c.glyph, FT_LOAD_DEFAULT) != 0) {
            glyphs.push_back({(uint16_t)c.code, -1, -1, 0, 0, 0, 0, 0});
            continue;
        }
        glyphs.push_back({(uint16_t)c.code, -1, -1, (int16_t)FT_Pixels(metrics.width),
                          (int16_t)FT_Pixels(metrics.height + ascender - metrics.horiBearingY),
                          (int16_t)FT_Pixels(metrics.horiAdvance), (int16_t)FT_Pixels(metrics.horiBearingX), 0});
    }
    std::vector<std::vector<SFacePair>> kerning;
    if (FT_HAS_KERNING(face))
        kerning = FreeType_KerningPairs(face, chars, kMaxKerningPairs);

    // The records with their pairs in one block, then the list sorted by code.
    size_t bytes = glyphs.size() * sizeof(KZGlyph2);
    for (const std::vector<SFacePair>& pairs : kerning)
        bytes += pairs.size() * sizeof(KZKerningPair);
    m_GlyphStore.assign(bytes, 0);
    uint8_t* at = m_GlyphStore.data();
    for (size_t i = 0; i < glyphs.size(); ++i) {
        auto* g = reinterpret_cast<KZGlyph2*>(at);
        *g = glyphs[i];
        at += sizeof(KZGlyph2);
        if (i > 0 && !kerning.empty()) {
            const std::vector<SFacePair>& pairs = kerning[i - 1];
            g->kerningCount = (uint16_t)pairs.size();
            for (const SFacePair& p : pairs) {
                const KZKerningPair pair{p.other, p.amount};
                memcpy(at, &pair, sizeof pair);
                at += sizeof pair;
            }
        }
        m_Glyphs.push_back(g);
    }
    std::stable_sort(m_Glyphs.begin(), m_Glyphs.end(),
                     [](const KZGlyph2* a, const KZGlyph2* b) { return a->code < b->code; });
    m_Height = FT_Pixels(face->size->metrics.height);

    // NOTE: scripts may store any size; the cache's edge stays inside 1 .. the largest texture.
    const int edge = std::clamp(g_nFontTextureSize, 1, std::max(1, Graphics::GetMaxTextureSize()));
    if (!m_GlyphCache.Init(edge, edge, 16, face)) {
        dbg_csol->Output("FreeType :: glyph cells of %d pixels do not fit a texture for font file %s\n", m_Height,
                         name);
        m_Glyphs.clear();
        m_GlyphStore.clear();
        return;
    }
    m_CacheCells.assign(m_Glyphs.size(), nullptr);
    m_Texture = m_GlyphCache.TextureId();
    m_HalfPixel = 0.0f;
}
