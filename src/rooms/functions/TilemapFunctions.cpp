// The script functions on tilemap elements (a grid of tile data words on a layer, drawn from a
// tile set): making and finding them, their fields and masks, reading and writing cells by
// cell or by room pixel, drawing a tilemap or one tile at once, and the tile data word
// functions. Cells outside the grid are not errors: writers give false and readers -1.

#include "rooms/functions/LayerFunctions.h"

#include "assets/Background.h"
#include "core/Errors.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "render/Display.h"
#include "rooms/Room.h"
#include "rooms/RoomTable.h"
#include "rooms/TilemapDraw.h"
#include "rooms/functions/LayerFunctionFrame.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The bits tile_set_index and tile_set_empty carry along: everything but the index.
constexpr uint32_t TILE_NOT_INDEX = 0xFFF80000;
// The most cells a script may ask for: their bytes, and every cell index, stay inside int32.
constexpr int64_t MAX_TILEMAP_CELLS = INT32_MAX / 4;

// Null when argument 0 is not a tilemap of the room LayerFn_Room picks. Callers differ in what
// they do then: some print a message, others just keep their preset result.
CLayerTilemapElement* TilemapArg(const RValue* args)
{
    return LayerFn_ElementOf<CLayerTilemapElement>(LayerFn_Room(), args, 0);
}

// Builds messages such as "tilemap_get_frame() - text" for code shared by several script
// functions. The string is a temporary, so Message and ShowError pass its c_str() on within the
// same expression, while it still lives.
std::string Text(const char* name, const char* what) { return std::string(name) + "() - " + what; }

void Message(const char* name, const char* what) { LayerFn_Message(Text(name, what).c_str()); }

void ShowError(const char* name, const char* what) { Error_Show(Text(name, what).c_str(), false); }

// The cells for writing. NOTE: a room template's tilemap points into the loaded file, which
// must stay as it was loaded (the room is copied from it again at the next visit): the first
// write gives the tilemap a copy of its own. Null when there are no cells or memory ran out.
uint32_t* WritableCells(CLayerTilemapElement* map)
{
    // Only cells inside the loaded file are copied. After the first write m_pTiles points at the
    // copy, so later writes skip this block. A 100 by 50 map costs 4 * 100 * 50 = 20000 bytes
    // once.
    if (map->m_pTiles && MemoryInWad(map->m_pTiles)) {
        const size_t bytes = 4 * (size_t)map->m_width * (size_t)map->m_height;
        auto* copy = (uint32_t*)MemoryManager::Alloc(bytes, __FILE__, __LINE__, false);
        // The tilemap still points at the loaded cells here, so a failed write leaves it readable
        // and unchanged.
        if (!copy)
            return nullptr;
        memcpy(copy, map->m_pTiles, bytes);
        // From here on a cell pointer read earlier from m_pTiles is stale for writing, which is
        // why writers use the returned pointer. The old block belongs to the loaded file and is
        // not freed.
        map->m_pTiles = copy;
    }
    return map->m_pTiles;
}

// False when the tile set exists and the word's masked index is not one of its tiles.
bool IndexInTileSet(const CLayerTilemapElement* map, uint32_t data)
{
    // The masks narrow only the index being tested; callers store the word unmasked. With a
    // tilemap mask of 0xFF and a global mask that keeps those bits, word 0x105 is tested as index
    // 5 and passes for a set of 10 tiles. Without a tile set there is no limit to test against, so
    // every word passes.
    const CBackground* ts = Background_Data(map->m_tilesetIndex);
    const uint32_t index = CLayerManager::m_TiledataMask & map->m_mask & data & TILE_INDEX_MASK;
    return !ts || (int64_t)index < ts->m_tileCount;
}

// ---- Tilemap elements ----

void F_LayerTilemapGetID(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, "layer_tilemap_get_id"))
        return;
    // The name searched for is the layer's own, so this looks for the tilemap that shares its
    // layer's name, not for just any tilemap on it.
    if (CLayer* layer =
            LayerFn_LayerOrSay(LayerFn_Room(), args, 0, "layer_tilemap_get_id() - specified tilemap not found\n"))
        Result_SetReal(result, LayerFn_NamedElementID<CLayerTilemapElement>(layer, layer->m_pName));
}

void F_LayerTilemapExists(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, 0.0, argc, 2, "layer_tilemap_exists"))
        return;
    // Arguments are layer, then element. Unlike layer_tile_exists, an unknown layer is reported
    // with a message; the answer is then still 0.
    if (CLayer* layer =
            LayerFn_LayerOrSay(LayerFn_Room(), args, 0, "layer_tilemap_exists() - specified tilemap not found\n"))
        Result_SetReal(result, LayerFn_HasElement<CLayerTilemapElement>(layer, KZGetInt32(args, 1)));
}

// Arguments are layer, x, y, tile set, width, height, the last two in cells. The cells are
// allocated before the element is requested, so running out of memory leaves no element without
// its grid. The tile set index is stored without checking that the set exists.
void F_LayerTilemapCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 6, "layer_tilemap_create"))
        return;
    CRoom* room = LayerFn_Room();
    CLayer* layer =
        LayerFn_LayerOrSay(room, args, 0, "layer_tilemap_create() - could not find specified layer in current room\n");
    if (!layer)
        return;
    const int width = KZGetInt32(args, 4), height = KZGetInt32(args, 5);
    if (width < 0 || height < 0) {
        LayerFn_Message("layer_tilemap_create() - width and height can't be negative\n");
        return;
    }
    // Multiplied in 64 bits because 65536 by 65536 would wrap to 0 in 32 bits and pass as an empty
    // map. The limit is 536870911 cells, so 40000 by 20000, which is 800000000, is refused.
    const int64_t cells = (int64_t)width * height;
    uint32_t* tiles = nullptr;
    // The size limit is tested first, so Alloc never sees an oversized request. A map with a zero
    // side is allowed: it skips Alloc and keeps null cells, which the cell functions test for
    // before touching the grid.
    if (cells > MAX_TILEMAP_CELLS
        || (cells > 0 && !(tiles = (uint32_t*)MemoryManager::Alloc(4 * (size_t)cells, __FILE__, __LINE__, true)))) {
        LayerFn_Message("layer_tilemap_create() - too many cells\n");
        return;
    }
    CLayerTilemapElement* map = CLayerManager::GetNewTilemapElement();
    if (!map) {
        // No element took ownership of the cells, so they are released here.
        MemoryManager::Free(tiles);
        return;
    }
    map->m_tilesetIndex = KZGetInt32(args, 3);
    map->m_x = KZGetFloat(args, 1);
    map->m_y = KZGetFloat(args, 2);
    // Width, height and cells must agree: every later bounds test and copy size relies on m_pTiles
    // holding width times height words. No function here changes the size afterwards.
    map->m_width = width;
    map->m_height = height;
    map->m_pTiles = tiles;
    Result_SetReal(result, CLayerManager::AddNewElement(room, layer, map, room == Run_Room));
}

// ---- Fields and masks ----

using Tilemap = CLayerTilemapElement;

constexpr TRoutine F_LayerTilemapDestroy = F_ElementDestroy<"layer_tilemap_destroy">;
// Swaps the tile set only. The words in the grid are neither changed nor tested against the new
// set's tile count.
constexpr TRoutine F_TilemapTileset = F_ElementSet<"tilemap_tileset", TilemapArg, &Tilemap::m_tilesetIndex, KZGetInt32>;
constexpr TRoutine F_TilemapX = F_ElementSet<"tilemap_x", TilemapArg, &Tilemap::m_x, KZGetFloat>;
constexpr TRoutine F_TilemapY = F_ElementSet<"tilemap_y", TilemapArg, &Tilemap::m_y, KZGetFloat>;
constexpr TRoutine F_TilemapGetTileset =
    F_ElementGet<"tilemap_get_tileset", TilemapArg, &Tilemap::m_tilesetIndex, -1.0>;
// Width and height are in cells; multiply by the tile size to get pixels.
constexpr TRoutine F_TilemapGetWidth = F_ElementGet<"tilemap_get_width", TilemapArg, &Tilemap::m_width, -1.0>;
constexpr TRoutine F_TilemapGetHeight = F_ElementGet<"tilemap_get_height", TilemapArg, &Tilemap::m_height, -1.0>;
// The default -1 is also a possible position, so a script cannot tell a missing tilemap from one
// placed at -1 by this answer alone.
constexpr TRoutine F_TilemapGetX = F_ElementGet<"tilemap_get_x", TilemapArg, &Tilemap::m_x, -1.0>;
constexpr TRoutine F_TilemapGetY = F_ElementGet<"tilemap_get_y", TilemapArg, &Tilemap::m_y, -1.0>;

// One body serves both tile sizes, with Field choosing the member to read. The tile set is looked
// up on each call, so the answer follows tilemap_tileset. A missing tilemap gives -1 silently,
// while a missing tile set also shows an error.
template <SFnName Name, int32_t CBackground::*Field>
void F_TilemapGetTileSize(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, Name.text))
        return;
    const CLayerTilemapElement* map = TilemapArg(args);
    if (!map)
        return;
    if (const CBackground* ts = Background_Data(map->m_tilesetIndex))
        Result_SetReal(result, ts->*Field);
    else
        ShowError(Name.text, "could not find tileset for this map");
}

constexpr TRoutine F_TilemapGetTileWidth = F_TilemapGetTileSize<"tilemap_get_tile_width", &CBackground::m_tileWidth>;
constexpr TRoutine F_TilemapGetTileHeight = F_TilemapGetTileSize<"tilemap_get_tile_height", &CBackground::m_tileHeight>;

void F_TilemapGetFrame(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, "tilemap_get_frame"))
        return;
    if (const CLayerTilemapElement* map = TilemapArg(args))
        Result_SetReal(result, map->m_frame);
    else
        LayerFn_Message("tilemap_get_frame() - couldn't find specified tilemap\n");
}

// The mask belongs to one tilemap and does not alter its stored words. In this code it affects
// which words the set functions accept, through IndexInTileSet. The result is -1 on success too.
void F_TilemapSetMask(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, "tilemap_set_mask"))
        return;
    if (CLayerTilemapElement* map = TilemapArg(args))
        map->m_mask = KZGetUint32(args, 1);
    else
        LayerFn_Message("tilemap_set_mask() - couldn't find specified tilemap\n");
}

void F_TilemapGetMask(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, "tilemap_get_mask"))
        return;
    if (const CLayerTilemapElement* map = TilemapArg(args))
        Result_SetReal(result, map->m_mask);
    else
        LayerFn_Message("tilemap_get_mask() - couldn't find specified tilemap\n");
}

// This mask is shared by all tilemaps and is combined with each one's own mask in IndexInTileSet,
// so a bit counts there only if both masks keep it.
void F_TilemapSetGlobalMask(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (LayerFn_Begin(result, -1.0, argc, 1, "tilemap_set_global_mask"))
        CLayerManager::m_TiledataMask = KZGetUint32(args, 0);
}

// Takes no arguments and ignores the count it is called with, so it has no failing path and no
// preset.
void F_TilemapGetGlobalMask(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    Result_SetReal(result, CLayerManager::m_TiledataMask);
}

// ---- Cells ----

void F_TilemapSet(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // Writers answer with a bool, so this does its own preset and count test in place of
    // LayerFn_Begin, whose presets are numbers.
    Result_SetBool(result, false);
    if (argc != 4) {
        Error_Show("tilemap_set() - wrong number of arguments\n", false);
        return;
    }
    CLayerTilemapElement* map = TilemapArg(args);
    if (!map) {
        LayerFn_Message("tilemap_set() - couldn't find specified tilemap\n");
        return;
    }
    // Tested before the position, so a map made with a zero side gets this message instead of a
    // silent false.
    if (!map->m_pTiles) {
        LayerFn_Message("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const int column = KZGetInt32(args, 2), row = KZGetInt32(args, 3);
    // Both ends are tested because a column equal to the width would otherwise land in the next
    // row: in a map 10 wide, column 10 of row 0 has the same index, 10, as column 0 of row 1.
    if (column < 0 || row < 0 || column >= map->m_width || row >= map->m_height)
        return;
    const uint32_t data = (uint32_t)KZGetInt32(args, 1);
    if (!IndexInTileSet(map, data)) {
        LayerFn_Message("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    // Asked for only once the position and word have passed, so a refused write never makes a copy
    // of the loaded cells.
    if (uint32_t* cells = WritableCells(map)) {
        // Cells are stored row by row: column 3 of row 2 in a map 10 wide is index 3 + 2 * 10 =
        // 23.
        cells[column + row * map->m_width] = data;
        Result_SetBool(result, true);
    }
}

// The cell under a room point, for the four functions that take one.
struct SCellAtPixel {
    // Filled in only when CellAtPixel returns true; until then map is null, so callers must test
    // that result first.
    CLayerTilemapElement* map = nullptr;
    int column = 0, row = 0;
};

// Finds the cell under the point of arguments xArg and xArg + 1 (name's messages; the two
// errors of the writer end with a line feed). False when the function ends with its preset.
bool CellAtPixel(const RValue* args, int xArg, const char* name, const char* errorEnd, SCellAtPixel& out)
{
    CLayerTilemapElement* map = TilemapArg(args);
    // The layer is needed as well as the tilemap, since its offsets are part of the position
    // worked out below.
    if (!map || !map->m_pLayer) {
        Message(name, "couldn't find specified tilemap\n");
        return false;
    }
    const CBackground* ts = Background_Data(map->m_tilesetIndex);
    if (!map->m_pTiles || !ts) {
        ShowError(name,
                  (std::string(map->m_pTiles ? "could not find tileset for this map" : "tilemap element corrupted")
                   + errorEnd)
                      .c_str());
        return false;
    }
    // Turns a room position into one relative to the grid's top left corner. With the map at x
    // 100, a layer offset of 20 and tiles 16 wide, point 170 gives 50, and 50 / 16 = 3.125 is
    // column 3.
    const float px = KZGetFloat(args, xArg) - map->m_x - map->m_pLayer->m_xoffset;
    const float py = KZGetFloat(args, xArg + 1) - map->m_y - map->m_pLayer->m_yoffset;
    // The products are taken in 64 bits so that a large map cannot overflow before the conversion
    // to float. A tile or map width of 0 makes w 0, so no point passes the test below and the
    // division by the tile width is never reached with 0.
    const float w = (float)((int64_t)ts->m_tileWidth * map->m_width);
    const float h = (float)((int64_t)ts->m_tileHeight * map->m_height);
    // NOTE: written so that a NaN coordinate is outside.
    if (!(px >= 0.0f && py >= 0.0f && px < w && py < h))
        return false;
    out.map = map;
    // The rounded reciprocal can carry a point just inside the right edge up to a column equal to
    // the width. ClampedCell exists for this case.
    out.column = (int)std::floor(px * (1.0f / (float)ts->m_tileWidth));
    out.row = (int)std::floor(py * (1.0f / (float)ts->m_tileHeight));
    return true;
}

// The cell's index in the grid, the column and row kept inside it.
int ClampedCell(const SCellAtPixel& at)
{
    const int column = std::clamp(at.column, 0, at.map->m_width - 1);
    const int row = std::clamp(at.row, 0, at.map->m_height - 1);
    return column + row * at.map->m_width;
}

// Arguments are tilemap, word, x, y, so the point starts at argument 2; in the readers it starts
// at 1. CellAtPixel has already required a tile set, so the word's index is always tested against
// a real tile count here.
void F_TilemapSetAtPixel(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    Result_SetBool(result, false);
    if (argc != 4) {
        Error_Show("tilemap_set_at_pixel() - wrong number of arguments", false);
        return;
    }
    SCellAtPixel at;
    if (!CellAtPixel(args, 2, "tilemap_set_at_pixel", "\n", at))
        return;
    const uint32_t data = (uint32_t)KZGetInt32(args, 1);
    if (!IndexInTileSet(at.map, data)) {
        LayerFn_Message("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    // Must come after CellAtPixel, which has proved that cells exist, and before the write, as it
    // may replace m_pTiles with a copy.
    if (uint32_t* cells = WritableCells(at.map)) {
        cells[ClampedCell(at)] = data;
        Result_SetBool(result, true);
    }
}

void F_TilemapGetAtPixel(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    SCellAtPixel at;
    // The order of the two tests matters: LayerFn_Begin puts -1 in the result and checks the count
    // before CellAtPixel reads any argument. The word is returned whole, flags included and masks
    // not applied.
    if (LayerFn_Begin(result, -1.0, argc, 3, "tilemap_get_at_pixel")
        && CellAtPixel(args, 1, "tilemap_get_at_pixel", "", at))
        Result_SetReal(result, at.map->m_pTiles[ClampedCell(at)]);
}

// Field picks the column or the row from the same search, so both functions agree with each other
// on what is inside the grid.
template <SFnName Name, int SCellAtPixel::*Field>
void F_TilemapGetCellAtPixel(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    SCellAtPixel at;
    if (LayerFn_Begin(result, -1.0, argc, 3, Name.text) && CellAtPixel(args, 1, Name.text, "", at))
        Result_SetReal(result, at.*Field);
}

constexpr TRoutine F_TilemapGetCellXAtPixel =
    F_TilemapGetCellAtPixel<"tilemap_get_cell_x_at_pixel", &SCellAtPixel::column>;
constexpr TRoutine F_TilemapGetCellYAtPixel =
    F_TilemapGetCellAtPixel<"tilemap_get_cell_y_at_pixel", &SCellAtPixel::row>;

void F_TilemapGet(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 3, "tilemap_get"))
        return;
    const CLayerTilemapElement* map = TilemapArg(args);
    if (!map) {
        LayerFn_Message("tilemap_get() - couldn't find specified tilemap\n");
        return;
    }
    // A map with a zero side also has null cells, so reading from one ends here with the error and
    // -1, whatever the position.
    if (!map->m_pTiles) {
        Error_Show("tilemap_get() - tilemap element corrupted", false);
        return;
    }
    const int column = KZGetInt32(args, 1), row = KZGetInt32(args, 2);
    // The word is returned unmasked, as an unsigned value. A script separates it with the tile_get
    // functions.
    if (column >= 0 && row >= 0 && column < map->m_width && row < map->m_height)
        Result_SetReal(result, map->m_pTiles[column + row * map->m_width]);
}

// Writes one word into every cell. The word is not tested against the tile set, unlike in
// tilemap_set, and a missing tilemap is passed over without a message. The result is -1 in all
// cases.
void F_TilemapClear(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, "tilemap_clear"))
        return;
    CLayerTilemapElement* map = TilemapArg(args);
    if (!map || !map->m_pLayer)
        return;
    if (!map->m_pTiles) {
        Error_Show("tilemap_clear() - tilemap element corrupted", false);
        return;
    }
    const uint32_t data = (uint32_t)KZGetInt32(args, 1);
    // The first clear of a tilemap from the loaded file copies all its cells and then overwrites
    // them, which keeps the file's own cells intact. If that copy fails, nothing is written.
    if (uint32_t* cells = WritableCells(map))
        std::fill_n(cells, (size_t)map->m_width * (size_t)map->m_height, data);
}

// ---- Drawing ----

void F_DrawTilemap(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 3, "draw_tilemap"))
        return;
    CLayerTilemapElement* map = TilemapArg(args);
    if (!map) {
        LayerFn_Message("draw_tilemap() - couldn't find specified tilemap\n");
        return;
    }
    if (!map->m_pTiles) {
        Error_Show("draw_tilemap() - tilemap element corrupted", false);
        return;
    }
    const float x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    // The given x and y are passed on separately and the element's own position is left unchanged.
    // The depth is the calling instance's, or 0 when the script runs without one.
    DrawLayerTilemapElement(&g_roomExtents, nullptr, map, x, y, self ? self->i_depth : 0.0f);
}

// Arguments are tile set, word, frame, x, y. It needs no tilemap, so neither the global mask nor a
// tilemap's mask takes part in the index test; only TILE_INDEX_MASK strips the flags.
void F_DrawTile(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 5, "draw_tile"))
        return;
    CBackground* ts = Background_Data(KZGetInt32(args, 0));
    if (!ts) {
        LayerFn_Message("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    const uint32_t data = (uint32_t)KZGetInt32(args, 1);
    // Compared as 64-bit signed values, so the unsigned index does not turn the signed tile count
    // into an unsigned one.
    if ((int64_t)(data & TILE_INDEX_MASK) >= ts->m_tileCount) {
        LayerFn_Message("draw_tile() - tile index outside tile set count\n");
        return;
    }
    const int frame = KZGetInt32(args, 2);
    const float x = KZGetFloat(args, 3), y = KZGetFloat(args, 4);
    // The word is passed with its flags still in it, since only the test above strips them.
    DrawTile(&g_roomExtents, ts, data, frame, x, y, self ? self->i_depth : 0.0f);
}

// ---- Tile data words ----

// Sets or clears one flag bit of a word: set when the flag, as a float, is above 0.5.
template <SFnName Name, uint32_t Bit>
void F_TileSetFlag(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, Name.text))
        return;
    const uint32_t data = (uint32_t)KZGetInt32(args, 0);
    const bool on = KZGetFloat(args, 1) > 0.5f;
    // The cast to a signed type means that a word with bit 31 set comes back as a negative number.
    // Setters read their word with KZGetInt32, so such a value can be passed straight back.
    Result_SetReal(result, (int32_t)(on ? data | Bit : data & ~Bit));
}

// What a tile word getter gives of the masked bits.
enum eTileRead { eTileRead_Bits, eTileRead_AnySet, eTileRead_AllClear };

template <SFnName Name, uint32_t Mask, eTileRead Read>
void F_TileGet(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, Name.text))
        return;
    const uint32_t bits = (uint32_t)KZGetInt32(args, 0) & Mask;
    // Read is a template argument, so each getter has one fixed behaviour.
    if (Read == eTileRead_Bits)
        Result_SetReal(result, (int32_t)bits);
    else
        Result_SetReal(result, (bits != 0) == (Read == eTileRead_AnySet) ? 1.0 : 0.0);
}

void F_TileSetEmpty(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // Clears bits 0 to 18 and keeps the rest: -1 becomes 0xFFF80000, returned as -524288.
    if (LayerFn_Begin(result, -1.0, argc, 1, "tile_set_empty"))
        Result_SetReal(result, (int32_t)((uint32_t)KZGetInt32(args, 0) & TILE_NOT_INDEX));
}

void F_TileSetIndex(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 2, "tile_set_index"))
        return;
    const uint32_t data = (uint32_t)KZGetInt32(args, 0);
    // NOTE: the index is not masked: its bits above bit 18 reach the flags.
    const uint32_t index = (uint32_t)KZGetInt32(args, 1);
    // The old index is removed before the new one is put in, otherwise the bits of both would mix.
    // Word -1 with index 5 gives 0xFFF80005, which is -524283.
    Result_SetReal(result, (int32_t)(index | (data & TILE_NOT_INDEX)));
}

constexpr TRoutine F_TileSetFlip = F_TileSetFlag<"tile_set_flip", TILE_FLIP>;
constexpr TRoutine F_TileSetMirror = F_TileSetFlag<"tile_set_mirror", TILE_MIRROR>;
constexpr TRoutine F_TileSetRotate = F_TileSetFlag<"tile_set_rotate", TILE_ROTATE>;
// Empty means that the index bits are all 0; flip, mirror and rotate bits may still be set. A word
// from tile_set_empty therefore counts as empty even if it kept its flags.
constexpr TRoutine F_TilemapTileGetEmpty = F_TileGet<"tilemap_tile_get_empty", TILE_INDEX_MASK, eTileRead_AllClear>;
constexpr TRoutine F_TilemapTileGetIndex = F_TileGet<"tilemap_tile_get_index", TILE_INDEX_MASK, eTileRead_Bits>;
constexpr TRoutine F_TilemapTileGetFlip = F_TileGet<"tilemap_tile_get_flip", TILE_FLIP, eTileRead_AnySet>;
constexpr TRoutine F_TilemapTileGetMirror = F_TileGet<"tilemap_tile_get_mirror", TILE_MIRROR, eTileRead_AnySet>;
constexpr TRoutine F_TilemapTileGetRotate = F_TileGet<"tilemap_tile_get_rotate", TILE_ROTATE, eTileRead_AnySet>;

// As with the tile table, row order sets the call indices, so keep it when editing. The last five
// are registered as tile_get_ names, while their routines carry names starting with
// tilemap_tile_get_, which LayerFn_Begin receives for its wrong-count report.
const SFunctionEntry s_tilemapFunctions[] = {
    {"layer_tilemap_get_id", F_LayerTilemapGetID, 1, true},
    {"layer_tilemap_exists", F_LayerTilemapExists, 2, true},
    {"layer_tilemap_create", F_LayerTilemapCreate, 6, true},
    {"layer_tilemap_destroy", F_LayerTilemapDestroy, 1, true},
    {"tilemap_tileset", F_TilemapTileset, 2, true},
    {"tilemap_x", F_TilemapX, 2, true},
    {"tilemap_y", F_TilemapY, 2, true},
    {"tilemap_set", F_TilemapSet, 4, true},
    {"tilemap_set_at_pixel", F_TilemapSetAtPixel, 4, true},
    {"tilemap_get_tileset", F_TilemapGetTileset, 1, true},
    {"tilemap_get_tile_width", F_TilemapGetTileWidth, 1, true},
    {"tilemap_get_tile_height", F_TilemapGetTileHeight, 1, true},
    {"tilemap_get_width", F_TilemapGetWidth, 1, true},
    {"tilemap_get_height", F_TilemapGetHeight, 1, true},
    {"tilemap_get_x", F_TilemapGetX, 1, true},
    {"tilemap_get_y", F_TilemapGetY, 1, true},
    {"tilemap_get", F_TilemapGet, 3, true},
    {"tilemap_get_at_pixel", F_TilemapGetAtPixel, 3, true},
    {"tilemap_get_cell_x_at_pixel", F_TilemapGetCellXAtPixel, 3, true},
    {"tilemap_get_cell_y_at_pixel", F_TilemapGetCellYAtPixel, 3, true},
    {"tilemap_clear", F_TilemapClear, 2, true},
    {"draw_tilemap", F_DrawTilemap, 3, true},
    {"draw_tile", F_DrawTile, 5, true},
    {"tilemap_set_global_mask", F_TilemapSetGlobalMask, 1, true},
    {"tilemap_get_global_mask", F_TilemapGetGlobalMask, 0, true},
    {"tilemap_set_mask", F_TilemapSetMask, 2, true},
    {"tilemap_get_mask", F_TilemapGetMask, 1, true},
    {"tilemap_get_frame", F_TilemapGetFrame, 1, true},
    {"tile_set_empty", F_TileSetEmpty, 1, true},
    {"tile_set_index", F_TileSetIndex, 2, true},
    {"tile_set_flip", F_TileSetFlip, 2, true},
    {"tile_set_mirror", F_TileSetMirror, 2, true},
    {"tile_set_rotate", F_TileSetRotate, 2, true},
    {"tile_get_empty", F_TilemapTileGetEmpty, 1, true},
    {"tile_get_index", F_TilemapTileGetIndex, 1, true},
    {"tile_get_flip", F_TilemapTileGetFlip, 1, true},
    {"tile_get_mirror", F_TilemapTileGetMirror, 1, true},
    {"tile_get_rotate", F_TilemapTileGetRotate, 1, true},
};

} // namespace

void InitTilemapFunctions() { Family_Register(s_tilemapFunctions, std::size(s_tilemapFunctions)); }
