// The room resource functions through the function table: registration in both formats, the
// template setters and their slots, copies, and the stored instance and tile records.
#include "ResourceFunctionsGame.h"

#include "gameloop/Instance.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

namespace {

using namespace resource_tests;

// room0 (slot 0) and room1; slot 2 is empty; background 0 exists.
std::string Game(bool newFormat)
{
    // The flag is spliced in as the JSON word true or false between two raw strings, so both
    // formats get the same rooms, background and object and differ in the header alone. A test
    // that needs other slots must keep the null in rooms: slot 2 is the missing room in the cases
    // below.
    return std::string(R"({"header": {"projectName": "Rooms", "newFormat": )") + (newFormat ? "true" : "false") +
           R"(},
    "backgrounds": [{"name": "bg_a", "image": {"width": 2, "height": 2, "rgba": "ff0000ffff0000ffff0000ffff0000ff"}}],
    "rooms": [{"name": "room0", "width": 300, "height": 200,
               "instances": [{"x": 1, "y": 2, "object": 0}]},
              {"name": "room1"}, null],
    "objects": [{"name": "obj_a"}]})";
}

using RoomResources = ResourceGame;

// The rows both formats share, before and after the view rows.
const std::vector<SRegisteredRow> kHead = {
    {"room_name", 1, false},
    {"room_exists", 1, false},
    {"room_get_name", 1, false},
    {"room_set_width", 2, true},
    {"room_set_height", 2, true},
    {"room_set_caption", 2, true},
    {"room_set_persistent", 2, true},
    {"room_set_code", 2, true},
    {"room_set_background_color", 3, true},
    {"room_set_background_colour", 3, true},
    {"room_set_background", 12, true},
};
// Split from the head because the view rows sit between the two lists. In the old format one row
// goes there, 11 + 1 + 9 = 21 in all. In the new format two rows go there and two camera rows
// follow the tail, 11 + 2 + 9 + 2 = 24.
const std::vector<SRegisteredRow> kTail = {
    {"room_set_view_enabled", 2, true},
    {"room_add", 0, true},
    {"room_duplicate", 1, true},
    {"room_assign", 2, true},
    {"room_instance_add", 4, true},
    {"room_instance_clear", 1, true},
    {"room_tile_add", 9, true},
    {"room_tile_add_ext", 12, true},
    {"room_tile_clear", 1, true},
};

// Appends the parts in the order given and drops nothing, because the result stands for a stretch
// of the function table where the position of a row matters.
std::vector<SRegisteredRow> Join(std::initializer_list<std::vector<SRegisteredRow>> parts)
{
    std::vector<SRegisteredRow> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(RoomResources, LegacyFormatSetsWholeViews)
{
    Load(Game(false));
    ExpectConsecutive(Join({kHead, {{"room_set_view", 16, true}}, kTail}));
    // A matching run of rows says nothing about the rest of the table, so the names of the other
    // format are looked up one by one.
    for (const char* name : {"room_set_viewport", "room_get_viewport", "room_get_camera", "room_set_camera"})
        EXPECT_FALSE(Registered(name)) << name;
    EXPECT_EQ(IndexOf("room_name"), IndexOf("object_event_add") + 1) << "rooms follow the objects";
    EXPECT_TRUE(SameFunction("room_name", "room_get_name"));
    EXPECT_TRUE(SameFunction("room_set_background_color", "room_set_background_colour"));
}

TEST_F(RoomResources, NewFormatSetsPortsAndCameras)
{
    Load(Game(true));
    ExpectConsecutive(Join({kHead, {{"room_set_viewport", 7, true}, {"room_get_viewport", 2, true}}, kTail,
                            {{"room_get_camera", 2, true}, {"room_set_camera", 3, true}}}));
    EXPECT_FALSE(Registered("room_set_view"));
}

// The run is started before the setters are called, so that Run_Room already exists as a copy of
// room 0 and can be compared with the template afterwards.
TEST_F(RoomResources, PropertiesChangeTheTemplateNotTheRunningRoom)
{
    Load(Game(false));
    Run_Start();
    ASSERT_NE(Run_Room, nullptr);
    Call("room_set_width", {Num(0), Num(512)});
    Call("room_set_height", {Num(0), Num(64)});
    Call("room_set_caption", {Num(0), Str("Hello")});
    Call("room_set_code", {Num(0), Str("x = 1")});
    Call("room_set_persistent", {Num(0), Num(1)});
    // The last argument is the show flag: 0 turns m_showColour off while the colour itself is
    // still stored.
    Call("room_set_background_colour", {Num(0), Num(0x123456), Num(0)});
    Call("room_set_view_enabled", {Num(0), Num(1)});
    const CRoom* room = Room_Data(0);
    EXPECT_EQ(room->m_width, 512);
    EXPECT_EQ(room->m_height, 64);
    EXPECT_STREQ(room->m_caption, "Hello");
    EXPECT_STREQ(room->m_creationCodeText, "x = 1");
    EXPECT_TRUE(room->m_persistent);
    EXPECT_EQ(room->m_colour, 0x123456u);
    EXPECT_FALSE(room->m_showColour);
    EXPECT_TRUE(room->m_enableViews);
    // 300 is the width from the data file. The template already says 512 here, so the two are
    // separate objects and an edit reaches only the template.
    EXPECT_EQ(Run_Room->m_width, 300) << "the running copy keeps its width";
    // Slot 2 holds no room. Nothing is expected afterwards; the call just has to return.
    Call("room_set_width", {Num(2), Num(10)}); // missing: nothing
}

TEST_F(RoomResources, BackgroundAndViewSlots)
{
    Load(Game(false));
    CRoom* room = Room_Data(0);
    // Both fields get values that differ from what the call could leave by chance: the scale must
    // change from 4 to 1, and the colour must still be 0x00FF00.
    room->m_backgrounds[3]->m_xscale = 4.0f;
    room->m_backgrounds[3]->m_colour = 0x00FF00;
    // After room and slot the arguments are visible, foreground, background index, x, y, the two
    // tiling flags, the two speeds and alpha. The flags differ within the tiling pair, so swapped
    // arguments would show. 1.5, -2 and 0.25 are exact in a float, which lets the checks compare
    // with plain equality.
    Call("room_set_background", {Num(0), Num(3), Num(1), Num(1), Num(0), Num(5), Num(6), Num(0), Num(1), Num(1.5),
                                 Num(-2), Num(0.25)});
    const CBackWZ* b = room->m_backgrounds[3];
    EXPECT_TRUE(b->m_visible);
    EXPECT_TRUE(b->m_foreground);
    EXPECT_EQ(b->m_index, 0);
    EXPECT_EQ(b->m_x, 5.0f);
    EXPECT_EQ(b->m_y, 6.0f);
    EXPECT_FALSE(b->m_htiled);
    EXPECT_TRUE(b->m_vtiled);
    EXPECT_EQ(b->m_hspeed, 1.5f);
    EXPECT_EQ(b->m_vspeed, -2.0f);
    EXPECT_EQ(b->m_alpha, 0.25f);
    EXPECT_EQ(b->m_xscale, 1.0f) << "the scales go back to 1";
    EXPECT_EQ(b->m_colour, 0x00FF00u) << "the blend colour stays";
    // Slots on either side of the range, 8 above and -1 below. No check follows; the calls only
    // have to come back.
    for (double slot : {8.0, -1.0})
        Call("room_set_background", {Num(0), Num(slot), Num(1), Num(1), Num(0), Num(5), Num(6), Num(0), Num(1),
                                     Num(0), Num(0), Num(1)});

    // Angle and camera have no argument in room_set_view, so they are set by hand first; a call
    // that rebuilt the whole view would lose 30 and 7.
    CViewWZ* v = room->m_views[2];
    v->m_angle = 30.0f;
    v->m_cameraId = 7;
    // After room and view come visible, the view rectangle 10, 20, 300, 200, the port rectangle 1,
    // 2, 600, 400, the borders 16 and 8, the speeds 3 and -1, and the object to follow. The last
    // value of each rectangle is its height, hence m_hview 200 and m_hport 400.
    Call("room_set_view", {Num(0), Num(2), Num(1), Num(10), Num(20), Num(300), Num(200), Num(1), Num(2), Num(600),
                           Num(400), Num(16), Num(8), Num(3), Num(-1), Num(0)});
    EXPECT_TRUE(v->m_visible);
    EXPECT_EQ(v->m_xview, 10.0f);
    EXPECT_EQ(v->m_hview, 200.0f);
    EXPECT_EQ(v->m_xport, 1);
    EXPECT_EQ(v->m_hport, 400);
    EXPECT_EQ(v->m_hborder, 16);
    EXPECT_EQ(v->m_vborder, 8);
    EXPECT_EQ(v->m_hspeed, 3);
    EXPECT_EQ(v->m_vspeed, -1);
    EXPECT_EQ(v->m_objectIndex, 0);
    EXPECT_EQ(v->m_angle, 30.0f) << "angle and camera stay";
    EXPECT_EQ(v->m_cameraId, 7);
}

TEST_F(RoomResources, ViewportsAndCamerasOfTheNewFormat)
{
    Load(Game(true));
    Call("room_set_viewport", {Num(1), Num(4), Num(1), Num(10), Num(20), Num(320), Num(240)});
    KZRValue port = Call("room_get_viewport", {Num(1), Num(4)});
    ASSERT_EQ(port.kind & KIND_MASK, (uint32_t)KIND_ARRAY);
    // The answer is one row of visible, x, y, width and height, the same order in which the setter
    // takes them after room and view.
    ASSERT_EQ(port.pRefArray->m_pRows[0].length, 5);
    const double expected[5] = {1, 10, 20, 320, 240};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(port.pRefArray->m_pRows[0].items[i].val, expected[i]) << i;
    // Room 2 is missing and view 8 is out of range. Both still answer a row of five zeros, so
    // compiled code can index the result without testing it first.
    for (const std::vector<KZRValue>& args : {std::vector<KZRValue>{Num(2), Num(0)}, {Num(1), Num(8)}}) {
        KZRValue zeros = Call("room_get_viewport", args);
        ASSERT_EQ(zeros.kind & KIND_MASK, (uint32_t)KIND_ARRAY);
        ASSERT_EQ(zeros.pRefArray->m_pRows[0].length, 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(zeros.pRefArray->m_pRows[0].items[i].val, 0) << i;
    }
    // The id is stored as given: no camera 12 is made in this test. A bad view or room reads back
    // as -1, unlike the zeros of the viewport getter.
    Call("room_set_camera", {Num(1), Num(4), Num(12)});
    EXPECT_EQ(Number("room_get_camera", {Num(1), Num(4)}), 12);
    EXPECT_EQ(Number("room_get_camera", {Num(1), Num(9)}), -1);
    EXPECT_EQ(Number("room_get_camera", {Num(2), Num(0)}), -1);
}

TEST_F(RoomResources, AddDuplicateAssign)
{
    Load(Game(false));
    EXPECT_EQ(Number("room_exists", {Num(1)}), 1);
    EXPECT_EQ(Number("room_exists", {Num(2)}), 0);
    EXPECT_EQ(TextResult(Call("room_get_name", {Num(2)})), "<undefined>");
    // The table has three slots, the last one empty. The new room is appended as slot 3 instead of
    // filling slot 2, and its name is made from that number.
    EXPECT_EQ(Number("room_add"), 3);
    EXPECT_EQ(TextResult(Call("room_name", {Num(3)})), "__newroom3");
    // A failed copy uses up no slot: after this -1 the next successful copy gets slot 4, directly
    // after the added room 3.
    EXPECT_EQ(Number("room_duplicate", {Num(2)}), -1);
    const double copy = Number("room_duplicate", {Num(0)});
    EXPECT_EQ(copy, 4);
    EXPECT_EQ(Room_Data(4)->m_width, 300);
    // The first argument is the target and the second the source, so room 1 takes over the width
    // 300 of room 0.
    Call("room_assign", {Num(1), Num(0)});
    EXPECT_EQ(Room_Data(1)->m_width, 300);
    ShownErrors errors;
    // Here the source is the empty slot. Unlike room_duplicate, which is only checked for its -1,
    // this must show exactly one error.
    Call("room_assign", {Num(1), Num(2)});
    EXPECT_NE(errors.Text().find("Error assigning a room."), std::string::npos);
    EXPECT_EQ(errors.Count(), 1);
}

TEST_F(RoomResources, StoredInstances)
{
    Load(Game(false));
    // The x of 3.7 is stored as 3, so the fraction is cut off and not rounded to 4. The returned
    // id is kept, as the instance is looked up by it once the room runs.
    const double first = Number("room_instance_add", {Num(1), Num(3.7), Num(4), Num(0)});
    EXPECT_EQ(Number("room_instance_add", {Num(1), Num(5), Num(6), Num(0)}), first + 1) << "consecutive ids";
    EXPECT_EQ(Number("room_instance_add", {Num(2), Num(5), Num(6), Num(0)}), -1);
    const CRoom* room = Room_Data(1);
    ASSERT_EQ(room->m_storageInstances.m_count, 2);
    EXPECT_EQ(room->m_storageInstances.m_pItems[0].x, 3);
    // Clearing leaves the stored records in place: entering the room creates both instances.
    Call("room_instance_clear", {Num(1)});
    EXPECT_EQ(room->m_storageInstances.m_count, 2);
    Run_Start();
    g_bRoomSpeedSync = false;
    // The new room is looked for only after a pass of the main loop. The run began in room 0, so
    // the stored records of room 1 become instances on this entry.
    Call("room_goto", {Num(1)});
    MainLoop_Process();
    ASSERT_EQ(Current_Room, 1);
    // The id handed out while editing the template is also the id of the running instance, so code
    // may keep the result of room_instance_add.
    const CInstance* added = Instance_Find((int)first);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->i_x, 3.0f);
    EXPECT_EQ(added->i_y, 4.0f);
    EXPECT_NE(Instance_Find((int)first + 1), nullptr);
}

TEST_F(RoomResources, StoredTilesAndTheirAlpha)
{
    Load(Game(false));
    const CRoom* room = Room_Data(1);
    // The last argument is the depth, 5. This form takes no scale or alpha, and the tile is stored
    // as opaque white.
    const double id = Number("room_tile_add", {Num(1), Num(0), Num(0), Num(0), Num(2), Num(2), Num(10), Num(20),
                                               Num(5)});
    EXPECT_GT(id, 0);
    ASSERT_EQ(room->m_storageTiles.m_count, 1);
    EXPECT_EQ(room->m_storageTiles.m_pItems[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(room->m_storageTiles.m_pItems[0].depth, 5);

    struct SCase {
        double alpha;
        uint32_t colour;
    };
    // Alpha becomes the top byte above a white 0xFFFFFF. It is held to 0..1 first, so 2 gives FF
    // and -1 gives 00; 0.5 * 255 = 127.5 is cut to 127, which is 7F. NaN counts as 0.
    const SCase cases[] = {{2, 0xFFFFFFFFu}, {-1, 0x00FFFFFFu}, {0.5, 0x7FFFFFFFu}, {NAN, 0x00FFFFFFu}};
    for (const SCase& c : cases) {
        const double tile = Number("room_tile_add_ext", {Num(1), Num(0), Num(0), Num(0), Num(2), Num(2), Num(10),
                                                         Num(20), Num(5), Num(2), Num(3), Num(c.alpha)});
        EXPECT_GT(tile, 0);
        // A new tile goes to the end of the list, so the record is read at count - 1 after each
        // call.
        const SRoomStoredTile& t = room->m_storageTiles.m_pItems[room->m_storageTiles.m_count - 1];
        EXPECT_EQ(t.colour, c.colour) << "alpha " << c.alpha;
        EXPECT_EQ(t.scaleX, 2.0f);
        EXPECT_EQ(t.scaleY, 3.0f);
    }
    {
        ShownErrors errors;
        // A missing background is reported even when the room is missing too.
        EXPECT_EQ(Number("room_tile_add", {Num(2), Num(9), Num(0), Num(0), Num(2), Num(2), Num(0), Num(0), Num(0)}),
                  -1);
        EXPECT_NE(errors.Text().find("Background does not exist."), std::string::npos);
        EXPECT_EQ(errors.Count(), 1);
        // Background 0 exists, so only the room is wrong now. The count stays at the 1 left by the
        // call before, as both calls share one capture.
        EXPECT_EQ(Number("room_tile_add", {Num(2), Num(0), Num(0), Num(0), Num(2), Num(2), Num(0), Num(0), Num(0)}),
                  -1);
        EXPECT_EQ(errors.Count(), 1) << "a missing room alone is silent";
    }
    // Five tiles are stored by now, one plain and four from the alpha cases. Clearing tiles really
    // empties the list, in contrast to room_instance_clear.
    Call("room_tile_clear", {Num(1)});
    EXPECT_EQ(room->m_storageTiles.m_count, 0);
}

} // namespace
