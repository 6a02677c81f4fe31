// The stack, queue, list, priority-queue and grid script functions called through the table:
// id checks and their messages, argument handling and the results scripts see.
#include "DsCall.h"
#include "containers/functions/DsListFunctions.h"
#include "containers/functions/DsMapFunctions.h"
#include "containers/functions/DsStackQueueFunctions.h"
#include "core/Errors.h"

#include <string>
#include <vector>

namespace {

using DsFunctions = DsFamily;

const char* const NO_DS = "Data structure with index does not exist.";

} // namespace

TEST_F(DsFunctions, AnIdThatNamesNoContainerIsReportedOnceAndChangesNothing)
{
    // Each kind gets ids 0 and 1; id 1 is then destroyed, so 1 is stale.
    for (const char* kind : {"stack", "queue", "list", "map", "priority"}) {
        // Ids are counted separately for each kind, so each kind has its own 0 and 1. The cases
        // below rely on 0 being live and 1 being stale.
        Call(("ds_" + std::string(kind) + "_create").c_str(), {});
        Call(("ds_" + std::string(kind) + "_create").c_str(), {});
        Call(("ds_" + std::string(kind) + "_destroy").c_str(), {Num(1)});
    }
    Call("ds_grid_create", {Num(1), Num(1)});
    Call("ds_grid_create", {Num(1), Num(1)});
    Call("ds_grid_destroy", {Num(1)});

    // The ids are wrong in several ways: destroyed, negative, never handed out, or stale in just
    // one of two arguments. A push or add with a live id but no values gives the same message as a
    // bad id.
    const struct {
        const char* function;
        std::vector<KZRValue> args;
    } cases[] = {
        {"ds_stack_push", {Num(1), Num(5)}},
        {"ds_stack_push", {Num(0)}}, // too few arguments
        {"ds_stack_pop", {Num(1)}},
        {"ds_stack_copy", {Num(0), Num(1)}},
        {"ds_stack_copy", {Num(1), Num(1)}},
        {"ds_stack_destroy", {Num(1)}},
        {"ds_queue_dequeue", {Num(-1)}},
        {"ds_queue_enqueue", {Num(1)}},
        {"ds_queue_destroy", {Num(1)}},
        {"ds_list_add", {Num(0)}},
        {"ds_list_find_value", {Num(1), Num(0)}},
        {"ds_list_copy", {Num(1), Num(0)}},
        {"ds_list_destroy", {Num(1 << 20)}}, // never handed out
        {"ds_map_size", {Num(1)}},
        {"ds_map_destroy", {Num(-1)}},
        {"ds_priority_find_min", {Num(1)}},
        {"ds_priority_destroy", {Num(1)}},
        {"ds_grid_get", {Num(1), Num(0), Num(0)}},
        {"ds_grid_width", {Num(1)}},
        {"ds_grid_set_grid_region", {Num(0), Num(1), Num(0), Num(0), Num(0), Num(0), Num(0), Num(0)}},
    };
    // A new capture for each case keeps the count to a single call. It must be exactly 1, even for
    // ds_stack_copy with two stale ids.
    for (const auto& c : cases) {
        KZErrorCapture errors;
        // The case is const, but the call takes pointers to values it may change, so it gets a
        // copy. The pointers stay valid because args is not resized after they are taken.
        std::vector<KZRValue> args(c.args);
        std::vector<KZRValue*> pointers;
        for (KZRValue& a : args)
            pointers.push_back(&a);
        KZRValue result = Str("kept");
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, (int)pointers.size(), IndexOf(c.function), pointers.data());
        EXPECT_EQ(errors.Count(), 1) << c.function;
        EXPECT_TRUE(Reported(errors, NO_DS)) << c.function;
    }
    // ds_grid_width is preset to 0; the rest leave their result alone (the bridge clears it).
    KZErrorCapture errors;
    EXPECT_EQ(NumberOf(Call("ds_grid_width", {Num(1)})), 0.0);

    // Destroying a destroyed list or map is silent; a stale queue id with no values is not.
    errors.Clear();
    // Id 1 was handed out once and then destroyed. That differs from the ids 1 << 20 and -1 in the
    // table, for which the same functions do report an error.
    Call("ds_list_destroy", {Num(1)});
    Call("ds_map_destroy", {Num(1)});
    // Queue 0 is live, so a call without values adds nothing and reports nothing. ds_stack_push
    // with a live id and no values does report, as the second case of the table shows.
    Call("ds_queue_enqueue", {Num(0)});
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(DsFunctions, StacksAndQueues)
{
    const double stack = NumberOf(Call("ds_stack_create", {}));
    // The values are pushed from left to right, so 3 ends on top and the pops give 3, two, 1.
    Call("ds_stack_push", {Num(stack), Num(1), Str("two"), Num(3)});
    EXPECT_EQ(NumberOf(Call("ds_stack_top", {Num(stack)})), 3.0);
    EXPECT_EQ(NumberOf(Call("ds_stack_size", {Num(stack)})), 3.0);
    EXPECT_EQ(NumberOf(Call("ds_stack_pop", {Num(stack)})), 3.0);
    KZRValue two = Call("ds_stack_pop", {Num(stack)});
    EXPECT_EQ(TextResult(two), "two");
    EXPECT_EQ(NumberOf(Call("ds_stack_pop", {Num(stack)})), 1.0);
    // Popping an empty stack is not an error for a script: it gets undefined.
    EXPECT_TRUE(IsUndefined(Call("ds_stack_pop", {Num(stack)})));
    EXPECT_EQ(NumberOf(Call("ds_stack_empty", {Num(stack)})), 1.0);

    const double queue = NumberOf(Call("ds_queue_create", {}));
    Call("ds_queue_enqueue", {Num(queue), Num(1), Num(2), Num(3)});
    EXPECT_EQ(NumberOf(Call("ds_queue_head", {Num(queue)})), 1.0);
    EXPECT_EQ(NumberOf(Call("ds_queue_tail", {Num(queue)})), 3.0);
    // The text is taken while the queue still holds 1, 2 and 3. The loop then empties the queue,
    // so the size of 3 at the end can only come from reading the text back.
    const std::string text = TextResult(Call("ds_queue_write", {Num(queue)}));
    for (double expected : {1.0, 2.0, 3.0})
        EXPECT_EQ(NumberOf(Call("ds_queue_dequeue", {Num(queue)})), expected);
    EXPECT_TRUE(IsUndefined(Call("ds_queue_dequeue", {Num(queue)})));
    Call("ds_queue_read", {Num(queue), Str(text.c_str())});
    EXPECT_EQ(NumberOf(Call("ds_queue_size", {Num(queue)})), 3.0);

    // The direct entries of compiled code.
    const int32_t id = KZQSL_ds_stack_create();
    KZRValue idValue = Num(id), a = Str("a"), b = Num(2);
    // The id comes first and counts as an argument, hence 3 for two values.
    KZRValue* args[] = {&idValue, &a, &b};
    KZQSL_ds_stack_push(3, args);
    EXPECT_EQ(KZQSL_ds_stack_pop(id)->val, 2.0);
    EXPECT_STREQ(RV_Text(KZQSL_ds_stack_pop(id)), "a");
    // The direct entry returns a pointer, so an empty stack shows as null and not as an undefined
    // value. An id that names no stack also gives null, but with one error message, as checked
    // below.
    EXPECT_EQ(KZQSL_ds_stack_pop(id), nullptr);
    KZErrorCapture errors;
    EXPECT_EQ(KZQSL_ds_stack_pop(id + 1), nullptr);
    EXPECT_EQ(errors.Count(), 1);
}

TEST_F(DsFunctions, ListsHandBackValuesWithoutMarks)
{
    const double list = NumberOf(Call("ds_list_create", {}));
    const double map = NumberOf(Call("ds_map_create", {}));
    Call("ds_list_add", {Num(list), Num(map), Str("a"), Num(3)});
    // The mark is kept in the kind of the stored element. What the script gets back is a plain
    // number again, here the map id.
    KZRValue marked = Call("ds_list_mark_as_map", {Num(list), Num(0)});
    EXPECT_EQ(marked.kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(marked.val, map);
    EXPECT_EQ(Call("ds_list_find_value", {Num(list), Num(0)}).kind, (uint32_t)KIND_NUMBER);
    // The list has three elements, so position 3 is one past the end. Marking and reading there
    // both give undefined, as does position -1.
    EXPECT_TRUE(IsUndefined(Call("ds_list_mark_as_list", {Num(list), Num(3)})));
    EXPECT_TRUE(IsUndefined(Call("ds_list_find_value", {Num(list), Num(-1)})));
    EXPECT_TRUE(IsUndefined(Call("ds_list_find_value", {Num(list), Num(3)})));

    // set_post gives the element before (without its mark), set_pre the value stored.
    KZRValue before = Call("ds_list_set_post", {Num(list), Num(0), Num(9)});
    EXPECT_EQ(before.kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(before.val, map);
    EXPECT_EQ(TextResult(Call("ds_list_set_pre", {Num(list), Num(1), Str("b")})), "b");
    EXPECT_EQ(NumberOf(Call("ds_list_find_index", {Num(list), Str("b")})), 1.0);

    // Destroying a list destroys the containers it owns.
    Call("ds_list_mark_as_map", {Num(list), Num(2)});
    Call("ds_list_replace", {Num(list), Num(2), Num(map)});
    // The element is marked once more after the replace, so that a mark stands on the map id when
    // the list is destroyed. The mark is what makes the list the owner: a bare number would not
    // say that it names a map.
    Call("ds_list_mark_as_map", {Num(list), Num(2)});
    Call("ds_list_destroy", {Num(list)});
    EXPECT_FALSE(DS_Exists((int)map, DS_TYPE_MAP));

    // The C-linkage list functions.
    const int32_t l = dsListCreate();
    dsListAddInt64(l, 5);
    dsListAddString(l, "s");
    // dsListAddMap adds the id and marks it in one call, which is why the third element has the
    // kind DS_MARK_MAP below.
    dsListAddMap(l, dsMapCreate());
    EXPECT_EQ(DS_GetList(l)->Size(), 3);
    EXPECT_EQ(DS_GetList(l)->GetValue(2)->kind, DS_MARK_MAP);
    KZErrorCapture errors;
    // l + 1 names no list. Adding and marking are two steps on the same bad id, yet a single
    // message may appear.
    dsListAddMap(l + 1, 0);
    EXPECT_EQ(errors.Count(), 1) << "one message, nothing marked";
}

TEST_F(DsFunctions, PriorityQueues)
{
    const double queue = NumberOf(Call("ds_priority_create", {}));
    // An empty queue gives undefined, and so does asking below for the priority of a value that is
    // not in the queue.
    EXPECT_TRUE(IsUndefined(Call("ds_priority_find_min", {Num(queue)})));
    Call("ds_priority_add", {Num(queue), Str("a"), Num(3)});
    Call("ds_priority_add", {Num(queue), Str("b"), Num(1)});
    Call("ds_priority_add", {Num(queue), Str("c"), Num(2)});
    EXPECT_EQ(TextResult(Call("ds_priority_find_min", {Num(queue)})), "b");
    EXPECT_EQ(TextResult(Call("ds_priority_find_max", {Num(queue)})), "a");
    // c drops from 2 to 0, below b with 1. It is therefore removed as the minimum, a with 3 goes
    // as the maximum, and b is left alone.
    Call("ds_priority_change_priority", {Num(queue), Str("c"), Num(0)});
    EXPECT_EQ(NumberOf(Call("ds_priority_find_priority", {Num(queue), Str("c")})), 0.0);
    EXPECT_TRUE(IsUndefined(Call("ds_priority_find_priority", {Num(queue), Str("z")})));
    EXPECT_EQ(TextResult(Call("ds_priority_delete_min", {Num(queue)})), "c");
    EXPECT_EQ(TextResult(Call("ds_priority_delete_max", {Num(queue)})), "a");
    EXPECT_EQ(NumberOf(Call("ds_priority_size", {Num(queue)})), 1.0);
}

TEST_F(DsFunctions, GridCellsRegionsAndTheirMessages)
{
    const double grid = NumberOf(Call("ds_grid_create", {Num(3), Num(2)}));
    EXPECT_EQ(NumberOf(Call("ds_grid_width", {Num(grid)})), 3.0);
    EXPECT_EQ(NumberOf(Call("ds_grid_height", {Num(grid)})), 2.0);
    Call("ds_grid_set", {Num(grid), Num(2), Num(1), Num(4)});
    // The cell goes from 4 to 6, and the result is the value it held before. Adding 1 and doubling
    // then gives the 14 read below.
    EXPECT_EQ(NumberOf(Call("ds_grid_set_post", {Num(grid), Num(2), Num(1), Num(6)})), 4.0);
    EXPECT_EQ(TextResult(Call("ds_grid_set_pre", {Num(grid), Num(0), Num(0), Str("s")})), "s");
    Call("ds_grid_add", {Num(grid), Num(2), Num(1), Num(1)});
    Call("ds_grid_multiply", {Num(grid), Num(2), Num(1), Num(2)});
    EXPECT_EQ(NumberOf(Call("ds_grid_get", {Num(grid), Num(2), Num(1)})), 14.0);
    // The corners belong to the region, so columns 0 and 1 of row 1 become 1. The sum over the
    // whole row is then 1 + 1 + 14 = 16.
    Call("ds_grid_set_region", {Num(grid), Num(0), Num(1), Num(1), Num(1), Num(1)});
    EXPECT_EQ(NumberOf(Call("ds_grid_get_sum", {Num(grid), Num(0), Num(1), Num(2), Num(1)})), 16.0);
    EXPECT_EQ(NumberOf(Call("ds_grid_value_x", {Num(grid), Num(0), Num(0), Num(2), Num(1), Num(14)})), 2.0);
    // The centre cell itself counts as part of the disk, so even a radius of 0.5 sets it to 8 and
    // finds it again as the maximum.
    Call("ds_grid_set_disk", {Num(grid), Num(0), Num(0), Num(0.5), Num(8)});
    EXPECT_EQ(NumberOf(Call("ds_grid_get_disk_max", {Num(grid), Num(0), Num(0), Num(0.5)})), 8.0);

    // Outside the grid: a console line, no store, and an undefined read.
    testing::internal::CaptureStdout();
    // The grid has 3 columns, so 2 is the last valid x and 3 is the first one outside.
    EXPECT_TRUE(IsUndefined(Call("ds_grid_get", {Num(grid), Num(3), Num(0)})));
    Call("ds_grid_set", {Num(grid), Num(-1), Num(0), Num(1)});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Grid 0, index out of bounds reading [3,0] - size is [3,2]\n"
        "Grid 0, index out of bounds writing [-1,0] - size is [3,2]\n");

    // Sorting rows by a column, both ways.
    const double sorted = NumberOf(Call("ds_grid_create", {Num(1), Num(3)}));
    // The rows start as 1, 2, 0, which is neither ascending nor descending, so both sorts below
    // have to move rows.
    for (int y = 0; y < 3; ++y)
        Call("ds_grid_set", {Num(sorted), Num(0), Num(y), Num((double)((y + 1) % 3))});
    // The last argument gives the direction: 1 sorts upwards, so row y holds y, and 0 sorts
    // downwards, so row 0 holds 2.
    Call("ds_grid_sort", {Num(sorted), Num(0), Num(1)});
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(NumberOf(Call("ds_grid_get", {Num(sorted), Num(0), Num(y)})), y);
    Call("ds_grid_sort", {Num(sorted), Num(0), Num(0)});
    EXPECT_EQ(NumberOf(Call("ds_grid_get", {Num(sorted), Num(0), Num(0)})), 2.0);

    // A resize to no columns is a fatal error; the grid keeps its size.
    KZErrorCapture errors;
    Call("ds_grid_resize", {Num(grid), Num(0), Num(2)});
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_TRUE(Reported(errors, "Error: Can not resize a grid with a dimension of <=0"));
    EXPECT_EQ(NumberOf(Call("ds_grid_width", {Num(grid)})), 3.0);
}

TEST_F(DsFunctions, TheLegacyFlagOfReadIsABoolOnlyForPriorityQueues)
{
    // The optional third argument is passed straight to the bodies (the table holds count 2).
    // 0.6 selects the legacy reader of a priority queue but truncates to 0 for a grid.
    const double queue = NumberOf(Call("ds_priority_create", {}));
    // Version 502, one pair in the legacy record form (kind, double, text): priority 2, value "x".
    const char* legacyText = "F601000001000000" "00000000" "0000000000000040" "00000000"
                             "00000000" "000000000000F03F" "01000000" "78";
    KZRValue q = Num(queue), text = Str(legacyText), flag = Num(0.6), result;
    // The bodies take an array of values lying side by side, not the array of pointers that
    // KZQSL_CallLegacyFunction takes.
    RValue args[3] = {q, text, flag};
    // The body is called straight from its table entry with a count of 3, so that the flag gets
    // through although the entry states 2 arguments.
    the_functions[IndexOf("ds_priority_read")].function(result, nullptr, nullptr, 3, args);
    EXPECT_EQ(TextResult(Call("ds_priority_find_min", {Num(queue)})), "x");

    const double grid = NumberOf(Call("ds_grid_create", {Num(1), Num(1)}));
    Call("ds_grid_set", {Num(grid), Num(0), Num(0), Num(5)});
    KZRValue gridText = Call("ds_grid_write", {Num(grid)});
    // Clearing the grid to 0 makes sure that the 5 found at the end comes from the text and is not
    // left over from before.
    Call("ds_grid_clear", {Num(grid), Num(0)});
    KZRValue g = Num(grid);
    RValue gridArgs[3] = {g, gridText, flag};
    the_functions[IndexOf("ds_grid_read")].function(result, nullptr, nullptr, 3, gridArgs);
    EXPECT_EQ(NumberOf(Call("ds_grid_get", {Num(grid), Num(0), Num(0)})), 5.0) << "read as the current format";
}
