// The tilemap, tile data word and tile element script functions: words built and read, cells
// written and read by cell and by room pixel under the masks and the tile set's count, tilemaps
// made with impossible sizes, a room template's cells copied before the first write, and the
// tile elements' fields.
#include "LayerCall.h"

#include "gameloop/RunningGame.h"
#include "rooms/RoomTable.h"

#include <cstdint>
#include <string>

namespace {

using TileFunctions = LayerScript;

// Each row calls one function and compares its result as a number, so the table also pins the word
// layout: tile index in bits 0 to 18, mirror at 0x10000000, flip at 0x20000000, turn at
// 0x40000000. Setting index 7 in 0x10000003 gives 0x10000007 (268435463), so the mirror survives,
// and tile_set_empty then leaves 0x10000000. A switch argument counts as on above 0.5: 0.5 clears
// the flip and 0.51 sets it. The rotate row is negative because the result comes back as a signed
// 32-bit number.
TEST_F(TileFunctions, TileWordsAreBuiltAndReadBitByBit)
{
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        double result;
    } cases[] = {
        {"tile_set_index", {Num(0x10000003), Num(7)}, 268435463},
        {"tile_set_empty", {Num(268435463)}, 268435456},
        {"tile_set_index", {Num(0), Num(0x80001)}, 0x80001}, // the index is not masked
        {"tile_set_flip", {Num(5), Num(0.5)}, 5},
        {"tile_set_flip", {Num(0x20000005), Num(0.5)}, 5},
        {"tile_set_flip", {Num(5), Num(0.51)}, 0x20000005},
        {"tile_set_mirror", {Num(5), Num(1)}, 0x10000005},
        {"tile_set_rotate", {Num(-1), Num(0)}, (int32_t)0xBFFFFFFF},
        {"tile_get_empty", {Num(0x10000000)}, 1},
        {"tile_get_empty", {Num(0x10000001)}, 0},
        {"tile_get_index", {Num(0x7008FFFF)}, 0xFFFF},
        {"tile_get_flip", {Num(0x20000000)}, 1},
        {"tile_get_mirror", {Num(0x20000000)}, 0},
        {"tile_get_rotate", {Num(0x40000000)}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(N(Call(c.name, c.args)), c.result) << c.name;
    // A wrong argument count gives -1 as well as the error. The expected text starts with
    // tilemap_tile_get_index, which is not the name called, so it has to be compared as it stands.
    const SCallSeen seen = Seen("tile_get_index", {Num(1), Num(2)});
    EXPECT_EQ(N(seen.result), -1);
    EXPECT_EQ(seen.error, "tilemap_tile_get_index() - wrong number of arguments");
}

// Makes one tile and one sprite on the same layer, so that the tile functions can be given an
// element of the wrong kind as well as the right one.
TEST_F(TileFunctions, TileElementsKeepTheirFieldsAndAreFoundWithOrWithoutTheirLayer)
{
    CLayerManager::AddLayer(&m_room, 0, "l");
    // After the layer come the position (1, 2), tile set 0 and the region: left 3, top 4, width 5,
    // height 6. The last four are what the region getter returns.
    const double tile =
        N(Call("layer_tile_create", {Str("l"), Num(1), Num(2), Num(0), Num(3), Num(4), Num(5), Num(6)}));
    const double sprite = N(Call("layer_sprite_create", {Str("l"), Num(0), Num(0), Num(0)}));
    EXPECT_EQ(Row(Call("layer_tile_get_region", {Num(tile)})), (std::vector<double>{3, 4, 5, 6}));
    EXPECT_EQ(N(Call("layer_tile_get_visible", {Num(tile)})), 1);
    // This id belongs to neither element made here, and the call must pass without disturbing the
    // tile. The next call stores the same number as a colour, which has to read back as 4294967295
    // and not as -1.
    Call("layer_tile_blend", {Num(4294967295.0), Num(0)});
    Call("layer_tile_blend", {Num(tile), Num(4294967295.0)});
    EXPECT_EQ(N(Call("layer_tile_get_blend", {Num(tile)})), 4294967295.0);
    Call("layer_tile_visible", {Num(tile), Num(0)});
    EXPECT_EQ(N(Call("layer_tile_get_visible", {Num(tile)})), 0);
    Call("layer_tile_visible", {Num(tile), Num(0.3)});
    EXPECT_EQ(N(Call("layer_tile_get_visible", {Num(tile)})), 1) << "any value but 0 shows it";
    Call("layer_tile_region", {Num(tile), Num(7), Num(8), Num(9), Num(10)});
    EXPECT_EQ(Row(Call("layer_tile_get_region", {Num(tile)})), (std::vector<double>{7, 8, 9, 10}));
    // Given the sprite's id, the getters fall back to fixed answers: -1 in place of the region
    // array, and 1 for the scale.
    EXPECT_EQ(N(Call("layer_tile_get_region", {Num(sprite)})), -1);
    EXPECT_EQ(N(Call("layer_tile_get_xscale", {Num(sprite)})), 1);

    // One argument (a short call of a function registered with two): any element of the room.
    EXPECT_EQ(N(Call("layer_tile_exists", {Num(sprite)})), 1);
    // With a layer named, the kind of the element counts too: the sprite lies on "l" and still
    // gives 0, while the tile gives 1.
    EXPECT_EQ(N(Call("layer_tile_exists", {Str("l"), Num(sprite)})), 0);
    EXPECT_EQ(N(Call("layer_tile_exists", {Str("l"), Num(tile)})), 1);
    EXPECT_EQ(Seen("layer_tile_exists", {Num(1), Num(2), Num(3)}).error,
              "layer_tile_exists() - takes one or two parameters");
    // The quotation marks around the function name belong to the expected message; the region
    // function's message has none.
    EXPECT_EQ(Seen("layer_tile_change", {Num(tile)}).error, "\"layer_tile_change\"() - wrong number of arguments");
    EXPECT_EQ(Seen("layer_tile_region", {Num(tile)}).error, "layer_tile_region() - wrong number of arguments");
}

// Runs the game of LayerScriptGame and keeps the id of its "map" tilemap for the tests. That map
// is 2 x 2 cells of 8 x 8 pixels, and its words are 1, 1 in the top row and 0, 1 below.
class TilemapScript : public LayerGame {
protected:
    void SetUp() override
    {
        // The order matters: the lookup by name goes through a script call and needs the room that
        // Begin starts, which in turn needs the loaded game.
        LayerGame::SetUp();
        Load(LayerScriptGame());
        Begin();
        m_map = N(Call("layer_tilemap_get_id", {Str("map")}));
    }
    void TearDown() override
    {
        // The target room is not part of the fixture, so a test that set one would otherwise leave
        // it to the next test. -1 stands for no target.
        CLayerManager::m_nTargetRoom = -1;
        LayerGame::TearDown();
    }
    double m_map = -1;
};

// Each row sets the global mask, tries one write and, if it was accepted, reads the cell back. A
// cell outside the grid is refused silently, a tile index outside the set with a console line. The
// set has two tiles, so index 2 is the first one refused. 0x80000 passes because its index bits
// are all 0, and 0x10000001 because its index is 1 once the mirror bit is left out.
TEST_F(TilemapScript, CellsAreWrittenInsideTheGridAndTheTileSetOnly)
{
    ASSERT_GE(m_map, 0);
    EXPECT_EQ(N(Call("tilemap_get_width", {Num(m_map)})), 2);
    EXPECT_EQ(N(Call("tilemap_get_tile_width", {Num(m_map)})), 8);
    EXPECT_EQ(N(Call("tilemap_get", {Num(m_map), Num(0), Num(1)})), 0);
    EXPECT_EQ(N(Call("tilemap_get", {Num(m_map), Num(1), Num(1)})), 1);
    const struct {
        double data, column, row;
        uint32_t mask;
        bool written;
        const char* console;
    } cases[] = {
        {1, 2, 0, 0x7FFFFFFF, false, ""}, // column = width
        {1, 0, -1, 0x7FFFFFFF, false, ""},
        {2, 0, 0, 0x7FFFFFFF, false, "tilemap_set() - tile index outside tile set size\n"},
        {0x80000, 0, 0, 0x7FFFFFFF, true, ""}, // the index bits end at bit 18
        {4294967295.0, 1, 0, 0, true, ""}, // with global mask 0 any word goes in unchanged
        {0x10000001, 0, 1, 0x7FFFFFFF, true, ""},
    };
    for (const auto& c : cases) {
        // Set anew for each row, because one row uses mask 0. The last row leaves 0x7FFFFFFF,
        // which the check after the loop reads back.
        Call("tilemap_set_global_mask", {Num(c.mask)});
        const SCallSeen seen = Seen("tilemap_set", {Num(m_map), Num(c.data), Num(c.column), Num(c.row)});
        EXPECT_EQ(RV_Kind(&seen.result), (uint32_t)KIND_BOOL);
        EXPECT_EQ(Truth(seen.result), c.written) << c.data;
        EXPECT_EQ(seen.console, c.console) << c.data;
        if (c.written) {
            // The detour through a 64-bit integer keeps 4294967295 intact, as the value does not
            // fit a signed 32-bit integer.
            EXPECT_EQ(N(Call("tilemap_get", {Num(m_map), Num(c.column), Num(c.row)})),
                      (double)(uint32_t)(int64_t)c.data);
        }
    }
    EXPECT_EQ(N(Call("tilemap_get_global_mask", {})), 0x7FFFFFFF);

    // A tile set that does not exist: no index test, and no tile size.
    Call("tilemap_tileset", {Num(m_map), Num(9)});
    // Index 99 is far beyond the old set's two tiles and is accepted, since there is no count to
    // hold it against.
    EXPECT_TRUE(Truth(Call("tilemap_set", {Num(m_map), Num(99), Num(0), Num(0)})));
    EXPECT_EQ(Seen("tilemap_get_tile_height", {Num(m_map)}).error,
              "tilemap_get_tile_height() - could not find tileset for this map");
    EXPECT_EQ(Seen("tilemap_get", {Num(12345), Num(0), Num(0)}).console,
              "tilemap_get() - couldn't find specified tilemap\n");
}

TEST_F(TilemapScript, PointsFindTheirCellFromTheMapsLeftAndTopEdges)
{
    // The map's layer lies at (16, 8); the map is 16 pixels wide and high.
    const struct {
        // A point 0.1 left of the map, x 15.9, must give -1: dividing -0.1 by 8 and truncating
        // would wrongly land in column 0. At the other end 31.9 is 15.9 into the map, column 1,
        // while 32 is 16 in, column 2, which equals the width and is outside. The point (20, 16)
        // hits the one empty cell, so its word 0 differs from the -1 of a miss.
        double x, y, column, row, word;
    } cases[] = {
        {15.9, 8, -1, -1, -1}, {16, 8, 0, 0, 1},    {31.9, 23.9, 1, 1, 1},
        {24, 16, 1, 1, 1},     {32, 8, -1, -1, -1}, {20, 16, 0, 1, 0},
    };
    for (const auto& c : cases) {
        const std::vector<KZRValue> at{Num(m_map), Num(c.x), Num(c.y)};
        EXPECT_EQ(N(Call("tilemap_get_cell_x_at_pixel", at)), c.column) << c.x << "," << c.y;
        EXPECT_EQ(N(Call("tilemap_get_cell_y_at_pixel", at)), c.row) << c.x << "," << c.y;
        EXPECT_EQ(N(Call("tilemap_get_at_pixel", at)), c.word) << c.x << "," << c.y;
    }
    // The map's place is its layer's offset: moved to x 0.
    EXPECT_EQ(N(Call("layer_get_x", {Str("map")})), 16);
    Call("layer_x", {Str("map"), Num(0)});
    EXPECT_EQ(N(Call("tilemap_get_cell_x_at_pixel", {Num(m_map), Num(0), Num(8)})), 0);
    // With the layer at (0, 8), pixel (15, 15) is column 15 / 8 = 1 and row 7 / 8 = 0. That cell
    // held 1, so reading 0 afterwards proves the write.
    EXPECT_TRUE(Truth(Call("tilemap_set_at_pixel", {Num(m_map), Num(0), Num(15), Num(15)})));
    EXPECT_EQ(N(Call("tilemap_get", {Num(m_map), Num(1), Num(0)})), 0);
    EXPECT_EQ(Seen("tilemap_set_at_pixel", {Num(m_map), Num(5), Num(0), Num(8)}).console,
              "tilemap_set_at_pixel() - tile index outside tile set count\n");
    // Clearing writes the given word into the cells; the cell just set to 0 shows it by reading 1
    // again.
    Call("tilemap_clear", {Num(m_map), Num(1)});
    EXPECT_EQ(N(Call("tilemap_get", {Num(m_map), Num(1), Num(0)})), 1);
}

// The second row asks for 10,000,000,000 cells, more than 32 bits can count, and must be refused.
// A width of 0 is allowed and gives a tilemap without cells.
TEST_F(TilemapScript, TilemapsOfImpossibleSizesAreNotMade)
{
    const struct {
        double width, height;
        bool made;
        const char* console;
    } cases[] = {
        {-1, 4, false, "layer_tilemap_create() - width and height can't be negative\n"},
        {100000, 100000, false, "layer_tilemap_create() - too many cells\n"},
        {0, 5, true, ""},
        {4, 3, true, ""},
    };
    for (const auto& c : cases) {
        const SCallSeen seen =
            Seen("layer_tilemap_create", {Str("map"), Num(0), Num(0), Num(0), Num(c.width), Num(c.height)});
        EXPECT_EQ(N(seen.result) >= 0, c.made) << c.width;
        EXPECT_EQ(seen.console, c.console) << c.width;
    }
    const double made = N(Call("layer_tilemap_create", {Str("map"), Num(0), Num(0), Num(0), Num(4), Num(3)}));
    // Column 3 of row 2 is the last of the 4 x 3 cells, so this reads the far end of the new grid,
    // which starts out empty.
    EXPECT_EQ(N(Call("tilemap_get", {Num(made), Num(3), Num(2)})), 0);
    EXPECT_EQ(N(Call("tilemap_get_height", {Num(made)})), 3);
    EXPECT_EQ(N(Call("layer_tilemap_exists", {Str("map"), Num(made)})), 1);
    EXPECT_EQ(N(Call("layer_tilemap_get_id", {Str("map")})), m_map) << "made ones have no name";
}

TEST_F(TilemapScript, ARoomTemplatesCellsAreCopiedBeforeTheFirstWrite)
{
    CRoom* room = Room_Data(0);
    CLayer* layer = CLayerManager::GetLayerFromName(room, "map");
    ASSERT_NE(layer, nullptr);
    auto* map = static_cast<CLayerTilemapElement*>(layer->m_elements.m_pFirst);
    // Taken before the write, so that the loaded words can still be read after the element has
    // been given another array.
    const uint32_t* loaded = map->m_pTiles;
    ASSERT_TRUE(MemoryInWad(loaded));

    // Sends the layer functions to the room template, where the id of the template's own element
    // is found, instead of to the running room.
    Call("layer_set_target_room", {Num(0)});
    EXPECT_TRUE(Truth(Call("tilemap_set", {Num(map->m_id), Num(0), Num(0), Num(0)})));
    EXPECT_EQ(loaded[0], 1u) << "the loaded file is left as it was";
    EXPECT_FALSE(MemoryInWad(map->m_pTiles));
    EXPECT_EQ(map->m_pTiles[0], 0u);
    // The neighbouring cell still holds 1, so the whole grid was copied and not just the written
    // cell.
    EXPECT_EQ(map->m_pTiles[1], 1u);
    Call("layer_reset_target_room", {});
    EXPECT_EQ(N(Call("tilemap_get", {Num(m_map), Num(0), Num(0)})), 1) << "the running room has its own copy";
}

} // namespace
