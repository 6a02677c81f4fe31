// The legacy tile functions on an old-format builder room with tiles: their registration after
// shader_enable_corner_id, reads and changes of one tile by id, missing tiles, adding and
// listing, the point search of a tile layer on the edges, and what the room then draws.
#include "TileSurfaceGame.h"

#include "core/Errors.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// A 64 x 64 black room with a red 8 x 8 background and two tiles of it: id 1 at (8, 8), depth
// 10, and id 2 at (32, 8) cut 4 wide, depth 20.
const std::string kTileRoom = R"({"header": {"projectName": "Tiles", "newFormat": false},
    "backgrounds": [{"name": "bg_red", "image": )" + SolidImage(8, 8, "ff0000ff") + R"(}],
    "rooms": [{"name": "r", "width": 64, "height": 64, "colour": 0, "tiles": [
        {"x": 8, "y": 8, "background": 0, "width": 8, "height": 8, "left": 0, "top": 0, "depth": 10},
        {"x": 32, "y": 8, "background": 0, "width": 4, "height": 8, "left": 2, "top": 0, "depth": 20}]}]})";

using TileFunctions = TileSurfaceGame;

// The solid colour of bg_red, and the room's own colour 0 where no tile covers it.
const RGBA kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

// ExpectRegistered looks up the first name's index and compares the rows after it with consecutive
// table entries. A function inserted, dropped or moved inside the group therefore fails here, even
// if calls by name still work.
TEST_F(TileFunctions, TheGroupFollowsTheCornerSwitchInTableOrder)
{
    Start(kTileRoom);
    // The first and last rows are neighbours of the group. They pin both of its ends, so an extra
    // tile function before surface_create shows up as well.
    ExpectRegistered({
        {"shader_enable_corner_id", 1, true}, {"tile_get_x", 1, false},          {"tile_get_y", 1, false},
        {"tile_get_left", 1, false},          {"tile_get_top", 1, false},        {"tile_get_width", 1, false},
        {"tile_get_height", 1, false},        {"tile_get_depth", 1, false},      {"tile_get_visible", 1, false},
        {"tile_get_xscale", 1, false},        {"tile_get_yscale", 1, false},     {"tile_get_blend", 1, false},
        {"tile_get_alpha", 1, false},         {"tile_get_background", 1, false}, {"tile_set_position", 3, false},
        {"tile_set_visible", 2, false},       {"tile_set_background", 2, false}, {"tile_set_region", 5, false},
        {"tile_set_depth", 2, false},         {"tile_set_scale", 3, false},      {"tile_set_blend", 2, true},
        {"tile_set_alpha", 2, false},         {"tile_add", 8, false},            {"tile_delete", 1, false},
        {"tile_exists", 1, false},            {"tile_get_count", 0, false},      {"tile_get_id", 1, false},
        {"tile_get_ids", 0, false},           {"tile_get_ids_at_depth", 1, false}, {"tile_layer_hide", 1, false},
        {"tile_layer_show", 1, false},        {"tile_layer_delete", 1, false},   {"tile_layer_shift", 3, false},
        {"tile_layer_find", 3, false},        {"tile_layer_delete_at", 3, false}, {"tile_layer_depth", 2, false},
        {"surface_create", 2, true}, // the surface group follows: 35 tile names
    });
}

// Tile 2 is the subject because its position, cut and depth are mostly distinct numbers, so a
// getter that returns the wrong field is noticed.
TEST_F(TileFunctions, ReadsAndChangesOneTileById)
{
    Start(kTileRoom);
    struct SRead {
        const char* name;
        double expected;
    };
    // The room's JSON gives no visibility, scale, blend or alpha, so those rows check the
    // defaults: visible, scale 1, white and opaque. Number answers NaN for a result that is not a
    // number, and NaN equals nothing, so a wrong result kind fails too.
    for (const SRead& r : std::vector<SRead>{{"tile_get_x", 32},
                                             {"tile_get_y", 8},
                                             {"tile_get_left", 2},
                                             {"tile_get_width", 4},
                                             {"tile_get_height", 8},
                                             {"tile_get_depth", 20},
                                             {"tile_get_visible", 1},
                                             {"tile_get_xscale", 1},
                                             {"tile_get_blend", 0xFFFFFF},
                                             {"tile_get_alpha", 1},
                                             {"tile_get_background", 0}})
        EXPECT_EQ(Number(r.name, {2}), r.expected) << r.name;

    Invoke("tile_set_alpha", {2, 2});
    EXPECT_EQ(Number("tile_get_alpha", {2}), 2) << "not clamped";
    // After the id come left 1, top 2, width 3 and height 4. The four values differ, so reading
    // back top 2 and height 4 also checks the argument order.
    Invoke("tile_set_region", {2, 1, 2, 3, 4});
    EXPECT_EQ(Number("tile_get_top", {2}), 2);
    EXPECT_EQ(Number("tile_get_height", {2}), 4);
    // The two scales differ, so a setter that mixed up x and y would read back 2 instead of 0.5.
    Invoke("tile_set_scale", {2, 2, 0.5});
    EXPECT_EQ(Number("tile_get_yscale", {2}), 0.5);
    Invoke("tile_set_blend", {2, 255});
    EXPECT_EQ(Number("tile_get_blend", {2}), 255);
    // The room's file has one background, index 0. The setter does not look the index up, unlike
    // tile_add, which refuses a missing background.
    Invoke("tile_set_background", {2, 77});
    EXPECT_EQ(Number("tile_get_background", {2}), 77) << "any value is stored";
}

// A missing tile is an error message and a harmless result, not a stop: getters answer 0, setters
// leave the result undefined.
TEST_F(TileFunctions, ADeletedTileReadsZeroAndIsReported)
{
    Start(kTileRoom);
    KZErrorCapture errors;
    Invoke("tile_delete", {1});
    EXPECT_EQ(errors.Count(), 0);
    // tile_exists asks without reporting. The single error counted below comes from tile_get_x
    // alone.
    EXPECT_EQ(Number("tile_exists", {1}), 0);
    EXPECT_EQ(Number("tile_get_x", {1}), 0);
    EXPECT_THAT(errors.Text(), HasSubstr("Tile does not exist."));
    EXPECT_EQ(errors.Count(), 1);

    errors.Clear();
    KZRValue result = Invoke("tile_set_position", {1, 5, 5});
    EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED) << "setters leave the result alone";
    // Deleting a tile that is already gone is reported, where the first delete was silent. With
    // the refused tile_set_position that makes two errors since Clear.
    Invoke("tile_delete", {1});
    EXPECT_EQ(errors.Count(), 2);
    // Only tile 2 is left: the failed calls neither created nor removed one.
    EXPECT_EQ(Number("tile_get_count"), 1);
}

TEST_F(TileFunctions, TileAddGivesConsecutiveIdsInArrayOrder)
{
    Start(kTileRoom);
    // The arguments are background, left, top, width, height, x, y and depth, so this tile lies at
    // (40, 40) with depth 30. Its id, 3, follows the room's own 1 and 2.
    const double first = Number("tile_add", {0, 0, 0, 8, 8, 40, 40, 30});
    const double second = Number("tile_add", {0, 0, 0, 8, 8, 0, 40, 5});
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(Number("tile_get_count"), 4);
    // The depths in this order are 10, 20, 30 and 5. A list sorted by depth would have id 4 at one
    // end and id 3 at the other.
    EXPECT_EQ(Reals(Invoke("tile_get_ids")), (std::vector<double>{1, 2, 3, 4})) << "not sorted by depth";
    // tile_get_id takes a zero-based position, not an id: position 3 holds the fourth tile, id 4.
    // Positions below 0 or from the count upwards answer -1.
    EXPECT_EQ(Number("tile_get_id", {3}), 4);
    EXPECT_EQ(Number("tile_get_id", {-1}), -1);
    EXPECT_EQ(Number("tile_get_id", {4}), -1);
    EXPECT_EQ(Number("tile_get_xscale", {4}), 1);
    EXPECT_EQ(Number("tile_get_alpha", {4}), 1);

    KZErrorCapture errors;
    // Background 5 is not in the room's file, so the add is refused with -1 and the count stays at
    // 4.
    EXPECT_EQ(Number("tile_add", {5, 0, 0, 8, 8, 0, 0, 0}), -1);
    EXPECT_THAT(errors.Text(), HasSubstr("Background does not exist."));
    EXPECT_EQ(Number("tile_get_count"), 4);
    // tile_get_ids is registered with 0 arguments, so one argument too many is an error and the
    // result stays undefined instead of becoming an array.
    KZRValue withArgument = Invoke("tile_get_ids", {1});
    EXPECT_THAT(errors.Text(), HasSubstr("Incorrect argument count"));
    EXPECT_EQ(RV_Kind(&withArgument), KIND_UNDEFINED);
}

TEST_F(TileFunctions, IdsAtADepthAreExactMatchesAndNoMatchGivesOneZero)
{
    Start(kTileRoom);
    // The new tile gets id 3 and shares depth 20 with tile 2, so the list has two matches to
    // return, in array order.
    Invoke("tile_add", {0, 0, 0, 8, 8, 0, 40, 20});
    EXPECT_EQ(Reals(Invoke("tile_get_ids_at_depth", {20})), (std::vector<double>{2, 3}));
    // A depth without tiles still gives an array, with a single cell 0. Scripts cannot tell this
    // case by the array's length.
    EXPECT_EQ(Reals(Invoke("tile_get_ids_at_depth", {20.5})), (std::vector<double>{0}));
    // Both depths are emptied, which removes all three tiles. The next call meets a room with no
    // tiles at all, which is answered differently from a depth without a match.
    Invoke("tile_layer_delete", {20});
    Invoke("tile_layer_delete", {10});
    KZRValue none = Invoke("tile_get_ids_at_depth", {10});
    EXPECT_EQ(RV_Kind(&none), KIND_UNDEFINED) << "a room without tiles leaves the result alone";
}

TEST_F(TileFunctions, LayerFindTakesTheLeftEdgeAndNotTheRight)
{
    Start(kTileRoom);
    // The arguments are depth, x and y. Tile 1 covers 8 up to but not including 16 on both axes,
    // so (8, 8) hits and 16 on either axis misses.
    EXPECT_EQ(Number("tile_layer_find", {10, 8, 8}), 1) << "left and top edges are inside";
    EXPECT_EQ(Number("tile_layer_find", {10, 16, 10}), -1) << "the right edge is outside";
    EXPECT_EQ(Number("tile_layer_find", {10, 10, 16}), -1) << "the bottom edge is outside";
    EXPECT_EQ(Number("tile_layer_find", {20, 10, 10}), -1) << "another depth";
    // Tile 2 covers x from 32 up to 36. The fraction counts: 35.5 is inside, while the same point
    // rounded to 36 would miss.
    EXPECT_EQ(Number("tile_layer_find", {20, 35.5, 8}), 2);

    // Tile 2 moves to depth 10, so the shift that follows moves both tiles by 100: 8 becomes 108
    // and 32 becomes 132.
    Invoke("tile_layer_depth", {20, 10});
    Invoke("tile_layer_shift", {10, 100, 0});
    EXPECT_EQ(Number("tile_get_x", {1}), 108);
    EXPECT_EQ(Number("tile_get_x", {2}), 132);
    // Both tiles now have depth 10, but only tile 1, at 108 to 116, contains x = 110. Tile 2
    // starts at 132 and survives.
    Invoke("tile_layer_delete_at", {10, 110, 10});
    EXPECT_EQ(Number("tile_get_count"), 1);
    EXPECT_EQ(Number("tile_exists", {2}), 1);
}

TEST_F(TileFunctions, TheRoomDrawsWhatTheFunctionsLeft)
{
    Start(kTileRoom);
    // The changes reach the pixels only with a drawn frame, so each group of AppPixel reads
    // follows its own DrawFrames.
    DrawFrames(1);
    EXPECT_EQ(AppPixel(12, 12), kRed);
    EXPECT_EQ(AppPixel(33, 12), kRed);
    EXPECT_EQ(AppPixel(37, 12), kBlack) << "tile 2 is 4 wide";

    // Hiding works on the whole depth, here tile 1 alone. Tile 2 has depth 20 and is moved
    // instead, to cover 40 to 44 across and 40 to 48 down.
    Invoke("tile_layer_hide", {10});
    Invoke("tile_set_position", {2, 40, 40});
    Invoke("tile_add", {0, 0, 0, 8, 8, 0, 48, 0});
    DrawFrames(1);
    EXPECT_EQ(AppPixel(12, 12), kBlack) << "hidden";
    EXPECT_EQ(AppPixel(33, 12), kBlack) << "moved away";
    EXPECT_EQ(AppPixel(41, 44), kRed);
    EXPECT_EQ(AppPixel(4, 52), kRed) << "added";

    Invoke("tile_layer_show", {10});
    // The tile added above has id 3. This hides that one tile, while tile_layer_show has brought
    // back the tile at depth 10.
    Invoke("tile_set_visible", {3, 0});
    DrawFrames(1);
    EXPECT_EQ(AppPixel(12, 12), kRed);
    EXPECT_EQ(AppPixel(4, 52), kBlack);
}

} // namespace
