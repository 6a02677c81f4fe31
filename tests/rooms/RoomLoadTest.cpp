// Room templates from data files made by the builder: the record's fields, the stored
// instances and tiles and the running copy made from them, the flags word, and malformed
// records, which fail the load with a message naming the chunk, the room and the field.
#include "gameloop/GameLoader.h"

#include "gameloop/Instance.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Room.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

namespace {

// Covers the path of a room record from a built game image to a template and on to a running room.
// The JSON is built into image bytes, which the fixture loads; the first test reads the template
// back through Room_Data, and the second assigns it to a CRoom to get live instances and tiles.
// The other two tests overwrite single words of the image, found by field name through the layout
// the builder fills, and check how the loader reads or refuses them. The loaded game is global
// state, so each test has to unload it before another load.
const char* const kGame = R"({"header": {"projectName": "Rooms"},
    "objects": [{"name": "obj_a"}, {"name": "obj_b", "depth": -3}],
    "rooms": [{"name": "room_a", "caption": "A", "width": 320, "height": 200, "speed": 45, "persistent": true,
               "colour": "0x112233", "showColour": false, "enableViews": true, "clearViewBackground": true,
               "clearDisplayBuffer": false, "physics": {"world": true, "gravityX": 9.8, "gravityY": -2.5},
               "backgrounds": [{"visible": true, "x": 5, "y": 6, "hspeed": 2, "vspeed": -1, "htiled": false}],
               "views": [{}, {"visible": true, "x": 10, "y": 20, "width": 160, "height": 100, "portX": 1,
                              "portWidth": 320, "borderH": 8, "speedV": 4, "follow": 1}],
               "instances": [{"x": 3, "y": 4, "object": 0, "creationCode": 1, "scaleX": 2.0},
                             {"x": 7, "y": 8, "object": 1, "colour": "0x80FF0000", "angle": 90.0}],
               "tiles": [{"x": 1, "y": 2, "background": 0, "width": 16, "height": 8, "left": 4, "depth": 10,
                          "colour": "0x40FFFFFF"}]},
              {"name": "room_b"}]})";

class RoomLoad : public testing::Test {
protected:
    void TearDown() override
    {
        if (m_loaded)
            UnloadGame();
    }
    // Loads an image; the load's output goes to m_out.
    bool Load(const std::vector<uint8_t>& bytes)
    {
        // Set before the load runs, so TearDown also unloads after a load that failed partway.
        m_loaded = true;
        return LoadGameQuietly(bytes, m_out);
    }

    bool m_loaded = false;
    std::string m_out;
};

TEST_F(RoomLoad, ATemplateKeepsItsRecordsFieldsAndStoredRecords)
{
    ASSERT_TRUE(Load(BuildGame(kGame))) << m_out;
    ASSERT_EQ(Room_Number(), 2);
    CRoom* r = Room_Data(0);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->m_name, "room_a");
    EXPECT_STREQ(Room_Name(0), "room_a");
    EXPECT_STREQ(r->m_caption, "A");
    EXPECT_EQ(r->m_width, 320);
    EXPECT_EQ(r->m_height, 200);
    EXPECT_EQ(r->m_speed, 45);
    EXPECT_TRUE(r->m_persistent);
    EXPECT_EQ(r->m_colour, 0x112233u);
    EXPECT_FALSE(r->m_showColour);
    EXPECT_TRUE(r->m_enableViews);
    EXPECT_TRUE(r->m_clearViewBackground);
    EXPECT_FALSE(r->m_clearDisplayBuffer);
    EXPECT_TRUE(r->m_physicsWorld);
    EXPECT_EQ(r->m_physicsGravityX, 9) << "gravity is truncated";
    // Truncation goes toward zero: -2.5 becomes -2, where rounding down would give -3.
    EXPECT_EQ(r->m_physicsGravityY, -2);
    ASSERT_NE(r->m_pPhysicsWorld, nullptr);
    // The JSON gives no pixel scale, so this is the value a room gets without one.
    EXPECT_FLOAT_EQ(r->m_pPhysicsWorld->m_pixelToMetre, 0.1f);

    const CBackWZ* b = r->m_backgrounds[0];
    EXPECT_TRUE(b->m_visible);
    EXPECT_FALSE(b->m_htiled);
    EXPECT_FLOAT_EQ(b->m_x, 5.0f);
    EXPECT_FLOAT_EQ(b->m_vspeed, -1.0f);
    // The background entry names no colour, so the slot comes back white.
    EXPECT_EQ(b->m_colour, 0xFFFFFFu);
    // Slot 1 is the second entry of the list. The empty first entry keeps its place as slot 0 and
    // stays invisible, which is checked below.
    const CViewWZ* v = r->m_views[1];
    EXPECT_TRUE(v->m_visible);
    EXPECT_FLOAT_EQ(v->m_xview, 10.0f);
    EXPECT_FLOAT_EQ(v->m_hview, 100.0f);
    EXPECT_EQ(v->m_xport, 1);
    EXPECT_EQ(v->m_wport, 320);
    EXPECT_EQ(v->m_hborder, 8);
    EXPECT_EQ(v->m_vspeed, 4);
    EXPECT_EQ(v->m_objectIndex, 1);
    EXPECT_FALSE(r->m_views[0]->m_visible);

    EXPECT_EQ(r->m_Active.m_Count, 0) << "a template holds no live instance";
    ASSERT_EQ(r->m_storageInstances.m_count, 2);
    // Stored instances carry their ids already in the template, although nothing live exists yet;
    // the running copy reuses them.
    EXPECT_EQ(r->m_storageInstances.m_pItems[1].id, 100002);
    ASSERT_EQ(r->m_storageTiles.m_count, 1);
    EXPECT_EQ(r->m_storageTiles.m_pItems[0].depth, 10);
}

TEST_F(RoomLoad, TheRunningCopyMakesLiveInstancesAndTilesFromTheRecords)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildGame(kGame, &layout);
    // A record with a negative object index is skipped.
    std::vector<uint8_t> skipped = bytes;
    // Read as a signed number this word is -1, so the first record names no object.
    SetImageWord(skipped, FieldAt(layout, "ROOM[0].instances[0].object"), 0xFFFFFFFF);
    ASSERT_TRUE(Load(skipped)) << m_out;
    CRoom running;
    // Assigning the template is what creates the instances; with the first record skipped, only
    // the second one, id 100002, is made.
    running.Assign(Room_Data(0), true);
    ASSERT_EQ(running.m_newInstanceCount, 1);
    EXPECT_EQ(running.m_newInstanceIds[0], 100002);
    ASSERT_EQ(running.m_Active.m_Count, 1);
    CInstance* inst = running.m_Active.m_pFirst;
    EXPECT_EQ(Instance_Find(100002), inst);
    EXPECT_FLOAT_EQ(inst->i_x, 7.0f);
    // The instance record has no depth of its own; -3 comes from obj_b, the object it names.
    EXPECT_FLOAT_EQ(inst->i_depth, -3.0f);
    // The record's colour word is split: in 0x80FF0000 the low 24 bits give the blend 0xFF0000 and
    // the top byte, 0x80 = 128, gives the alpha 128/255.
    EXPECT_EQ(inst->i_imageblend, 0xFF0000u);
    EXPECT_FLOAT_EQ(inst->i_imagealpha, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(inst->i_imageangle, 90.0f);
    // Creating the instance also enters it in its object's own list, here that of object 1.
    EXPECT_EQ(Object_Data(1)->m_Instances.m_count, 1);
    ASSERT_EQ(running.m_tiles.m_count, 1);
    const RTile& t = running.m_tiles.m_pItems[0];
    EXPECT_FLOAT_EQ(t.x, 1.0f);
    EXPECT_EQ(t.xo, 4);
    EXPECT_EQ(t.w, 16);
    EXPECT_FLOAT_EQ(t.depth, 10.0f);
    EXPECT_EQ(t.blend, 0xFFFFFFu);
    // Tiles split their colour the same way: the top byte of 0x40FFFFFF is 64, so alpha is 64/255,
    // about 0.251.
    EXPECT_NEAR(t.alpha, 64.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(running.m_persistent);
    EXPECT_STREQ(running.m_caption, "A");
    // Clearing the room must also take its instances out of the global id lookup, or the id would
    // still find one.
    running.Clear();
    EXPECT_EQ(Instance_Find(100002), nullptr);
}

TEST_F(RoomLoad, TheFlagsWordGivesTheViewFlagsAndTheRecordVersion)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildGame(R"({"header": {"projectName": "Rooms"},
        "rooms": [{"name": "r", "layers": []}]})",
                                           &layout);
    // The field ROOM[0] holds the offset of the room's record, so the word is read first and 36 is
    // added to reach the flags inside that record.
    const uint32_t flags = ImageWord(bytes, FieldAt(layout, "ROOM[0]")) + 36;
    // Bit 0 turns views on. The display is cleared while bits 1 and 2 are both unset; 0x6 sets
    // both, which turns background clearing on and display clearing off. The upper half decides
    // whether a layer list is read: 0x0002 gives one, 0x0001 and 0 do not, although the image was
    // built with layers.
    const struct {
        uint32_t flags;
        bool views, clearBackground, clearDisplay, layers;
    } cases[] = {{0x00010001, true, false, true, false}, {0x00020000, false, false, true, true},
                 {0x00000006, false, true, false, false}};
    for (const auto& c : cases) {
        // Each case patches a fresh copy, so no flags carry over from the case before.
        std::vector<uint8_t> image = bytes;
        SetImageWord(image, flags, c.flags);
        ASSERT_TRUE(Load(image)) << m_out;
        CRoom* r = Room_Data(0);
        EXPECT_EQ(r->m_enableViews, c.views) << std::hex << c.flags;
        EXPECT_EQ(r->m_clearViewBackground, c.clearBackground) << std::hex << c.flags;
        EXPECT_EQ(r->m_clearDisplayBuffer, c.clearDisplay) << std::hex << c.flags;
        EXPECT_EQ(r->m_pLayerList != nullptr, c.layers) << std::hex << c.flags;
        UnloadGame();
        // The game was just unloaded here, so TearDown must not do it again; the next Load sets
        // the flag anew.
        m_loaded = false;
    }
}

TEST_F(RoomLoad, AMalformedRecordFailsTheLoadNamingTheField)
{
    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes = BuildGame(kGame, &layout);
    // Each entry breaks one word: a count too large, an offset outside the image, or 9 records
    // where 8 is the limit. The count 0x40000000 appears in its message in decimal, 1073741824.
    const struct {
        const char* field;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"ROOM.count", 0x40000000, "ERROR: ROOM chunk: bad room count 1073741824\n"},
        {"ROOM[1]", 0xFFFFFF00, "ERROR: ROOM chunk: room 1: bad record offset\n"},
        {"ROOM[0].name", 0xFFFFFFF0, "ERROR: ROOM chunk: room 0: bad name offset\n"},
        {"ROOM[0].backgrounds", 0xFFFFFF00, "ERROR: ROOM chunk: room 0: bad background list\n"},
        {"ROOM[0].backgrounds.count", 9,
         "ERROR: ROOM chunk: room 0: bad background list: more than 8 background records\n"},
        {"ROOM[0].views.count", 9, "ERROR: ROOM chunk: room 0: bad view list: more than 8 view records\n"},
        {"ROOM[0].views[7]", 0xFFFFFF00, "ERROR: ROOM chunk: room 0: bad view record offset\n"},
        {"ROOM[0].instances.count", 0x7FFFFFFF, "ERROR: ROOM chunk: room 0: bad instance list\n"},
        {"ROOM[0].instances[1]", 0xFFFFFFF0, "ERROR: ROOM chunk: room 0: bad instance record offset\n"},
        {"ROOM[0].tiles[0]", 0x7FFFFFF0, "ERROR: ROOM chunk: room 0: bad tile record offset\n"},
    };
    for (const auto& c : cases) {
        ExpectPatchedLoadFails(bytes, layout, c.field, c.value, c.message);
        // No room may remain after a failure, even when the bad word belongs to room 1 and room 0
        // before it was sound.
        EXPECT_EQ(Room_Number(), 0) << c.field;
        // These loads bypass the fixture's Load, so m_loaded stays false and TearDown would not
        // unload them.
        UnloadGame();
    }
}

} // namespace
