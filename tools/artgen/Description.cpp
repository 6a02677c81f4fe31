// Joining the art to the project description. The sprite records take the table's size,
// origin and collision kind: a precise sprite gets its box from its pixels and a mask per
// frame, a box sprite the whole image and no mask; every sprite keeps the older record layout.
#include "Description.h"

#include "ArtGen.h"
#include "PngWrite.h"

#include <json-c/json.h>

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

bool ArtGen_WriteDescription(const SArtTable& table, const std::string& projectPath, const std::string& outDir,
                             const std::string& name, std::string& error)
{
    json_object* root = json_object_from_file(projectPath.c_str());
    if (root == nullptr || !json_object_is_type(root, json_type_object))
    {
        json_object_put(root);
        error = "cannot read the project description " + projectPath;
        return false;
    }
    for (const char* section : {"textures", "sprites"})
        if (json_object_object_get_ex(root, section, nullptr))
        {
            json_object_put(root);
            error = projectPath + ": the section \"" + section + "\" comes from the art table";
            return false;
        }
    // TODO(fonts): placeholder until the builder reads the fonts section; then font 0 joins
    // here from the table's font sheet and glyph records.
    json_object_object_add(root, "textures", TextureGroups(table));
    json_object* sprites = json_object_new_array();
    for (const SArtSprite& s : table.sprites)
        json_object_array_add(sprites, SpriteRecord(s));
    json_object_object_add(root, "sprites", sprites);

    const std::string text =
        std::string(json_object_to_json_string_ext(root, JSON_C_TO_STRING_PRETTY | JSON_C_TO_STRING_NOSLASHESCAPE)) + "\n";
    json_object_put(root);
    return ArtFile_Replace(outDir + "/" + name, std::vector<uint8_t>(text.begin(), text.end()), error);
}
