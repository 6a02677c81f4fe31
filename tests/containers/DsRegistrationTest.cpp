// The ds and JSON families in the function table: order, counts, argument counts and the debug
// switch of the grid cell functions.
#include "DsCall.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "containers/functions/DsGridFunctions.h"

#include <string>

namespace {

using DsRegistration = DsFamily;

// The count -1 is a real entry in the table, so a missing name needs another result. -100 cannot
// match an expected count and makes a misspelt name fail.
int ArgumentCount(const char* name)
{
    int index = IndexOf(name);
    return index >= 0 ? the_functions[index].argumentCount : -100;
}

} // namespace

TEST_F(DsRegistration, FamiliesAreRegisteredInOrderWithTheirCounts)
{
    ASSERT_EQ(the_numb, 130 + 2);
    // The first name of each family and the size of the family.
    const struct {
        const char* first;
        int count;
    } families[] = {
        {"ds_set_precision", 2}, {"ds_stack_create", 11}, {"ds_queue_create", 12}, {"ds_list_create", 21},
        {"ds_map_create", 24}, {"ds_map_secure_save", 4}, {"ds_priority_create", 16}, {"ds_grid_create", 40},
        {"json_encode", 2},
    };
    int index = 0;
    for (const auto& family : families) {
        // index is the sum of the sizes so far, so a family that gains or loses a function shifts
        // all later ones: stacks start at 2, queues at 13 and lists at 25.
        EXPECT_EQ(IndexOf(family.first), index) << family.first;
        index += family.count;
    }
    EXPECT_EQ(index, the_numb);
    // The loop above looks at the first name of each family. These three pin positions inside the
    // families: 129 is the last grid function, and 84 and 100 are the eleventh of theirs.
    EXPECT_EQ(std::string(the_functions[129].name), "ds_grid_read");
    EXPECT_EQ(std::string(the_functions[84].name), "ds_priority_delete_min");
    EXPECT_EQ(std::string(the_functions[100].name), "ds_grid_add");
    for (int i = 0; i < 130; ++i)
        EXPECT_TRUE(the_functions[i].flag) << the_functions[i].name;
    EXPECT_FALSE(the_functions[130].flag);
    EXPECT_FALSE(the_functions[131].flag);
}

TEST_F(DsRegistration, ArgumentCounts)
{
    // -1 stands for the functions that take an id followed by a varying number of values. The read
    // functions are entered with 2, without their optional third argument.
    const struct {
        const char* name;
        int count;
    } cases[] = {
        {"ds_stack_push", -1}, {"ds_queue_enqueue", -1}, {"ds_list_add", -1}, {"ds_map_create", 0},
        {"ds_priority_create", 0}, {"ds_set_precision", 1}, {"ds_map_secure_load", 1},
        {"ds_map_secure_load_buffer", 1}, {"ds_exists", 2}, {"ds_stack_read", 2}, {"ds_map_read", 2},
        {"ds_map_secure_save_buffer", 2}, {"ds_grid_create", 2}, {"ds_list_set_pre", 3},
        {"ds_map_replace_map", 3}, {"ds_grid_get", 3}, {"ds_grid_sort", 3}, {"ds_grid_set", 4},
        {"ds_grid_get_disk_mean", 4}, {"ds_grid_value_disk_y", 5}, {"ds_grid_get_mean", 5},
        {"ds_grid_value_y", 6}, {"ds_grid_multiply_grid_region", 8}, {"json_encode", 1}, {"json_decode", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArgumentCount(c.name), c.count) << c.name;
}

TEST_F(DsRegistration, ReleaseModeSwitchesTheGridCellFunctions)
{
    const double grid = NumberOf(Call("ds_grid_create", {Num(2), Num(2)}));
    Call("ds_grid_set", {Num(grid), Num(1), Num(1), Str("x")});

    // The capture starts before the switch, so output from the setup or from any of the release
    // calls would break the comparison with an empty text.
    testing::internal::CaptureStdout();
    // This installs the release bodies in the table. A read outside the grid still gives undefined
    // and a write outside is dropped, but neither prints a line.
    Setup_SetupDataStructureFunctions(false);
    EXPECT_TRUE(IsUndefined(Call("ds_grid_get", {Num(grid), Num(2), Num(0)})));
    Call("ds_grid_set", {Num(grid), Num(-1), Num(0), Num(5)});
    EXPECT_EQ(TextResult(Call("ds_grid_get", {Num(grid), Num(1), Num(1)})), "x");
    KZErrorCapture errors;
    Call("ds_grid_get", {Num(grid + 1), Num(0), Num(0)});
    EXPECT_EQ(errors.Count(), 0) << "the release bodies report nothing";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    // The debug bodies are put back, and the same read as before now prints its line.
    Setup_SetupDataStructureFunctions(true);
    EXPECT_TRUE(IsUndefined(Call("ds_grid_get", {Num(grid), Num(2), Num(0)})));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Grid 0, index out of bounds reading [2,0] - size is [2,2]\n");
}

TEST_F(DsRegistration, CompiledCodeGridEntriesFollowTheDebugMode)
{
    const int grid = KZQSL_ds_grid_create(1, 1);
    KZRValue seven = Num(7);
    KZQSL_ds_grid_set(grid, 0, 0, seven);
    EXPECT_EQ(KZQSL_ds_grid_get(grid, 0, 0)->val, 7.0);

    testing::internal::CaptureStdout();
    // The pointers are compared, not the values: in debug mode a read outside the grid hands back
    // the cell (0, 0) itself.
    EXPECT_EQ(KZQSL_ds_grid_get(grid, 1, 0), KZQSL_ds_grid_get(grid, 0, 0)) << "after the line, cell (0, 0)";
    // With no columns there is no cell (0, 0) to fall back on, so even this read is out of bounds
    // and the result is undefined.
    const int empty = KZQSL_ds_grid_create(0, 3);
    EXPECT_EQ(KZQSL_ds_grid_get(empty, 0, 0)->kind, (uint32_t)KIND_UNDEFINED) << "a grid without cells";
    // These entries follow the flag at the time of the call, so no setup call is needed here. The
    // flag is global and has to be set back below for the tests that run later.
    g_DebugMode = false;
    EXPECT_EQ(KZQSL_ds_grid_get(grid, -1, 0)->kind, (uint32_t)KIND_UNDEFINED);
    KZQSL_ds_grid_set(grid, 0, 5, seven);
    g_DebugMode = true;
    // Two lines from the two debug reads. The release read at [-1,0] and the release write at
    // [0,5] must add nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Grid 0, index out of bounds reading [1,0] - size is [1,1]\n"
                                                      "Grid 1, index out of bounds reading [0,0] - size is [0,3]\n");
}
