// Room records: the main record, the 8 background and 8 view slots, instances and
// tiles with their ids, and the layer records of a version-2 room.
#include "DataFileView.h"
#include "FullDescription.h"

namespace
{
// Builds the full description afresh for each test, then lets the test follow file offsets from a
// room record to its lists and entries. A list is a count followed by one offset per entry, so
// entry i is found through the word at list + 4 + 4 * i.
class RoomRecord : public testing::Test
{
protected:
    void SetUp() override { bytes = BuildOrFail(kFullDescription, &layout); }

    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes;
    // Bound while bytes is still empty; SetUp fills the vector afterwards and the tests read the
    // result through this view. It must stay declared after bytes, because members are initialised
    // in declaration order.
    CDataFileView file{bytes};
};

TEST_F(RoomRecord, RecordWithoutLayers)
{
    uint32_t r = file.Field(layout, "ROOM[0]");
    EXPECT_EQ(file.Text(file.U32(r)), "room_a");
    EXPECT_EQ(file.Text(file.U32(r + 4)), "A");
    // Each pair is a byte offset from r and the word expected there. The offsets 40 to 52 are left
    // out because they hold list positions, which the next tests follow.
    ExpectWords(file, r,
                {{8, 640}, {12, 480}, {16, 30}, {20, 0}, {24, 0xC0C0C0}, {28, 1}, {32, 2},
                 {36, 0x00000001},   // views enabled, display cleared, record version 0
                 {56, 0}, {60, 0}, {72, 0}, {76, 0}, {80, FloatBits(10.0f)}, {84, FloatBits(0.1f)},
                 {88, 0}},           // no layer list
                "room_a");
}

TEST_F(RoomRecord, EightBackgroundAndViewSlotsWithDefaults)
{
    uint32_t r = file.Field(layout, "ROOM[0]");
    uint32_t backgrounds = file.U32(r + 40), views = file.U32(r + 44);
    ASSERT_EQ(file.U32(backgrounds), 8u);
    ASSERT_EQ(file.U32(views), 8u);
    // The description gives one background, yet all eight slots are written. Word 8 tells them
    // apart: index 0 here, -1 in the unused slot 1.
    ExpectWords(file, file.U32(backgrounds + 4), {{0, 1}, {4, 0}, {8, 0}, {20, 1}, {24, 1}, {36, 0}}, "background 0");
    ExpectWords(file, file.U32(backgrounds + 8), {{0, 0}, {8, uint32_t(-1)}, {20, 1}, {24, 1}}, "background 1");
    // Only "visible" and "follow" are given for this view, so the sizes and the other words are
    // defaults. The followed object 0 is the last word, which is -1 in an unused view.
    ExpectWords(file, file.U32(views + 4),
                {{0, 1}, {4, 0}, {8, 0}, {12, 640}, {16, 480}, {20, 0}, {24, 0}, {28, 640}, {32, 480},
                 {36, 32}, {40, 32}, {44, uint32_t(-1)}, {48, uint32_t(-1)}, {52, 0}},
                "view 0");
    // View 7 is the last slot: 4 + 4 * 7 = 32.
    ExpectWords(file, file.U32(views + 32), {{0, 0}, {12, 640}, {52, uint32_t(-1)}}, "view 7");
}

TEST_F(RoomRecord, InstancesAndTilesGetIdsInFileOrder)
{
    uint32_t r = file.Field(layout, "ROOM[0]");
    uint32_t instances = file.U32(r + 48), tiles = file.U32(r + 52);
    ASSERT_EQ(file.U32(instances), 2u);
    // No id is given for this instance, so it takes the first automatic one, 100001.
    ExpectWords(file, file.U32(instances + 4),
                {{0, 1}, {4, 2}, {8, 0}, {12, 100001}, {16, uint32_t(-1)}, {20, FloatBits(1.0f)},
                 {24, FloatBits(1.0f)}, {28, 0xFFFFFFFF}, {32, 0}},
                "instance 0");
    ExpectWords(file, file.U32(instances + 8), {{8, 1}, {12, 100010}, {16, 1}, {28, 0x80FF0000}}, "instance 1");
    ASSERT_EQ(file.U32(tiles), 1u);
    ExpectWords(file, file.U32(tiles + 4),
                {{0, 0}, {4, 0}, {8, 0}, {12, 0}, {16, 0}, {20, 16}, {24, 16}, {28, 0}, {32, 1},
                 {36, FloatBits(1.0f)}, {40, FloatBits(1.0f)}, {44, 0xFFFFFFFF}},
                "tile 0");
    // The next room continues the id sequence; its empty tile list is still a list.
    uint32_t r1 = file.Field(layout, "ROOM[1]");
    // Follows three steps: the instance list, its first entry, then the id at offset 12. The value
    // is 100002 and not 100011, so the explicit 100010 in room_a did not move the automatic
    // sequence.
    EXPECT_EQ(file.U32(file.U32(file.U32(r1 + 48) + 4) + 12), 100002u);
    EXPECT_NE(file.U32(r1 + 52), 0u);
    EXPECT_EQ(file.U32(file.U32(r1 + 52)), 0u);
}

TEST_F(RoomRecord, LayersOfEveryKind)
{
    uint32_t r = file.Field(layout, "ROOM[1]");
    // The version sits in the upper 16 bits; the low bits are zero because room_b does not enable
    // views.
    EXPECT_EQ(file.U32(r + 36), 0x00020000u) << "record version 2";
    uint32_t list = file.U32(r + 88);
    ASSERT_EQ(file.U32(list), 4u);

    uint32_t inst = file.U32(list + 4);
    EXPECT_EQ(file.Text(file.U32(inst)), "Instances");
    // The first 36 bytes have the same form in every layer kind, and what follows depends on the
    // kind at offset 8. Here it is a count and then instance ids: the description's index 0 has
    // become the id 100002.
    ExpectWords(file, inst, {{4, 0}, {8, 2}, {12, 0}, {16, 0}, {28, 0}, {32, 1}, {36, 1}, {40, 100002}}, "instances");

    uint32_t back = file.U32(list + 8);
    ExpectWords(file, back,
                {{4, 1}, {8, 1}, {12, 100}, {36, 1}, {40, 0}, {44, 0}, {48, 1}, {52, 0}, {56, 0}, {60, 0xFFFFFFFF},
                 {64, 0}, {68, 0}, {72, 0}},
                "background");

    uint32_t assets = file.U32(list + 12);
    EXPECT_EQ(file.U32(assets + 8), 3u);
    // An asset layer holds two list offsets, tiles first and then sprites, where an instance layer
    // has its count and ids.
    uint32_t tiles = file.U32(assets + 36), sprites = file.U32(assets + 40);
    ASSERT_EQ(file.U32(tiles), 1u);
    ExpectWords(file, file.U32(tiles + 4), {{8, 0}, {20, 8}, {24, 8}, {36, FloatBits(1.0f)}, {44, 0xFFFFFFFF}}, "tile");
    ASSERT_EQ(file.U32(sprites), 1u);
    uint32_t sprite = file.U32(sprites + 4);
    EXPECT_EQ(file.Text(file.U32(sprite)), "s");
    ExpectWords(file, sprite, {{4, 0}, {8, 5}, {12, 6}, {16, FloatBits(1.0f)}, {24, 0xFFFFFFFF}, {40, 0}}, "sprite");

    uint32_t map = file.U32(list + 16);
    // Layer ids count up from 0 in list order, so the fourth layer has id 3. After the tile set,
    // width and height come the 2 x 1 cells, stored in the record itself.
    ExpectWords(file, map, {{4, 3}, {8, 4}, {36, 0}, {40, 2}, {44, 1}, {48, 1}, {52, 2}}, "tilemap");
}

// A missing list in an asset layer is offset 0, unlike a room's own tile list, which is written
// with a count of 0. The second layer shows that an explicit id is kept.
TEST_F(RoomRecord, AssetLayerWithoutListsStoresZeroOffsets)
{
    SDataBuilderLayout l;
    std::vector<uint8_t> b = BuildOrFail(R"({"header": {"projectName": "p"},
        "rooms": [{"name": "r", "layers": [{"name": "a", "kind": "assets"}, {"name": "e", "kind": "empty", "id": 7}]}]})",
                                         &l);
    CDataFileView f(b);
    uint32_t list = f.U32(f.Field(l, "ROOM[0]") + 88);
    ExpectWords(f, f.U32(list + 4), {{8, 3}, {36, 0}, {40, 0}}, "assets");
    ExpectWords(f, f.U32(list + 8), {{4, 7}, {8, 0}}, "empty");
}
} // namespace
