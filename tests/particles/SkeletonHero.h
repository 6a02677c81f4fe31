// The skeleton of the skeleton sprite tests, "hero", with the runtime tests' two-page atlas, as
// texts, as a record's scrambled data and as files.
//
// Bones: "root" and "arm" (at (10, 0) on root). Slots in draw order: "body" (root) shows the
// region "head" 16 x 8 at (5, 2); "skin" (arm, tinted red) shows the mesh "plain", the square
// (0, 0)-(10, 10); "hit" (root) shows the bounding box "box" (by default the square (0, 0) to
// (20, -20): with y down, 20 x 20 pixels right of and below the skeleton's position); "empty"
// (arm) shows nothing. The skin "red" shows in "body" the rotated region "turned". Animations:
// "swing" turns arm from 0 to 90 degrees over 1 s and raises "step" at 0.5 s (integer 3 on the
// key, declared 7, 1.5, "thud"); "swap" holds arm for 0.4 s.
#pragma once

#include "particles/Skeleton.h"
#include "skeleton/SkeletonFixture.h"

#include "databuilder/chunks/SkeletonSprite.h"
#include "databuilder/chunks/TextureImages.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

inline std::string HeroJson(const std::string& box = "0, 0, 20, 0, 20, -20, 0, -20")
{
    return R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 20, "x": 10}],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "head"},
    {"name": "skin", "bone": "arm", "color": "FF0000FF", "attachment": "plain"},
    {"name": "hit", "bone": "root", "attachment": "box"},
    {"name": "empty", "bone": "arm"}
  ],
  "skins": {
    "default": {
      "body": {"head": {"x": 5, "y": 2, "width": 16, "height": 8}, "turned": {}},
      "skin": {"plain": {"type": "mesh", "path": "mesh", "uvs": [0, 1, 0, 0, 1, 0, 1, 1],
                         "triangles": [1, 2, 3, 3, 0, 1], "hull": 4, "vertices": [0, 0, 0, 10, 10, 10, 10, 0]}},
      "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [)" +
           box + R"(]}}
    },
    "red": {"body": {"head": {"path": "turned", "width": 8, "height": 16}}}
  },
  "events": {"step": {"int": 7, "float": 1.5, "string": "thud"}},
  "animations": {
    "swing": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}},
              "events": [{"time": 0.5, "name": "step", "int": 3}]},
    "swap": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 90}, {"time": 0.4, "angle": 90}]}}}
  }
})";
}

// A 64 x 32 PNG of one colour (RGBA bytes), the size of the atlas's first page.
inline std::vector<uint8_t> HeroPNG(uint32_t rgba = 0xFF0000FF)
{
    STexImage image;
    image.width = 64;
    image.height = 32;
    for (int i = 0; i < 64 * 32; ++i)
        for (int k = 0; k < 4; ++k)
            image.rgba.push_back((uint8_t)(rgba >> (24 - 8 * k)));
    return DataBuilder_EncodePNG(image);
}

// A record's skeleton data: the two texts zero-terminated and scrambled, then the image.
struct SHeroRecord {
    std::vector<uint8_t> bytes;
    uint32_t jsonLength = 0, atlasLength = 0, imageLength = 0;
};

inline SHeroRecord HeroRecord(const std::string& json = HeroJson(), const std::vector<uint8_t>& png = HeroPNG())
{
    SHeroRecord r;
    for (const std::string* text : {&json, static_cast<const std::string*>(nullptr)}) {
        const std::string t = text ? *text : std::string(kSkeletonAtlas);
        std::vector<uint8_t> bytes(t.begin(), t.end());
        bytes.push_back(0);
        DataBuilder_ScrambleSkeletonText(bytes);
        (text ? r.jsonLength : r.atlasLength) = (uint32_t)bytes.size();
        r.bytes.insert(r.bytes.end(), bytes.begin(), bytes.end());
    }
    r.imageLength = (uint32_t)png.size();
    r.bytes.insert(r.bytes.end(), png.begin(), png.end());
    return r;
}

inline std::unique_ptr<CSkeletonSprite> MakeHero(const std::string& json = HeroJson())
{
    const SHeroRecord r = HeroRecord(json);
    return std::make_unique<CSkeletonSprite>((const char*)r.bytes.data(), r.jsonLength, r.atlasLength, r.imageLength,
                                             64, 32);
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes <dir><base>.json, <dir><base>.atlas and the two page images.
inline void WriteHeroFiles(const std::string& dir, const std::string& base, const std::string& json = HeroJson())
{
    WriteBytes(dir + base + ".json", json);
    WriteBytes(dir + base + ".atlas", kSkeletonAtlas);
    const std::vector<uint8_t> png = HeroPNG();
    for (const char* page : {"body.png", "extra.png"})
        WriteBytes(dir + page, std::string(png.begin(), png.end()));
}
