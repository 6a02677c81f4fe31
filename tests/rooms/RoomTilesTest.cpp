// Legacy tiles of a running room: ids from the tile counter, lookups by id, the point test at a
// depth (nearest centre, edges), the depth sort and the operations on one depth.
#include "rooms/Room.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises a room's legacy tile array without loading a game: tiles are built by a small helper,
// added to a bare CRoom, and then looked up, sorted, changed or deleted. The helper leaves the id
// at 0 because AddTile assigns the real one from the global counter. The tests identify tiles by
// those ids or by array index, so both depend on the order in which tiles are added.
RTile Tile(float x, float y, int w, int h, float depth, float xscale = 1.0f, float yscale = 1.0f)
{
    return {x, y, 0, 0, 0, w, h, depth, 0, xscale, yscale, 0xFFFFFF, 1.0f, true};
}

class RoomTiles : public testing::Test {
protected:
    // The counter is global and outlives a test; resetting it to 10 makes the first tile added get
    // id 11.
    void SetUp() override { room_maxtileid = 10; }

    // The tiles' ids in array order, e.g. "11 12".
    std::string Ids() const
    {
        std::string out;
        for (int i = 0; i < m_room.m_tiles.m_count; ++i)
            out += (out.empty() ? "" : " ") + std::to_string(m_room.m_tiles.m_pItems[i].id);
        return out;
    }

    CRoom m_room;
};

TEST_F(RoomTiles, AddedTilesTakeTheNextIdsAndAreFoundById)
{
    for (int i = 0; i < 12; ++i) {
        const RTile t = Tile((float)i, 0, 4, 4, 0);
        EXPECT_EQ(m_room.AddTile(&t), i);
    }
    EXPECT_EQ(room_maxtileid, 22);
    // Ids start at 11, so id 15 is the fifth tile, at index 4.
    EXPECT_EQ(m_room.FindTile(15), 4);
    EXPECT_EQ(m_room.FindTile(11), 0);
    EXPECT_EQ(m_room.FindTile(99), -1);
    m_room.DeleteTile(0);
    m_room.DeleteTile(50); // out of range: nothing
    EXPECT_EQ(m_room.FindTile(11), -1);
    // Deleting index 0 moves the later tiles down one place, while their ids stay the same.
    EXPECT_EQ(m_room.FindTile(12), 0);
    EXPECT_EQ(m_room.m_tiles.m_count, 11);
}

TEST_F(RoomTiles, APointFindsTheNearestCentreAndEdgesCountOnTheLeftAndTopOnly)
{
    const RTile tiles[] = {
        Tile(0, 0, 100, 100, 5),       // centre (50, 50)
        Tile(40, 40, 20, 20, 5),       // centre (50, 50): the same distance, later
        Tile(30, 30, 10, 10, 5),       // centre (35, 35)
        Tile(0, 0, 100, 100, 6),       // another depth
        Tile(200, 200, -20, -20, 5, 2, 2), // a negative size: spans 160..200
    };
    for (const RTile& t : tiles)
        m_room.AddTile(&t);
    EXPECT_EQ(m_room.FindTileAtDepth(5, 50, 50), 0) << "a tie goes to the earlier tile";
    // Tiles 0 and 2 both cover (36, 36); the centre (35, 35) is about 1.4 away and (50, 50) about
    // 19.8, so tile 2 wins.
    EXPECT_EQ(m_room.FindTileAtDepth(5, 36, 36), 2);
    EXPECT_EQ(m_room.FindTileAtDepth(6, 36, 36), 3);
    // Scale applies to the negative size: 200 - 20 * 2 = 160, which is the left and top edge and
    // so counts as inside.
    EXPECT_EQ(m_room.FindTileAtDepth(5, 160, 160), 4);
    EXPECT_EQ(m_room.FindTileAtDepth(5, 200, 180), -1) << "the right edge is outside";
    EXPECT_EQ(m_room.FindTileAtDepth(5, 99.9f, 100), -1) << "the bottom edge is outside";
    EXPECT_EQ(m_room.FindTileAtDepth(5, 0, 0), 0) << "the left and top edges are inside";
    EXPECT_EQ(m_room.FindTileAtDepth(7, 50, 50), -1);

    m_room.DeleteTilesAtDepth(5, 50, 50);
    // Both depth 5 tiles under the point go, not just the nearest. Tile 13 ends at 40, 14 has
    // another depth and 15 lies elsewhere.
    EXPECT_EQ(Ids(), "13 14 15");
}

TEST_F(RoomTiles, SortingPutsTheDeepestFirstAndKeepsEqualDepthsInOrder)
{
    for (float depth : {1.0f, 5.0f, 1.0f, 9.0f, 5.0f}) {
        const RTile t = Tile(0, 0, 1, 1, depth);
        m_room.AddTile(&t);
    }
    m_room.SortTiles();
    // Ids 11 to 15 have depths 1, 5, 1, 9, 5: first 14 at 9, then 12 and 15 at 5, then 11 and 13
    // at 1.
    EXPECT_EQ(Ids(), "14 12 15 11 13");
    m_room.SortTiles();
    EXPECT_EQ(Ids(), "14 12 15 11 13");
}

TEST_F(RoomTiles, OneDepthIsHiddenShiftedMovedAndDeleted)
{
    for (float depth : {3.0f, 4.0f, 3.0f}) {
        const RTile t = Tile(10, 20, 1, 1, depth);
        m_room.AddTile(&t);
    }
    // Points into the room's own array, so the edits below show through it; it must not be read
    // once the tiles are deleted.
    const RTile* t = m_room.m_tiles.m_pItems;
    m_room.HideTilesDepth(3);
    EXPECT_FALSE(t[0].visible);
    EXPECT_TRUE(t[1].visible);
    m_room.ShowTilesDepth(3);
    EXPECT_TRUE(t[2].visible);
    m_room.ShiftTilesDepth(3, 5, -5);
    EXPECT_FLOAT_EQ(t[2].x, 15);
    EXPECT_FLOAT_EQ(t[1].y, 20);
    // All three tiles now share depth 4, so deleting that depth later empties the array.
    m_room.ChangeTilesDepth(3, 4);
    m_room.DeleteTilesDepth(7);
    EXPECT_EQ(Ids(), "11 12 13") << "a depth no tile has changes nothing";
    m_room.DeleteTilesDepth(4);
    EXPECT_EQ(m_room.m_tiles.m_count, 0);
    EXPECT_EQ(m_room.m_tiles.m_pItems, nullptr) << "removing the last tile frees the array";
}

} // namespace
