// Vector sprite data from a JSON description: items (bitmaps from PNG or JPEG files or inline
// pixels; shapes of sub-shapes with fill and line styles and pre-triangulated meshes with
// optional fringe arrays), a timeline of frames placing items, and collision masks run-length
// coded from mask images. The same bytes go into a kind-1 "SPRT" record or a ".kzs" file.
#pragma once

#include <cstdint>
#include <vector>

class CBuildContext;
class CJsonObject;

// What the runner derives from the data, for the record's head: the size (the masks' size, or
// the timeline's max x and y), the box {left, top, right, bottom} of the timeline, in pixels.
struct SVectorFacts
{
    int32_t width = 0, height = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool hasMasks = false;
};

// Reads a vector description and appends its data to out. False (error in the context) on a
// bad description or file.
bool DataBuilder_ReadVector(CBuildContext& ctx, CJsonObject& o, std::vector<uint8_t>& out, SVectorFacts& facts);
