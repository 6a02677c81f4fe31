// A hand-made skeleton and its two-page atlas for the skeleton runtime's tests.
//
// Bones: "root" and "arm" (at (10, 0) on root). Slots: "body" (root) shows the region "head"
// 16 x 8 at (5, 2); "skin" (arm) shows the plain mesh "plain", a 10 x 10 square; "soft" (root)
// shows the weighted mesh "weighted", whose first vertex lies half on root at (0, 4) and half on
// arm at (0, 4); "hit" (root) shows the bounding box "box", the square (0, 0)-(10, 10). The skin
// "red" shows in "body" a region made from the rotated atlas region "turned". Animations:
// "swing" turns arm from 0 to 90 degrees over 1 s (the way given by CURVE) and raises "step" at
// 0.5 s with the integer 3 (declared 7); "swap" holds arm at 90 degrees for 0.4 s and shows
// "turned" in "body" from 0.2 s.
#pragma once

#include "particles/skeleton/SkeletonRuntime.h"

#include <gtest/gtest.h>

#include <string>

inline const char* kSkeletonAtlas = R"(
body.png
size: 64, 32
format: RGBA8888
filter: Linear, Linear
repeat: none
head
  rotate: false
  xy: 0, 0
  size: 16, 8
  orig: 16, 8
  offset: 0, 0
  index: -1
mesh
  rotate: false
  xy: 16, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1

extra.png
size: 32, 32
format: RGBA8888
filter: Nearest, Nearest
repeat: xy
turned
  rotate: true
  xy: 8, 4
  size: 8, 16
  orig: 8, 16
  offset: 0, 0
  index: 2
)";

// The skeleton's JSON with the curve of swing's first key ("" for linear, else a member and a
// comma, such as "\"curve\": \"stepped\",").
inline std::string SkeletonJsonText(const std::string& curve = "")
{
    return R"({
  "skeleton": {"hash": "hand-made", "width": 20, "height": 20},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "length": 20, "x": 10}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "head"},
    {"name": "skin", "bone": "arm", "attachment": "plain"},
    {"name": "soft", "bone": "root", "attachment": "weighted"},
    {"name": "hit", "bone": "root", "color": "FF000080", "attachment": "box"}
  ],
  "skins": {
    "default": {
      "body": {
        "head": {"x": 5, "y": 2, "width": 16, "height": 8},
        "turned": {}
      },
      "skin": {"plain": {"type": "mesh", "path": "mesh", "uvs": [0, 1, 0, 0, 1, 0, 1, 1],
                         "triangles": [1, 2, 3, 3, 0, 1], "hull": 4,
                         "vertices": [0, 0, 0, 10, 10, 10, 10, 0]}},
      "soft": {"weighted": {"type": "mesh", "path": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2],
                            "vertices": [2, 0, 0, 4, 0.5, 1, 0, 4, 0.5,  1, 0, 10, 0, 1,  1, 1, 0, 0, 1]}},
      "hit": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [0, 0, 10, 0, 10, 10, 0, 10]}}
    },
    "red": {
      "body": {"head": {"path": "turned", "width": 8, "height": 16}}
    }
  },
  "events": {"step": {"int": 7, "float": 1.5, "string": "thud"}},
  "animations": {
    "swing": {
      "bones": {"arm": {"rotate": [{"time": 0, )" +
           curve + R"( "angle": 0}, {"time": 1, "angle": 90}]}},
      "events": [{"time": 0.5, "name": "step", "int": 3}]
    },
    "swap": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 90}, {"time": 0.4, "angle": 90}]}},
      "slots": {"body": {"attachment": [{"time": 0.2, "name": "turned"}]}}
    }
  }
})";
}

// The atlas, reader, data and a skeleton over them, in y-up mode at the origin.
class SkeletonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        spBone_setYDown(0);
        Load(SkeletonJsonText());
    }
    void TearDown() override
    {
        Unload();
        spBone_setYDown(0);
    }
    void Load(const std::string& jsonText)
    {
        atlas = spAtlas_create(kSkeletonAtlas, (int)strlen(kSkeletonAtlas), "", nullptr);
        ASSERT_NE(atlas, nullptr) << spAtlas_getError();
        json = spSkeletonJson_create(atlas);
        data = spSkeletonJson_readSkeletonData(json, jsonText.c_str());
        ASSERT_NE(data, nullptr) << json->error;
        skeleton = spSkeleton_create(data);
        spSkeleton_updateWorldTransform(skeleton);
    }
    void Unload()
    {
        spSkeleton_dispose(skeleton);
        spSkeletonData_dispose(data);
        spSkeletonJson_dispose(json);
        spAtlas_dispose(atlas);
        skeleton = nullptr;
        data = nullptr;
        json = nullptr;
        atlas = nullptr;
    }

    spAtlas* atlas = nullptr;
    spSkeletonJson* json = nullptr;
    spSkeletonData* data = nullptr;
    spSkeleton* skeleton = nullptr;
};
