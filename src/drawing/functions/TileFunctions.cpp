// The legacy tile script functions: reading and changing one tile of the running room by its id,
// adding, deleting and listing tiles, and the tile layers (every tile whose depth equals a value
// exactly). Each one is a thin adapter over the room's tile operations; with no room running
// there are no tiles.

#include "assets/Background.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/ValueArray.h"
#include "drawing/functions/ArrayResult.h"
#include "drawing/functions/GraphicFunctions.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

namespace {

const char* const kNoTile = "Tile does not exist.";

// The tile named by argument 0 in the running room, or null after the report.
RTile* TileArg(RValue* args)
{
    const int id = KZGetInt32(args, 0);
    // FindTile answers with a position in m_tiles, not an id. A null Run_Room is turned into -1
    // here, so the single test below covers both no running room and an unknown id.
    const int index = Run_Room ? Run_Room->FindTile(id) : -1;
    if (index < 0) {
        Error_Show_Action(kNoTile, false);
        return nullptr;
    }
    // The pointer aims into the room's own tile array: a setter that writes through it changes the
    // live tile, and F_TileDelete can work out the tile's position from it. Use it at once and do
    // not keep it across a call that adds or deletes tiles.
    return &Run_Room->m_tiles.m_pItems[index];
}

// Getters: real 0 and the report for a missing tile, else the field.
template <auto Field>
void F_TileGet(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, 0.0);
    if (const RTile* t = TileArg(args))
        Result_SetReal(result, (double)(t->*Field));
}

// Each constant is one instantiation of F_TileGet with its field fixed at compile time. The cast
// to double there lets one body serve fields of different arithmetic types, so a visible of true
// reads back as 1. A new getter needs one line here and one row in s_functions.
constexpr TRoutine F_TileGetX = F_TileGet<&RTile::x>;
constexpr TRoutine F_TileGetY = F_TileGet<&RTile::y>;
// xo and yo are the pair that tile_set_region and tile_add fill from their arguments 1 and 2,
// separate from the x and y that tile_set_position changes.
constexpr TRoutine F_TileGetLeft = F_TileGet<&RTile::xo>;
constexpr TRoutine F_TileGetTop = F_TileGet<&RTile::yo>;
constexpr TRoutine F_TileGetWidth = F_TileGet<&RTile::w>;
constexpr TRoutine F_TileGetHeight = F_TileGet<&RTile::h>;
constexpr TRoutine F_TileGetDepth = F_TileGet<&RTile::depth>;
constexpr TRoutine F_TileGetVisible = F_TileGet<&RTile::visible>;
constexpr TRoutine F_TileGetXscale = F_TileGet<&RTile::xscale>;
constexpr TRoutine F_TileGetYscale = F_TileGet<&RTile::yscale>;
constexpr TRoutine F_TileGetBlend = F_TileGet<&RTile::blend>;
constexpr TRoutine F_TileGetAlpha = F_TileGet<&RTile::alpha>;
// index holds the tile's background, the value tile_add takes as argument 0. It is unrelated to
// the tile's position in m_tiles, which other routines here also call index.
constexpr TRoutine F_TileGetBackground = F_TileGet<&RTile::index>;

// Setters read their other arguments only for an existing tile.
void F_TileSetPosition(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (RTile* t = TileArg(args)) {
        t->x = KZGetFloat(args, 1);
        t->y = KZGetFloat(args, 2);
    }
}

void F_TileSetVisible(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (RTile* t = TileArg(args))
        t->visible = KZGetBool(args, 1);
}

void F_TileSetBackground(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (RTile* t = TileArg(args))
        t->index = KZGetInt32(args, 1);
}

void F_TileSetRegion(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // After tile_set_region(id, 16, 0, 32, 48), tile_get_left gives 16, tile_get_top 0,
    // tile_get_width 32 and tile_get_height 48.
    if (RTile* t = TileArg(args)) {
        t->xo = KZGetInt32(args, 1);
        t->yo = KZGetInt32(args, 2);
        t->w = KZGetInt32(args, 3);
        t->h = KZGetInt32(args, 4);
    }
}

// The depth is narrowed to float, as are the depths the layer functions search for. That keeps
// exact comparison workable: 0.1 has no exact binary form, but set here and searched for later it
// becomes the same float both times.
void F_TileSetDepth(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // The array is not re-sorted here: the room drawing sorts the tiles before it draws them.
    if (RTile* t = TileArg(args))
        t->depth = KZGetFloat(args, 1);
}

void F_TileSetScale(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (RTile* t = TileArg(args)) {
        t->xscale = KZGetFloat(args, 1);
        t->yscale = KZGetFloat(args, 2);
    }
}

void F_TileSetBlend(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (RTile* t = TileArg(args))
        t->blend = (uint32_t)KZGetInt32(args, 1);
}

void F_TileSetAlpha(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (RTile* t = TileArg(args))
        t->alpha = KZGetFloat(args, 1);
}

void F_TileAdd(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int background = KZGetInt32(args, 0);
    // Set before anything can fail, so a missing background, no running room and a refused AddTile
    // all leave -1 as the answer.
    Result_SetReal(result, -1.0);
    if (!Background_Exists(background)) {
        Error_Show_Action("Background does not exist.", false);
        return;
    }
    // The empty braces zero the whole tile, so a field not assigned below, such as id, starts at 0
    // and not at a stray value.
    RTile tile{};
    tile.index = background;
    tile.xo = KZGetInt32(args, 1);
    tile.yo = KZGetInt32(args, 2);
    tile.w = KZGetInt32(args, 3);
    tile.h = KZGetInt32(args, 4);
    tile.x = KZGetFloat(args, 5);
    tile.y = KZGetFloat(args, 6);
    tile.depth = KZGetFloat(args, 7);
    // The script passes no scale, blend, alpha or visibility, so the tile starts unscaled, with a
    // white blend, opaque and visible. The setters can change these afterwards.
    tile.xscale = tile.yscale = 1.0f;
    tile.blend = 0xFFFFFF;
    tile.alpha = 1.0f;
    tile.visible = true;
    const int index = Run_Room ? Run_Room->AddTile(&tile) : -1;
    // AddTile reports a position, while scripts name tiles by id, so the id is read from the
    // room's entry at that position.
    if (index >= 0)
        Result_SetReal(result, Run_Room->m_tiles.m_pItems[index].id);
}

void F_TileDelete(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    // DeleteTile wants a position, which is the distance of t from the start of the array: a
    // pointer to the fourth element gives 3. Run_Room needs no test, because TileArg returns null
    // without a room.
    if (RTile* t = TileArg(args))
        Run_Room->DeleteTile((int)(t - Run_Room->m_tiles.m_pItems));
}

void F_TileExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // Looks the id up directly and not through TileArg, since a missing tile is a normal answer
    // here and must not raise the report.
    const int id = KZGetInt32(args, 0);
    Result_SetReal(result, Run_Room && Run_Room->FindTile(id) >= 0 ? 1.0 : 0.0);
}

// Callers rely on the 0 given without a room: it makes their index test fail or their early return
// fire before Run_Room is dereferenced.
int TileCount() { return Run_Room ? Run_Room->m_tiles.m_count : 0; }

void F_TileCount(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, TileCount()); }

void F_TileGetID(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    // The argument is a position from 0 to the count minus 1, not an id. The range test runs
    // first, so an index outside it gives -1 without touching the array.
    const int index = KZGetInt32(args, 0);
    Result_SetReal(result, index >= 0 && index < TileCount() ? Run_Room->m_tiles.m_pItems[index].id : -1.0);
}

// Stores the id in cell column of the result's one-row array.
void SetIdCell(RValue& result, int column, int id)
{
    if (RValue* cell = ARRAY_LVAL_RValue(&result, column)) {
        // Releases whatever the cell held before RV_SetReal overwrites it.
        FREE_RValue(cell);
        RV_SetReal(cell, id);
    }
}

void F_TileGetIDs(RValue& result, CInstance*, CInstance*, int argc, RValue*)
{
    const int count = TileCount();
    // Without tiles the result is left untouched: no array is made, and the argument count below
    // is not checked either.
    if (count == 0)
        return;
    if (argc != 0) {
        Error_Show_Action("Incorrect argument count", false);
        return;
    }
    // Starts with no cells; SetIdCell then writes cells 0, 1, 2 and so on in the order of the
    // room's array, relying on ARRAY_LVAL_RValue to extend the array.
    CreateArray(result, 0);
    for (int i = 0; i < count; ++i)
        SetIdCell(result, i, Run_Room->m_tiles.m_pItems[i].id);
}

void F_TileGetIDsAtDepth(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const int count = TileCount();
    if (count == 0)
        return;
    const float depth = KZGetFloat(args, 0);
    // NOTE: with tiles but none at that depth the answer is an array holding one 0, not an
    // empty array; scripts have always seen it so.
    CreateArray(result, 1, 0.0);
    // The next cell to write, counted apart from i so the ids stay packed. With tile depths 10, 5,
    // 10 and a search for 10, tiles 0 and 2 go to cells 0 and 1, the first replacing the starting
    // 0.
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const RTile& t = Run_Room->m_tiles.m_pItems[i];
        if (t.depth == depth)
            SetIdCell(result, found++, t.id);
    }
}

void F_TileLayerHide(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float depth = KZGetFloat(args, 0);
    if (Run_Room)
        Run_Room->HideTilesDepth(depth);
}

void F_TileLayerShow(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float depth = KZGetFloat(args, 0);
    if (Run_Room)
        Run_Room->ShowTilesDepth(depth);
}

void F_TileLayerDelete(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float depth = KZGetFloat(args, 0);
    if (Run_Room)
        Run_Room->DeleteTilesDepth(depth);
}

void F_TileLayerShift(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float depth = KZGetFloat(args, 0), dx = KZGetFloat(args, 1), dy = KZGetFloat(args, 2);
    if (Run_Room)
        Run_Room->ShiftTilesDepth(depth, dx, dy);
}

void F_TileLayerFind(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const float depth = KZGetFloat(args, 0), x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    // Without a room the index is -1, so the line below answers -1 and never reads Run_Room.
    const int index = Run_Room ? Run_Room->FindTileAtDepth(depth, x, y) : -1;
    Result_SetReal(result, index >= 0 ? Run_Room->m_tiles.m_pItems[index].id : -1.0);
}

void F_TileLayerDeleteAt(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float depth = KZGetFloat(args, 0), x = KZGetFloat(args, 1), y = KZGetFloat(args, 2);
    if (Run_Room)
        Run_Room->DeleteTilesAtDepth(depth, x, y);
}

void F_TileLayerDepth(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const float depth = KZGetFloat(args, 0), newDepth = KZGetFloat(args, 1);
    if (Run_Room)
        Run_Room->ChangeTilesDepth(depth, newDepth);
}

// The number in each row counts the arguments including the tile id, so tile_set_position has 3
// for id, x and y. Keep it in step with the highest argument the routine reads: F_TileAdd reads 0
// to 7 and has 8.
const SFunctionEntry s_functions[] = {
    {"tile_get_x", F_TileGetX, 1},
    {"tile_get_y", F_TileGetY, 1},
    {"tile_get_left", F_TileGetLeft, 1},
    {"tile_get_top", F_TileGetTop, 1},
    {"tile_get_width", F_TileGetWidth, 1},
    {"tile_get_height", F_TileGetHeight, 1},
    {"tile_get_depth", F_TileGetDepth, 1},
    {"tile_get_visible", F_TileGetVisible, 1},
    {"tile_get_xscale", F_TileGetXscale, 1},
    {"tile_get_yscale", F_TileGetYscale, 1},
    {"tile_get_blend", F_TileGetBlend, 1},
    {"tile_get_alpha", F_TileGetAlpha, 1},
    {"tile_get_background", F_TileGetBackground, 1},
    {"tile_set_position", F_TileSetPosition, 3},
    {"tile_set_visible", F_TileSetVisible, 2},
    {"tile_set_background", F_TileSetBackground, 2},
    {"tile_set_region", F_TileSetRegion, 5},
    {"tile_set_depth", F_TileSetDepth, 2},
    {"tile_set_scale", F_TileSetScale, 3},
    {"tile_set_blend", F_TileSetBlend, 2, true},
    {"tile_set_alpha", F_TileSetAlpha, 2},
    {"tile_add", F_TileAdd, 8},
    {"tile_delete", F_TileDelete, 1},
    {"tile_exists", F_TileExists, 1},
    {"tile_get_count", F_TileCount, 0},
    {"tile_get_id", F_TileGetID, 1},
    {"tile_get_ids", F_TileGetIDs, 0},
    {"tile_get_ids_at_depth", F_TileGetIDsAtDepth, 1},
    {"tile_layer_hide", F_TileLayerHide, 1},
    {"tile_layer_show", F_TileLayerShow, 1},
    {"tile_layer_delete", F_TileLayerDelete, 1},
    {"tile_layer_shift", F_TileLayerShift, 3},
    {"tile_layer_find", F_TileLayerFind, 3},
    {"tile_layer_delete_at", F_TileLayerDeleteAt, 3},
    {"tile_layer_depth", F_TileLayerDepth, 2},
};

} // namespace

// The row count comes from the table's size, so a new row is registered without any change here.
void InitTileFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }
