// Backgrounds: the table of background resources, named by index and found by name. In the new
// format a background may also describe a tile set: the grid of tiles cut from its image that
// tilemaps index.
// TODO: placeholder until backgrounds exist: nothing is loaded; the table only grows by
// Background_AddEmpty.
#pragma once

#include <cstdint>

class CBackground {
public:
    // The image's size in pixels.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    int m_width = 0;
    int m_height = 0;
    // The tile-set block.
    int32_t m_tileWidth = 0;     // one tile's size in pixels
    int32_t m_tileHeight = 0;
    int32_t m_borderX = 0;       // border pixels left and right of every tile in the image
    int32_t m_borderY = 0;       // above and below
    int32_t m_tileColumns = 0;   // tiles per row of the image
    int32_t m_framesPerTile = 0; // animation frames of every tile
    int32_t m_tileCount = 0;
    int64_t m_frameTime = 0;     // one animation frame, in microseconds
    const uint32_t* m_pTileTable = nullptr; // tile count x frames per tile image-cell numbers
};

// True when index names a slot that holds a background.
bool Background_Exists(int index);
// The slot's background; null out of range or for an empty slot.
CBackground* Background_Data(int index);
// The index of the first background of that name (exact); -1 when none.
int Background_Find(const char* name);
// Appends a new empty background named "__newbackground<index>"; its index, -1 when the table
// cannot grow.
int Background_AddEmpty();
// Empties the table (start of every data load).
void Background_Init();
// The "BGND" reader (accepts the chunk until backgrounds exist).
bool Background_Load(const uint8_t* body, int size, const uint8_t* base);
// Creates the textures of the loaded backgrounds (graphics start).
void Background_InitTextures();
// Shutdown.
void FINALIZE_Background();
