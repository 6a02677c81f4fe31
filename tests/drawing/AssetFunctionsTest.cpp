// The asset lookups through the function table: the kind and index of every resource kind, a
// name held by two tables, names kept current as tables change, project constants, and their
// registration at the family's end.
#include "ResourceFunctionsGame.h"

#include "core/Constants.h"

namespace {

using namespace resource_tests;

const std::string kPixel = R"({"width": 1, "height": 1, "rgba": "ffffffff"})";

// "thing" is sprite 1 and object 2; "LIVES" and "GREETING" are constants.
const std::string kGame = R"({"header": {"projectName": "Assets"},
    "options": {"constants": [{"name": "LIVES", "value": "3"}, {"name": "GREETING", "value": "\"hi\""}]},
    "sprites": [{"name": "spr_a", "frames": [)" + kPixel + R"(]}, {"name": "thing", "frames": [)" + kPixel + R"(]}],
    "backgrounds": [{"name": "bg_a"}],
    "paths": [{"name": "pth_a", "points": [[0, 0], [1, 1]]}],
    "scripts": [{"name": "scr_a", "code": 0}],
    "fonts": [{"name": "fnt_a", "glyphs": [{"code": 65, "shift": 4}]}],
    "timelines": [{"name": "tl_a", "moments": []}],
    "objects": [{"name": "obj_a"}, {"name": "obj_b"}, {"name": "thing"}],
    "rooms": [{"name": "room0"}, {"name": "rm_b"}]})";

using AssetLookup = ResourceGame;

TEST_F(AssetLookup, KindAndIndexOfEveryResourceKind)
{
    Load(kGame);
    struct SCase {
        const char* name;
        double kind;
        double index;
    };
    const SCase cases[] = {
        {"obj_b", 0, 1},  {"spr_a", 1, 0}, {"rm_b", 3, 1},  {"bg_a", 4, 0},  {"pth_a", 5, 0},
        {"scr_a", 6, 0},  {"fnt_a", 7, 0}, {"tl_a", 8, 0},  {"nothing", -1, -1},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Number("asset_get_type", {Str(c.name)}), c.kind) << c.name;
        EXPECT_EQ(Number("asset_get_index", {Str(c.name)}), c.index) << c.name;
    }
}

TEST_F(AssetLookup, ANameOfAnObjectAndASpriteHasTheObjectsKindAndTheSpritesIndex)
{
    Load(kGame);
    EXPECT_EQ(Number("asset_get_type", {Str("thing")}), 0);
    EXPECT_EQ(Number("asset_get_index", {Str("thing")}), 1);
}

TEST_F(AssetLookup, AConstantGivesItsNewestValue)
{
    Load(kGame);
    EXPECT_EQ(Number("asset_get_index", {Str("LIVES")}), 3);
    ASSERT_TRUE(Code_Constant_Add("LIVES", "5"));
    EXPECT_EQ(Number("asset_get_index", {Str("LIVES")}), 5);
    EXPECT_EQ(TextResult(Call("asset_get_index", {Str("GREETING")})), "hi");
    EXPECT_EQ(Number("asset_get_type", {Str("LIVES")}), -1) << "a constant is no asset";
}

TEST_F(AssetLookup, NamesFollowTheTablesAddsCopiesAndDeletes)
{
    // Objects 3 and 4 share a name: the first one is found while it exists.
    Load(R"({"header": {"projectName": "Names"},
        "backgrounds": [{"name": "bg_a"}, {"name": "bg_b"}],
        "paths": [{"name": "pth_a", "points": [[0, 0], [1, 1]]}],
        "timelines": [{"name": "tl_a", "moments": []}],
        "objects": [{"name": "obj_a"}, {"name": "obj_b"}, {"name": "obj_c"}, {"name": "twin"}, {"name": "twin"}],
        "rooms": [{"name": "room0"}, {"name": "rm_b"}]})");
    EXPECT_EQ(Number("asset_get_index", {Str("twin")}), 3);
    const struct {
        const char* call;
        std::vector<KZRValue> args;
        const char* name;
        double index;
    } cases[] = {
        {"object_add", {}, "__newobject5", 5},
        {"object_delete", {Num(3)}, "twin", 4},
        {"object_delete", {Num(4)}, "twin", -1},
        {"room_add", {}, "__newroom2", 2},
        {"room_duplicate", {Num(1)}, "__newroom3", 3},
        {"room_assign", {Num(0), Num(1)}, "room0", 0},
        {"background_duplicate", {Num(0)}, "__newbackground2", 2},
        {"background_delete", {Num(0)}, "bg_a", -1},
        {"background_assign", {Num(0), Num(1)}, "__newbackground0", 0},
        {"path_add", {}, "__newpath1", 1},
        {"path_duplicate", {Num(0)}, "__newpath2", 2},
        {"path_delete", {Num(0)}, "pth_a", -1},
        {"path_assign", {Num(0), Num(1)}, "__newpath0", 0},
        {"timeline_add", {}, "__newtimeline1", 1},
        {"timeline_delete", {Num(0)}, "tl_a", -1},
    };
    for (const auto& c : cases) {
        Call(c.call, c.args);
        EXPECT_EQ(Number("asset_get_index", {Str(c.name)}), c.index) << c.call << " " << c.name;
    }
    // A game loaded again starts with its own names only.
    TearDown();
    Load(kGame);
    EXPECT_EQ(Number("asset_get_index", {Str("__newroom2")}), -1);
    EXPECT_EQ(Number("asset_get_index", {Str("rm_b")}), 1);
}

TEST_F(AssetLookup, RegisteredAfterTheRooms)
{
    Load(kGame);
    ExpectConsecutive({{"room_set_camera", 3, true}, {"asset_get_index", 1, true}, {"asset_get_type", 1, true}});
}

// The whole family runs from sprite_exists to asset_get_type: 197 names in the old format, 201 in
// the new one, whose sprite speed and camera names replace the depth and view setters.
TEST_F(AssetLookup, TheFamilyHoldsItsNamesForEachFormat)
{
    for (const bool newFormat : {false, true}) {
        SCOPED_TRACE(newFormat ? "new format" : "old format");
        Load(std::string(R"({"header": {"projectName": "Family", "newFormat": )") + (newFormat ? "true" : "false") +
             R"(}, "rooms": [{"name": "room0"}]})");
        int first = -1, last = -1, index = -1;
        ASSERT_TRUE(Code_Function_Find("sprite_exists", &first));
        ASSERT_TRUE(Code_Function_Find("asset_get_type", &last));
        EXPECT_EQ(last - first + 1, newFormat ? 201 : 197);
        EXPECT_EQ(Code_Function_Find("room_set_view", &index), !newFormat);
        EXPECT_EQ(Code_Function_Find("sprite_get_speed", &index), newFormat);
        TearDown();
        m_loaded = false;
    }
}

} // namespace
