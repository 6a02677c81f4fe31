// Vector sprites (kind 1): frames drawn from pre-triangulated shapes instead of texture pages.
// The data is a sequence of little-endian 32-bit words: shared JPEG tables, items (bitmaps and
// shapes of sub-shapes with fill styles, line colours and triangle meshes with optional
// anti-aliasing fringes), a timeline of frames whose objects place items with a matrix, a
// colour transform, a depth and an optional clip depth, and run-length collision masks. It
// comes inside a "SPRT" record or from a ".kzs" file. Coordinates inside it are in twips
// (20 to the pixel).
#pragma once

#include "core/KZRect.h"
#include "core/Matrix.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Texture;

// Pixels per twip, and twips per pixel.
extern const float g_SWF_twipscale;
extern const float g_inv_SWF_twipscale;

// Item kinds.
enum {
    SWF_ITEM_SHAPE = 1,
    SWF_ITEM_BITMAP = 2,
};

// Fill-style kinds.
enum {
    SWF_FILL_SOLID = 1,
    SWF_FILL_GRADIENT = 2,
    SWF_FILL_BITMAP = 3,
};

// Gradient kinds.
enum {
    SWF_GRADIENT_LINEAR = 0,
    SWF_GRADIENT_RADIAL = 1,
};

// A 2D affine matrix: x' = a x + c y + tx, y' = b x + d y + ty.
struct SWF_Matrix2D {
    float a = 1, c = 0, tx = 0, b = 0, d = 1, ty = 0;
};

// A point or offset in twips.
struct SWF_Point {
    float x, y;
};

struct SWF_GradientEntry {
    int32_t ratio;   // 0..255
    uint32_t colour; // byte 0 red, 1 green, 2 blue, 3 alpha
};

// A gradient fill and its texture (256 x 1 linear, 64 x 64 radial).
struct SWF_GradientFillStyleData {
    int32_t kind = SWF_GRADIENT_LINEAR;
    SWF_Matrix2D matrix;
    std::vector<SWF_GradientEntry> entries;
    int32_t textureId = -1;
    Texture* texture = nullptr;
};

// A bitmap fill: the item index of its bitmap (-1 when no earlier item has its id).
struct SWF_BitmapFillStyleData {
    int32_t kind = 0; // 0 and 2 repeat, 1 and 3 clamp
    int32_t item = -1;
    SWF_Matrix2D matrix;
};

struct SWF_FillStyle {
    int32_t kind = 0; // SWF_FILL_*; any other kind is an empty style
    uint32_t colour = 0;
    SWF_GradientFillStyleData gradient;
    SWF_BitmapFillStyleData bitmap;
};

// One mesh: fill triangles and line triangles over their vertices, with the fringe edges and
// per-vertex fringe offsets of each. Every index has been checked against its array.
struct SWF_Mesh {
    int32_t p0 = 0;
    int32_t fillStyle = -1; // -1: none
    int32_t lineStyle = -1;
    std::vector<SWF_Point> fillVerts;
    std::vector<uint16_t> pairs;    // two per entry, kept as read
    std::vector<uint16_t> fillTris; // three per triangle
    std::vector<SWF_Point> lineVerts;
    std::vector<uint16_t> lineTris;
    std::vector<uint16_t> fillFringeEdges; // two per edge
    std::vector<SWF_Point> fillFringeOffsets;
    std::vector<uint16_t> lineFringeEdges;
    std::vector<SWF_Point> lineFringeOffsets;
};

struct SWF_SubShape {
    std::vector<SWF_FillStyle> fills;
    std::vector<uint32_t> lines; // line colours
    std::vector<SWF_Mesh> meshes;
};

struct SWF_Shape {
    int32_t header[4] = {0, 0, 0, 0};
    std::vector<SWF_SubShape> subShapes;
};

// A bitmap item's texture and its decoded size.
struct SWF_Bitmap {
    int32_t textureId = -1;
    Texture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

struct SWF_Item {
    int32_t kind = 0;
    int32_t id = 0;
    SWF_Shape shape;   // kind 1
    SWF_Bitmap bitmap; // kind 2
};

// A placement of an item in a frame; bounds in pixels.
struct SWF_TimelineObject {
    int32_t kind = 0; // 0 draws nothing
    int32_t item = 0;
    int32_t depth = 0;
    int32_t clipDepth = 0; // above 0: a clipping mask up to that depth
    int32_t multiply[4] = {256, 256, 256, 256};
    int32_t add[4] = {0, 0, 0, 0};
    int32_t fringeAdd[4] = {0, 0, 0, 0};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    kzMatrix matrix{};
};

struct SWF_TimelineFrame {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::vector<SWF_TimelineObject> objects;
};

// Bounds in pixels.
struct SWF_Timeline {
    int32_t first = 0; // kept, not used
    int32_t numFrames = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    int32_t numMasks = 0;
    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    std::vector<SWF_TimelineFrame> frames;
};

// What a read of the data gives: the items, the timeline and the run-length mask blobs
// (pointers into the data read). Textures made while reading belong to the items.
struct SWF_Parsed {
    int32_t version = 4;
    std::vector<SWF_Item*> items;
    SWF_Timeline* timeline = nullptr;
    std::vector<const uint8_t*> maskBlobs;
    std::vector<int> maskLengths;
};

// The box {min x, min y, max x, max y} of the timeline and of a frame, truncated to integers.
tagKZRECT SWF_TimelineBox(const SWF_Timeline& timeline);
tagKZRECT SWF_FrameBox(const SWF_TimelineFrame& frame);

// Reads length bytes of vector data, every count, length and index checked against what is
// there. Bitmap and gradient textures are made on the way (CSprite::SetupBitmapTexture and
// SetupGradientTexture). False, with the reason in error and nothing kept, when the data is
// malformed.
bool SWF_Read(const uint8_t* data, size_t length, SWF_Parsed& out, std::string& error);
// Releases an item's textures and deletes it; accepts null.
void SWF_FreeItem(SWF_Item* item);
// Frees everything a read gave (after a failure, or what was not taken over).
void SWF_FreeParsed(SWF_Parsed& parsed);

// The largest vertex count of one mesh that drawing transforms.
constexpr int kSWFMaxVertices = 65536;
// The scratch buffers of drawing: transformed fill and line vertices and their fringe vertices.
extern SWF_Point g_SWFvertbuff[kSWFMaxVertices];
extern SWF_Point g_SWFaavertbuff[kSWFMaxVertices];
extern SWF_Point g_SWFlinevertbuff[kSWFMaxVertices];
extern SWF_Point g_SWFlineaavertbuff[kSWFMaxVertices];
