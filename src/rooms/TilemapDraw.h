// Tilemap drawing: the cells of a tilemap element, and single tiles, drawn from a tile set (a
// background whose image is a grid of tiles). A tile set on an untrimmed image is drawn by the
// fast path, which culls whole rows and columns and writes the visible cells straight into large
// vertex blocks; any other image goes cell by cell through the background's part drawing.
#pragma once

#include "core/KZRect.h"

#include <cstdint>

class CBackground;
class CLayer;
class CLayerTilemapElement;
class Texture;

// Tile data word: tile index in bits 0..18 (0 = empty), mirror, flip and rotate by 90 degrees
// clockwise.
constexpr uint32_t TILE_INDEX_MASK = 0x7FFFF;
constexpr uint32_t TILE_MIRROR = 1u << 28;
constexpr uint32_t TILE_FLIP = 1u << 29;
constexpr uint32_t TILE_ROTATE = 1u << 30;

// A tile set's image in texture space. Texture coordinates are those of the first tile's own
// pixels (inside its border), the step from one tile's cell to the next and one tile's size.
struct STilemapParams {
    Texture* texture = nullptr;
    float u0 = 0.0f, v0 = 0.0f;
    float du = 0.0f, dv = 0.0f;
    float tu = 0.0f, tv = 0.0f;
    float pageScaleX = 1.0f, pageScaleY = 1.0f; // page pixels per image pixel
    bool batchable = false; // the coordinates are valid: the image is untrimmed
};

// Describes the tile set's image; false when it has no texture (nothing can be drawn). Only the
// page scale is filled for an image that is not batchable.
bool CalcLayerTilemapParams(const CBackground* tileset, STilemapParams& out);
// Draws a tilemap element over the visible area. With a layer the position is the element's
// plus the layer's offset at the current vertex depth; without one (draw_tilemap) it is (x, y)
// at depth z.
void DrawLayerTilemapElement(tagKZRECT* area, CLayer* layer, CLayerTilemapElement* element, float x, float y,
                             float z);
// Draws one tile data word of a tile set at (x, y), depth z, animation frame taken modulo the
// tile set's frames per tile; nothing for a null area or tile set.
void DrawTile(tagKZRECT* area, CBackground* tileset, uint32_t data, int frame, float x, float y, float z);
