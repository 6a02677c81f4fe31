// The game family's registration: first of the families the header registers (after the camera
// and view functions of start-up), its names at fixed call indices with their argument counts
// and flags, and instance_create missing in the new format.
#include "GameplayGame.h"

#include "core/Functions.h"

namespace {

using GameRegistration = GameplayGame;

const char* const kLegacy = R"({"header": {"projectName": "Registration", "newFormat": false},
    "objects": [{"name": "obj_a"}], "rooms": [{"name": "room0"}]})";
const char* const kNewFormat = R"({"header": {"projectName": "Registration"},
    "objects": [{"name": "obj_a"}], "rooms": [{"name": "room0"}]})";

// The camera and view functions, registered at start-up, take the first indices.
constexpr int kStartUpFunctions = 47;

struct SRow {
    const char* name;
    int index;
    int arguments;
    int flag;
};

void ExpectRows(const std::vector<SRow>& rows)
{
    for (const SRow& row : rows) {
        int index = -1;
        EXPECT_TRUE(Code_Function_Find(row.name, &index)) << row.name;
        EXPECT_EQ(index, kStartUpFunctions + row.index) << row.name;
        const char* name = nullptr;
        TRoutine function = nullptr;
        int arguments = -100, flag = -1;
        Code_Function_GET_the_function(index, &name, &function, &arguments, &flag);
        EXPECT_EQ(arguments, row.arguments) << row.name;
        EXPECT_EQ(flag, row.flag) << row.name;
    }
}

TEST_F(GameRegistration, LegacyFormatGivesTheNinetyFourNamesTheFirstIndices)
{
    Load(kLegacy);
    ExpectRows({
        {"move_random", 0, 2, 0},
        {"distance_to_object", 19, 1, 0},
        {"path_start", 20, 4, 0},
        {"mp_linear_path", 27, 5, 1},
        {"mp_grid_to_ds_grid", 42, 2, 1},
        {"collision_point", 43, 5, 0},
        {"instance_create", 55, 3, 0},
        {"instance_destroy", 60, -1, 0},
        {"instance_activate_region", 72, 5, 0},
        {"room_goto", 73, 1, 0},
        {"transition_define", 85, 2, 1},
        {"sleep", 87, 1, 0},
        {"rectangle_in_circle", 93, 7, 1},
    });
    const char* name = nullptr;
    TRoutine bounce = nullptr, bounceSolid = nullptr;
    int arguments, flag;
    Code_Function_GET_the_function(IndexOf("move_bounce"), &name, &bounce, &arguments, &flag);
    Code_Function_GET_the_function(IndexOf("move_bounce_solid"), &name, &bounceSolid, &arguments, &flag);
    EXPECT_EQ(bounce, bounceSolid) << "two names for one function";
}

TEST_F(GameRegistration, NewFormatHasNoInstanceCreate)
{
    Load(kNewFormat);
    int index = -1;
    EXPECT_FALSE(Code_Function_Find("instance_create", &index));
    ExpectRows({
        {"instance_place", 54, 3, 0},
        {"instance_create_depth", 55, 4, 0},
        {"room_goto", 72, 1, 0},
        {"rectangle_in_circle", 92, 7, 1},
    });
}

} // namespace
