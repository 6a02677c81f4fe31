// Joining the art to the project description. The sprite records take the table's size,
// origin and collision kind: a precise sprite gets its box from its pixels and a mask per
// frame, a box sprite the whole image and no mask; every sprite keeps the older record layout.
// The fonts follow the table's order, each glyph given as its cell of the rendered sheet with
// the sheet's metrics, so the builder stores exactly what the art was measured with.
#include "Description.h"

#include "ArtGen.h"
#include "PngWrite.h"

#include <json-c/json.h>

#include <cstdio>

namespace
{
json_object* SpriteRecord(const SArtSprite& s)
{
    json_object* o = json_object_new_object();
    json_object_object_add(o, "name", json_object_new_string(s.name.c_str()));
    json_object* frames = json_object_new_array();
    for (size_t f = 0; f < s.frames.size(); ++f)
    {
        json_object* image = json_object_new_object();
        json_object_object_add(image, "file", json_object_new_string(ArtGen_FrameFile(s, static_cast<int>(f)).c_str()));
        json_object_array_add(frames, image);
    }
    json_object_object_add(o, "frames", frames);
    json_object_object_add(o, "originX", json_object_new_int(s.originX));
    json_object_object_add(o, "originY", json_object_new_int(s.originY));
    json_object_object_add(o, "bboxMode", json_object_new_string(s.precise ? "automatic" : "full"));
    json_object_object_add(o, "precise", json_object_new_boolean(s.precise));
    json_object_object_add(o, "masks", json_object_new_string(s.precise ? "separate" : "none"));
    json_object_object_add(o, "layout", json_object_new_string("older"));
    return o;
}

// A glyph's cell of the sheet as hex RGBA, rows top first.
std::string CellHex(const SArtImage& sheet, const SArtGlyph& g)
{
    std::string hex;
    hex.reserve(static_cast<size_t>(g.width) * g.height * 8);
    char byte[3];
    for (int y = g.y; y < g.y + g.height; ++y)
        for (int x = g.x; x < g.x + g.width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                std::snprintf(byte, sizeof byte, "%02x", sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4 + c]);
                hex += byte;
            }
    return hex;
}

// The record of a font: its family as the typeface, the pixel size, no antialias byte (the
// packed word holds the first character alone), the table's range (extra glyphs such as the
// stand-in box lie beyond it) and every glyph of the sheet.
json_object* FontRecord(const SArtFont& font, const SArtFontSheet& sheet)
{
    json_object* o = json_object_new_object();
    json_object_object_add(o, "name", json_object_new_string(font.name.c_str()));
    json_object_object_add(o, "typeface", json_object_new_string(sheet.family.c_str()));
    json_object_object_add(o, "size", json_object_new_int(font.px));
    json_object_object_add(o, "antialias", json_object_new_int(-1));
    json_object_object_add(o, "first", json_object_new_int(font.first));
    json_object_object_add(o, "last", json_object_new_int(font.last));
    json_object* glyphs = json_object_new_array();
    for (const SArtGlyph& g : sheet.glyphs)
    {
        json_object* glyph = json_object_new_object();
        json_object_object_add(glyph, "code", json_object_new_int(g.code));
        json_object_object_add(glyph, "shift", json_object_new_int(g.shift));
        json_object_object_add(glyph, "offset", json_object_new_int(g.offset));
        json_object_object_add(glyph, "width", json_object_new_int(g.width));
        json_object_object_add(glyph, "height", json_object_new_int(g.height));
        json_object_object_add(glyph, "rgba", json_object_new_string(CellHex(sheet.image, g).c_str()));
        json_object_array_add(glyphs, glyph);
    }
    json_object_object_add(o, "glyphs", glyphs);
    return o;
}

json_object* TextureGroups(const SArtTable& table)
{
    json_object* group = json_object_new_object();
    json_object_object_add(group, "name", json_object_new_string("default"));
    json_object_object_add(group, "maxSize", json_object_new_int(table.pageSize));
    json_object_object_add(group, "padding", json_object_new_int(table.pagePadding));
    json_object_object_add(group, "trim", json_object_new_boolean(false));
    json_object* groups = json_object_new_array();
    json_object_array_add(groups, group);
    json_object* textures = json_object_new_object();
    json_object_object_add(textures, "groups", groups);
    return textures;
}
} // namespace

bool ArtGen_WriteDescription(const SArtTable& table, const std::vector<SArtFontSheet>& sheets,
                             const std::string& projectPath, const std::string& outDir, const std::string& name,
                             std::string& error)
{
    if (sheets.size() != table.fonts.size())
    {
        error = "the fonts are not rendered";
        return false;
    }
    json_object* root = json_object_from_file(projectPath.c_str());
    if (root == nullptr || !json_object_is_type(root, json_type_object))
    {
        json_object_put(root);
        error = "cannot read the project description " + projectPath;
        return false;
    }
    for (const char* section : {"textures", "sprites", "fonts"})
        if (json_object_object_get_ex(root, section, nullptr))
        {
            json_object_put(root);
            error = projectPath + ": the section \"" + section + "\" comes from the art table";
            return false;
        }
    json_object_object_add(root, "textures", TextureGroups(table));
    json_object* sprites = json_object_new_array();
    for (const SArtSprite& s : table.sprites)
        json_object_array_add(sprites, SpriteRecord(s));
    json_object_object_add(root, "sprites", sprites);
    json_object* fonts = json_object_new_array();
    for (size_t i = 0; i < table.fonts.size(); ++i)
        json_object_array_add(fonts, FontRecord(table.fonts[i], sheets[i]));
    json_object_object_add(root, "fonts", fonts);

    const std::string text =
        std::string(json_object_to_json_string_ext(root, JSON_C_TO_STRING_PRETTY | JSON_C_TO_STRING_NOSLASHESCAPE)) + "\n";
    json_object_put(root);
    return ArtFile_Replace(outDir + "/" + name, std::vector<uint8_t>(text.begin(), text.end()), error);
}
