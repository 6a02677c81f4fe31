// The script functions on tile elements: single rectangles cut from frame 0 of a sprite and
// placed on a layer. Setters of a missing tile do nothing and getters give their defaults.

#include "rooms/functions/LayerFunctions.h"

#include "core/Errors.h"
#include "drawing/functions/ArrayResult.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "rooms/functions/LayerFunctionFrame.h"

namespace {

// Gives null when argument 0 names no tile element in the room that LayerFn_Room picks, so callers
// test the result before they use it. The setters and getters below take this function as a
// template argument, which keeps the lookup the same for all of them.
CLayerTileElement* TileArg(const RValue* args) { return LayerFn_ElementOf<CLayerTileElement>(LayerFn_Room(), args, 0); }

// The colour is read as a number and its low 32 bits kept, so that 4294967295 is white.
uint32_t ReadTileColour(const RValue* args, int i) { return (uint32_t)(uint64_t)KZDoubleToInt64(KZGetReal(args, i)); }

// Any value other than 0 shows the tile.
bool ReadTileVisible(const RValue* args, int i) { return KZGetFloat(args, i) != 0.0f; }

// The count is tested here by hand because two counts are valid, while LayerFn_Begin takes a
// single expected count. With one argument it is an element; with two, the layer comes first and
// the element second.
void F_LayerTileExists(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // Set before the count test, so the error path and an unknown layer both answer 0.
    Result_SetReal(result, 0.0);
    if (argc != 1 && argc != 2) {
        Error_Show("layer_tile_exists() - takes one or two parameters", false);
        return;
    }
    CRoom* room = LayerFn_Room();
    if (argc == 1) {
        // Any element of the room counts.
        if (LayerFn_Element(room, args, 0))
            Result_SetReal(result, 1.0);
        return;
    }
    // The two-argument form is stricter: the element must be on this layer and be a tile. An
    // unknown layer gives 0 without a message, as LayerFn_Layer is used here and not
    // LayerFn_LayerOrSay.
    if (CLayer* layer = LayerFn_Layer(room, args, 0))
        Result_SetReal(result, LayerFn_HasElement<CLayerTileElement>(layer, KZGetInt32(args, 1)));
}

// Arguments are layer, x, y, sprite, left, top, width, height. Scale, colour and alpha are not set
// here, so they stay as GetNewTileElement left them. The result is -1 on the failures tested here,
// otherwise what AddNewElement returns.
void F_LayerTileCreate(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 8, "layer_tile_create"))
        return;
    CRoom* room = LayerFn_Room();
    CLayer* layer =
        LayerFn_LayerOrSay(room, args, 0, "layer_tile_create() - could not find specified layer in current room\n");
    if (!layer)
        return;
    // Taken only after the layer is known, so a bad layer argument never leaves behind an element
    // that belongs to no layer.
    CLayerTileElement* tile = CLayerManager::GetNewTileElement();
    if (!tile)
        return;
    tile->m_index = KZGetInt32(args, 3);
    tile->m_x = KZGetFloat(args, 1);
    tile->m_y = KZGetFloat(args, 2);
    tile->m_left = KZGetInt32(args, 4);
    tile->m_top = KZGetInt32(args, 5);
    tile->m_width = KZGetInt32(args, 6);
    tile->m_height = KZGetInt32(args, 7);
    tile->m_visible = true;
    // The tile is filled in before it is added, so the layer never holds a half-set one. The last
    // argument is true only when the target room is the running room, which need not be the case.
    Result_SetReal(result, CLayerManager::AddNewElement(room, layer, tile, room == Run_Room));
}

// Replaces the whole rectangle at once; the values are stored as given, with no comparison to the
// sprite's size. The result stays -1 even when the tile was changed, so it tells a script nothing
// about success.
void F_LayerTileRegion(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 5, "layer_tile_region"))
        return;
    if (CLayerTileElement* tile = TileArg(args)) {
        tile->m_left = KZGetInt32(args, 1);
        tile->m_top = KZGetInt32(args, 2);
        tile->m_width = KZGetInt32(args, 3);
        tile->m_height = KZGetInt32(args, 4);
    }
}

// Gives an array in the order left, top, width, height, the same order layer_tile_region takes. A
// missing tile gives the number -1 instead of an array, so a script must tell the two apart before
// indexing.
void F_LayerTileGetRegion(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    if (!LayerFn_Begin(result, -1.0, argc, 1, "layer_tile_get_region"))
        return;
    if (const CLayerTileElement* tile = TileArg(args))
        CreateArray(result, 4, (double)tile->m_left, (double)tile->m_top, (double)tile->m_width,
                    (double)tile->m_height);
}

using Tile = CLayerTileElement;

// NOTE: these sixteen report a wrong count with their name in double quotes.
constexpr TRoutine F_LayerTileDestroy = F_ElementDestroy<"layer_tile_destroy">;
// Only the sprite index changes; the rectangle keeps its numbers and now cuts from the new sprite.
constexpr TRoutine F_LayerTileChange = F_ElementSet<"\"layer_tile_change\"", TileArg, &Tile::m_index, KZGetInt32>;
constexpr TRoutine F_LayerTileXScale = F_ElementSet<"\"layer_tile_xscale\"", TileArg, &Tile::m_xscale, KZGetFloat>;
constexpr TRoutine F_LayerTileYScale = F_ElementSet<"\"layer_tile_yscale\"", TileArg, &Tile::m_yscale, KZGetFloat>;
// ReadTileColour goes through a 64-bit integer, so -1 also ends as 0xFFFFFFFF, the same word as
// 4294967295.
constexpr TRoutine F_LayerTileBlend = F_ElementSet<"\"layer_tile_blend\"", TileArg, &Tile::m_colour, ReadTileColour>;
constexpr TRoutine F_LayerTileAlpha = F_ElementSet<"\"layer_tile_alpha\"", TileArg, &Tile::m_alpha, KZGetFloat>;
constexpr TRoutine F_LayerTileX = F_ElementSet<"\"layer_tile_x\"", TileArg, &Tile::m_x, KZGetFloat>;
constexpr TRoutine F_LayerTileY = F_ElementSet<"\"layer_tile_y\"", TileArg, &Tile::m_y, KZGetFloat>;
// Needs its own reader because the field is a flag: 0.25 and -1 both show the tile, and only 0
// hides it.
constexpr TRoutine F_LayerTileVisible =
    F_ElementSet<"\"layer_tile_visible\"", TileArg, &Tile::m_visible, ReadTileVisible>;
// The last template argument is the answer for a missing tile. For most of these getters it is
// also a value a real tile can hold, such as x 0 or scale 1, so use layer_tile_exists to test for
// a tile.
constexpr TRoutine F_LayerTileGetSprite = F_ElementGet<"\"layer_tile_get_sprite\"", TileArg, &Tile::m_index, -1.0>;
constexpr TRoutine F_LayerTileGetXScale = F_ElementGet<"\"layer_tile_get_xscale\"", TileArg, &Tile::m_xscale, 1.0>;
constexpr TRoutine F_LayerTileGetYScale = F_ElementGet<"\"layer_tile_get_yscale\"", TileArg, &Tile::m_yscale, 1.0>;
constexpr TRoutine F_LayerTileGetBlend = F_ElementGet<"\"layer_tile_get_blend\"", TileArg, &Tile::m_colour, 0.0>;
constexpr TRoutine F_LayerTileGetAlpha = F_ElementGet<"\"layer_tile_get_alpha\"", TileArg, &Tile::m_alpha, 0.0>;
constexpr TRoutine F_LayerTileGetX = F_ElementGet<"\"layer_tile_get_x\"", TileArg, &Tile::m_x, 0.0>;
constexpr TRoutine F_LayerTileGetY = F_ElementGet<"\"layer_tile_get_y\"", TileArg, &Tile::m_y, 0.0>;
constexpr TRoutine F_LayerTileGetVisible = F_ElementGet<"\"layer_tile_get_visible\"", TileArg, &Tile::m_visible, 0.0>;

// Each row holds the script name, the routine and its argument count. Rows are registered in this
// order, so inserting or moving one shifts the call indices of what follows. layer_tile_exists is
// listed with 2, its larger count, though its body accepts 1 as well.
const SFunctionEntry s_tileElementFunctions[] = {
    {"layer_tile_exists", F_LayerTileExists, 2, true},
    {"layer_tile_create", F_LayerTileCreate, 8, true},
    {"layer_tile_destroy", F_LayerTileDestroy, 1, true},
    {"layer_tile_change", F_LayerTileChange, 2, true},
    {"layer_tile_xscale", F_LayerTileXScale, 2, true},
    {"layer_tile_yscale", F_LayerTileYScale, 2, true},
    {"layer_tile_blend", F_LayerTileBlend, 2, true},
    {"layer_tile_alpha", F_LayerTileAlpha, 2, true},
    {"layer_tile_x", F_LayerTileX, 2, true},
    {"layer_tile_y", F_LayerTileY, 2, true},
    {"layer_tile_region", F_LayerTileRegion, 5, true},
    {"layer_tile_visible", F_LayerTileVisible, 2, true},
    {"layer_tile_get_sprite", F_LayerTileGetSprite, 1, true},
    {"layer_tile_get_xscale", F_LayerTileGetXScale, 1, true},
    {"layer_tile_get_yscale", F_LayerTileGetYScale, 1, true},
    {"layer_tile_get_blend", F_LayerTileGetBlend, 1, true},
    {"layer_tile_get_alpha", F_LayerTileGetAlpha, 1, true},
    {"layer_tile_get_x", F_LayerTileGetX, 1, true},
    {"layer_tile_get_y", F_LayerTileGetY, 1, true},
    {"layer_tile_get_region", F_LayerTileGetRegion, 1, true},
    {"layer_tile_get_visible", F_LayerTileGetVisible, 1, true},
};

} // namespace

// The count comes from the array itself, so a new row needs no second edit here.
void InitTileElementFunctions() { Family_Register(s_tileElementFunctions, std::size(s_tileElementFunctions)); }
