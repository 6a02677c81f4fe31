// Fonts chunk "FONT": per font slot a record {name, typeface name, size, bold, italic, first
// character | charset << 16 | (antialias + 1) << 24, last character, texture-page entry, x
// scale, y scale, glyph count, glyph offsets}, the glyph records {code, x, y, width, height,
// shift, offset, kerning pair count (16-bit each), pairs {other, amount}} sorted by code, and
// at the end of the chunk a 512-byte code-page table mapping every code 0..255 to itself.
//
// Section "fonts": [{name, typeface (= name), size (12), bold, italic (false), charset (0),
// antialias (1; -1 leaves its byte 0, "not given"), scaleX, scaleY (1.0), first, last (the
// lowest and highest glyph code), group (the first), and either file (a TrueType or
// OpenType file beside the description) with characters ([code or [first, last], ...]), or
// glyphs ([{code, shift, offset (0), image fields (none: an empty image)}])}]. All glyph images
// of a font go on one sheet, one texture-page entry that is never trimmed (glyph places are
// relative to it). A null entry leaves its slot empty.
#include "BuildContext.h"
#include "ChunkWriters.h"
#include "FontGlyphs.h"
#include "JsonReader.h"
#include "TexturePages.h"

#include <json-c/json.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
struct SFont
{
    bool present = false;
    std::string name, typeface;
    int32_t size = 12;
    bool bold = false, italic = false;
    int32_t charset = 0, antialias = 1;
    float scaleX = 1.0f, scaleY = 1.0f;
    int32_t first = -1, last = -1; // the record's range; -1: the lowest or highest glyph code
    int entry = -1;
    std::vector<SFontGlyph> glyphs; // by code
};

// The character list: codes and [first, last] ranges, returned ascending without repeats.
std::vector<uint32_t> ReadCharacters(CBuildContext& ctx, CJsonArray list)
{
    std::set<uint32_t> codes;
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (json_object_get_type(list.At(i)) != json_type_array)
        {
            codes.insert((uint32_t)list.IntAt(i, 0, 0xFFFF));
            continue;
        }
        CJsonArray range(ctx, list.At(i), list.ItemPath(i));
        if (range.Size() != 2)
        {
            ctx.Fail(list.ItemPath(i), "expected a code or a range [first, last]");
            break;
        }
        const int32_t first = range.IntAt(0, 0, 0xFFFF), last = range.IntAt(1, first, 0xFFFF);
        for (int32_t c = first; c <= last && !ctx.Failed(); ++c)
            codes.insert((uint32_t)c);
    }
    return {codes.begin(), codes.end()};
}

void ReadGlyphs(CBuildContext& ctx, CJsonArray list, SFont& font)
{
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        CJsonObject o = list.ObjectAt(i);
        SFontGlyph g;
        g.code = (uint16_t)o.RequireInt("code", 0, 0xFFFF);
        g.shift = o.RequireInt("shift", INT16_MIN, INT16_MAX);
        g.offset = o.Int("offset", 0, INT16_MIN, INT16_MAX);
        if (o.Has("file") || o.Has("width"))
            DataBuilder_ReadImage(ctx, o, g.image);
        o.Finish();
        for (const SFontGlyph& other : font.glyphs)
            if (!ctx.Failed() && other.code == g.code)
                ctx.Fail(o.Field("code"), "character " + std::to_string(g.code) + " given twice");
        font.glyphs.push_back(std::move(g));
    }
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const SFontGlyph& a, const SFontGlyph& b) { return a.code < b.code; });
}

void ReadFont(CBuildContext& ctx, CJsonObject& o, SFont& font)
{
    font.present = true;
    font.name = o.RequireString("name");
    font.typeface = o.String("typeface", font.name);
    font.size = o.Int("size", font.size, 1, 4096);
    font.bold = o.Bool("bold", false);
    font.italic = o.Bool("italic", false);
    o.Unused("charset", "nothing sets it in its place");
    font.charset = o.Int("charset", 0, 0, 255);
    font.antialias = o.Int("antialias", 1, -1, 254);
    // -1 asks for no antialias byte at all: nothing the runner could fail to do.
    if (font.antialias != -1)
        o.Unused("antialias", "nothing sets it in its place");
    font.scaleX = o.Float("scaleX", 1.0f);
    font.scaleY = o.Float("scaleY", 1.0f);
    font.first = o.Int("first", -1, 0, 0xFFFF);
    font.last = o.Int("last", -1, 0, 0xFFFF);
    const std::string group = o.String("group", "");
    if (o.Has("file"))
    {
        const std::string file = o.RequireString("file");
        o.Forbid("glyphs", "not allowed with \"file\"");
        const std::vector<uint32_t> codes = ReadCharacters(ctx, o.Array("characters", true));
        const std::string path = file.empty() || file[0] == '/' ? file : ctx.BaseDir() + "/" + file;
        std::string error;
        if (!ctx.Failed() && !DataBuilder_RenderFontGlyphs(path, font.size, codes, font.glyphs, error))
            ctx.Fail(o.Field("file"), error);
    }
    else
        ReadGlyphs(ctx, o.Array("glyphs", true), font);
    if (ctx.Failed())
        return;
    const STexImage sheet = DataBuilder_FontSheet(font.glyphs);
    font.entry = ctx.Shared<CTexturePages>().AddEntry(ctx, sheet, group, o.Field("group"), false);
}

void WriteFont(CChunkBuffer& out, const SFont& font, const std::string& field)
{
    const int first = font.first >= 0 ? font.first : font.glyphs.empty() ? 0 : font.glyphs.front().code;
    const int last = font.last >= 0 ? font.last : font.glyphs.empty() ? 0 : font.glyphs.back().code;
    out.PutText(font.name, field + ".name");
    out.PutText(font.typeface, field + ".typeface");
    out.PutS32(font.size);
    out.Put32(font.bold ? 1 : 0);
    out.Put32(font.italic ? 1 : 0);
    out.Put32((uint32_t)first | (uint32_t)font.charset << 16 | (uint32_t)(font.antialias + 1) << 24);
    out.PutS32(last);
    out.PutOffset(font.entry, 0, field + ".entry");
    out.PutF32(font.scaleX);
    out.PutF32(font.scaleY);
    const std::vector<int> glyphs = out.PutOffsetList(font.glyphs.size(), field + ".glyphs");
    for (size_t k = 0; k < font.glyphs.size(); ++k)
    {
        const SFontGlyph& g = font.glyphs[k];
        out.Bind(glyphs[k]);
        const int fields[8] = {g.code,  g.x,     g.y,      g.image.width, g.image.height,
                               g.shift, g.offset, (int)g.kerning.size()};
        for (int f : fields)
            out.Put16((uint16_t)f);
        for (const auto& [other, amount] : g.kerning)
        {
            out.Put16(other);
            out.Put16((uint16_t)amount);
        }
    }
}
} // namespace

bool DataBuilder_WriteFONT(CBuildContext& ctx, CChunkBuffer& out)
{
    CJsonArray list(ctx, ctx.Section("fonts"), "fonts");
    std::vector<SFont> fonts((size_t)list.Size());
    for (int i = 0; i < list.Size() && !ctx.Failed(); ++i)
    {
        if (list.IsNull(i))
            continue;
        CJsonObject o = list.ObjectAt(i);
        ReadFont(ctx, o, fonts[(size_t)i]);
        o.Finish();
    }
    if (ctx.Failed())
        return false;

    std::vector<bool> present;
    for (const SFont& font : fonts)
        present.push_back(font.present);
    const std::vector<int> records = out.PutOffsetList(present, "FONT");
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].present)
        {
            out.Bind(records[i]);
            WriteFont(out, fonts[i], "FONT[" + std::to_string(i) + "]");
        }
    for (int code = 0; code < 256; ++code)
        out.Put16((uint16_t)code);
    return true;
}
