// Vector sprite data for the tests: hand-made words for the reader's own tests (one red
// triangle, with the fields a test corrupts), and data made by the builder from a JSON vector
// description for everything else.
#pragma once

#include "databuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian words.
class CVectorWords {
public:
    CVectorWords& W(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back((uint8_t)(v >> (8 * i)));
        return *this;
    }
    CVectorWords& F(float f)
    {
        uint32_t v;
        memcpy(&v, &f, 4);
        return W(v);
    }
    std::vector<uint8_t> bytes;
};

// What the hand-made triangle holds: a shape of one solid red fill and one mesh of three
// vertices (0, 0), (200, 0), (0, 200) twips, placed once by a one-frame timeline with bounds
// 0..200 twips; optionally run-length masks.
struct STriangleData {
    uint32_t first = 0x80000000u; // the header's first word (0: version 4, no tables)
    int32_t version = 6;          // the second word when the first is negative
    uint32_t fillStyle = 0;       // the mesh's fill-style index
    uint32_t lastIndex = 2;       // the triangle's last vertex index
    std::vector<uint8_t> maskRuns; // one mask's run-length bytes (none: no masks)
    int32_t maskW = 0, maskH = 0;
};

// The triangle with the header and the mesh fields given, no masks.
inline STriangleData Triangle(uint32_t first, int32_t version, uint32_t fillStyle, uint32_t lastIndex)
{
    STriangleData d;
    d.first = first;
    d.version = version;
    d.fillStyle = fillStyle;
    d.lastIndex = lastIndex;
    return d;
}

inline std::vector<uint8_t> TriangleData(const STriangleData& d)
{
    CVectorWords w;
    w.W(d.first);
    const int version = (int32_t)d.first < 0 ? d.version : 4;
    if ((int32_t)d.first < 0)
        w.W((uint32_t)d.version);
    w.W(1);                         // items
    w.W(1).W(7);                    // a shape, id 7
    w.W(0).W(0).W(0).W(0);          // kept words
    w.W(1);                         // sub-shapes
    w.W(1).W(0).W(1);               // fill styles, line styles, meshes
    w.W(1).W(0xFF0000FFu);          // solid red
    w.W(0).W(d.fillStyle).W((uint32_t)-1); // p0, fill, no line
    w.W(3).W(0).W(1).W(0).W(0);     // 3 vertices, no pairs, 1 triangle, no lines
    if (version >= 5)
        w.W(0).W(0);
    if (version >= 6)
        w.W(0).W(0);
    w.F(0).F(0).F(200).F(0).F(0).F(200);
    w.W(0).W(1).W(d.lastIndex);
    // Timeline: kept word, 1 frame, bounds, masks.
    w.W(0).W(1).W(0).W(200).W(0).W(200);
    w.W(d.maskRuns.empty() ? 0 : 1).W((uint32_t)d.maskW).W((uint32_t)d.maskH);
    w.W(1).W(0).W(200).W(0).W(200); // one object, frame bounds
    w.W(1).W(0).W(1).W(0);          // kind, item 0, depth 1, no clip
    w.W(256).W(256).W(256).W(256).W(0).W(0).W(0).W(0);
    w.W(0).W(200).W(0).W(200);
    w.F(1).F(0).F(0).F(0).F(1).F(0).W(0).W(0).W(0);
    if (!d.maskRuns.empty()) {
        w.W((uint32_t)d.maskRuns.size());
        w.bytes.insert(w.bytes.end(), d.maskRuns.begin(), d.maskRuns.end());
        while (w.bytes.size() % 4)
            w.bytes.push_back(0);
    }
    return w.bytes;
}

// The data of a vector description made by the builder (files beside baseDir); the test fails on
// an error.
inline std::vector<uint8_t> BuildVector(const std::string& json, const std::string& baseDir = ".")
{
    std::vector<uint8_t> out;
    std::string error;
    if (!DataBuilder_BuildVectorSprite(json.c_str(), baseDir.c_str(), out, error))
        ADD_FAILURE() << "vector build failed: " << error;
    return out;
}

// A point list "[[x, y], ...]" of twips.
inline std::string Points(const std::vector<std::pair<int, int>>& points)
{
    std::string s = "[";
    for (size_t i = 0; i < points.size(); ++i)
        s += (i ? ", [" : "[") + std::to_string(points[i].first) + ", " + std::to_string(points[i].second) + "]";
    return s + "]";
}

// A shape item of one mesh: a rectangle of w x h twips at (x, y) as two triangles, filled with
// fill (a fill-style object); with fringes, outward corner offsets and an edge per side.
inline std::string RectShape(int id, int x, int y, int w, int h, const std::string& fill, bool fringes = false)
{
    std::string mesh = R"({"fill": 0, "vertices": )" + Points({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}) +
                       R"(, "triangles": [[0, 1, 2], [0, 2, 3]])";
    if (fringes)
        mesh += R"(, "fringeEdges": [[0, 1], [1, 2], [2, 3], [3, 0]],
                   "fringeOffsets": [[-1, -1], [1, -1], [1, 1], [-1, 1]])";
    return R"({"kind": "shape", "id": )" + std::to_string(id) + R"(, "subShapes": [{"fills": [)" + fill +
           R"(], "meshes": [)" + mesh + "}]}]}";
}

inline std::string SquareShape(int id, int x, int y, int side, const std::string& fill, bool fringes = false)
{
    return RectShape(id, x, y, side, side, fill, fringes);
}

inline std::string Solid(const char* colour)
{
    return R"({"kind": "solid", "colour": ")" + std::string(colour) + "\"}";
}

// A timeline object showing item at depth, with a clip depth.
inline std::string Placed(int item, int depth, int clipDepth = 0)
{
    return R"({"item": )" + std::to_string(item) + R"(, "depth": )" + std::to_string(depth) + R"(, "clipDepth": )" +
           std::to_string(clipDepth) + "}";
}

// A vector description of the items and one frame of the objects, bounds 0..side twips.
inline std::string OneFrame(const std::vector<std::string>& items, const std::vector<std::string>& objects,
                            int side = 1280, const std::string& extra = "")
{
    std::string s = R"({"items": [)";
    for (size_t i = 0; i < items.size(); ++i)
        s += (i ? ", " : "") + items[i];
    s += R"(], "timeline": {"bounds": [0, )" + std::to_string(side) + ", 0, " + std::to_string(side) +
         R"(], "frames": [{"objects": [)";
    for (size_t i = 0; i < objects.size(); ++i)
        s += (i ? ", " : "") + objects[i];
    return s + "]}]}" + extra + "}";
}
