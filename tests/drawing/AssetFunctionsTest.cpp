// The asset lookups through the function table: the kind and index of every resource kind, a
// name held by two tables, project constants, and their registration at the family's end.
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

TEST_F(AssetLookup, RegisteredAfterTheRooms)
{
    Load(kGame);
    ExpectConsecutive({{"room_set_camera", 3, true}, {"asset_get_index", 1, true}, {"asset_get_type", 1, true}});
}

} // namespace
