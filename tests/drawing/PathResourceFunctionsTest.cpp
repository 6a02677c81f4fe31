// The path resource functions through the function table: registration, the answers for a
// missing path, the reports of duplicate, assign, append and delete, and edits.
#include "ResourceFunctionsGame.h"

#include "gameplay/Path.h"

namespace {

using namespace resource_tests;

// Path 0: three points of a straight open path; slot 1 is empty.
const char* const kGame = R"({"header": {"projectName": "Paths"},
    "paths": [{"name": "pth_l", "closed": false, "points": [[0, 0], [100, 0, 50], [100, 50]]}, null],
    "rooms": [{"name": "room0"}]})";

using PathResources = ResourceGame;

// ExpectConsecutive compares each index with that of the first row plus the row's position, so a
// function added, dropped or moved inside the block breaks the rows after it. The flag is false
// for the names that only query a path and true from path_set_kind on, where the functions that
// change paths begin.
TEST_F(PathResources, RegisteredInTableOrder)
{
    Load(kGame);
    ExpectConsecutive({
        {"path_name", 1, false},          {"path_exists", 1, false},          {"path_get_name", 1, false},
        {"path_get_length", 1, false},    {"path_get_time", 2, false},        {"path_get_kind", 1, false},
        {"path_get_closed", 1, false},    {"path_get_precision", 1, false},   {"path_get_number", 1, false},
        {"path_get_point_x", 2, false},   {"path_get_point_y", 2, false},     {"path_get_point_speed", 2, false},
        {"path_get_x", 2, false},         {"path_get_y", 2, false},           {"path_get_speed", 2, false},
        {"path_set_kind", 2, true},       {"path_set_closed", 2, true},       {"path_set_precision", 2, true},
        {"path_add", 0, true},            {"path_duplicate", 1, true},        {"path_assign", 2, true},
        {"path_append", 2, true},         {"path_delete", 1, true},           {"path_add_point", 4, true},
        {"path_insert_point", 5, true},   {"path_change_point", 5, true},     {"path_delete_point", 2, true},
        {"path_clear_points", 1, true},   {"path_reverse", 1, true},          {"path_mirror", 1, true},
        {"path_flip", 1, true},           {"path_rotate", 2, true},           {"path_rescale", 3, true},
        {"path_shift", 3, true},
    });
    // The table check above is relative to path_name, so this line is what pins the whole block to
    // its place in the function table.
    EXPECT_EQ(IndexOf("path_name"), IndexOf("script_execute") + 1) << "paths follow the scripts";
    // The two names have rows of their own, at offsets 0 and 2 of the block, but must lead to the
    // same function pointer.
    EXPECT_TRUE(SameFunction("path_name", "path_get_name"));
}

TEST_F(PathResources, AMissingPathIsClosedZeroAndMinusOneElsewhere)
{
    Load(kGame);
    // The arguments that follow the path index, so that getters of one and of two arguments can
    // share the loop below.
    struct SCase {
        const char* name;
        std::vector<KZRValue> extra;
    };
    const SCase getters[] = {
        {"path_get_length", {}},          {"path_get_time", {Num(2)}},      {"path_get_kind", {}},
        {"path_get_precision", {}},       {"path_get_number", {}},          {"path_get_point_x", {Num(0)}},
        {"path_get_point_y", {Num(0)}},   {"path_get_point_speed", {Num(0)}}, {"path_get_x", {Num(0.5)}},
        {"path_get_y", {Num(0.5)}},       {"path_get_speed", {Num(0.5)}},
    };
    // Three ways for a path to be missing: 1 is the null slot inside the list, -1 lies below it
    // and 99 past its end.
    for (double missing : {1.0, -1.0, 99.0}) {
        ShownErrors errors;
        for (const SCase& c : getters) {
            std::vector<KZRValue> args{Num(missing)};
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            // Number answers NaN for an undefined result, and NaN equals nothing, so this also
            // proves that a real number came back.
            EXPECT_EQ(Number(c.name, args), -1) << c.name << " of path " << missing;
        }
        EXPECT_EQ(Number("path_get_closed", {Num(missing)}), 0);
        EXPECT_EQ(Number("path_exists", {Num(missing)}), 0);
        // The name getter can't join the loop: its answer is no number, and Number would turn it
        // into NaN.
        EXPECT_EQ(TextResult(Call("path_get_name", {Num(missing)})), "<undefined>");
        // The editors are silent for a missing path.
        Call("path_add_point", {Num(missing), Num(1), Num(2), Num(100)});
        Call("path_set_kind", {Num(missing), Num(1)});
        Call("path_shift", {Num(missing), Num(1), Num(2)});
        // The count covers the getters as well as the editors, for this one missing index.
        EXPECT_EQ(errors.Count(), 0) << errors.Text();
    }
}

TEST_F(PathResources, QueriesOfAPath)
{
    Load(kGame);
    EXPECT_EQ(Number("path_exists", {Num(0)}), 1);
    EXPECT_EQ(TextResult(Call("path_name", {Num(0)})), "pth_l");
    EXPECT_EQ(Number("path_get_closed", {Num(0)}), 0);
    // The description of the path gives no precision, so 4 is what a path gets by default.
    EXPECT_EQ(Number("path_get_precision", {Num(0)}), 4);
    EXPECT_EQ(Number("path_get_number", {Num(0)}), 3);
    // Two straight segments, 100 along x and then 50 along y.
    EXPECT_EQ(Number("path_get_length", {Num(0)}), 150);
    const CPath* path = Path_Data(0);
    // The expected value is multiplied in float and only then widened, since a product taken in
    // double could differ in the last bits and fail the exact comparison.
    EXPECT_EQ(Number("path_get_time", {Num(0), Num(2)}), (double)(2.0f * path->GetPathTime()));
    EXPECT_EQ(Number("path_get_point_x", {Num(0), Num(1)}), 100);
    EXPECT_EQ(Number("path_get_point_speed", {Num(0), Num(1)}), 50);
    EXPECT_EQ(Number("path_get_point_speed", {Num(0), Num(99)}), 1) << "the shared point outside the path";
    EXPECT_EQ(Number("path_get_point_x", {Num(0), Num(-1)}), 0);
    // Position 1 is the end of the open path, its last point (100, 50). The arguments here are
    // positions from 0 to 1, unlike the point indices above.
    EXPECT_EQ(Number("path_get_x", {Num(0), Num(1)}), 100);
    EXPECT_EQ(Number("path_get_y", {Num(0), Num(1)}), 50);
    // The first point is written without a third value, so this shows that a point with no speed
    // gets 100.
    EXPECT_EQ(Number("path_get_speed", {Num(0), Num(0)}), 100);
}

TEST_F(PathResources, AssignToItselfReportsBothMessagesInOrder)
{
    Load(kGame);
    ShownErrors errors;
    KZRValue result = Call("path_assign", {Num(0), Num(0)});
    EXPECT_EQ(result.kind & KIND_MASK, (uint32_t)KIND_UNDEFINED);
    const std::string text = errors.Text();
    const size_t self = text.find("ERROR: Can not assign a path to itself!");
    const size_t failed = text.find("Error assigning a path.");
    // Both messages must be found before their places are compared: npos is the largest size_t, so
    // a missing second message would let the order check pass.
    ASSERT_NE(self, std::string::npos) << text;
    ASSERT_NE(failed, std::string::npos) << text;
    EXPECT_LT(self, failed);
    EXPECT_EQ(errors.Count(), 2);
}

TEST_F(PathResources, DuplicateAssignAppendDelete)
{
    Load(kGame);
    {
        ShownErrors errors;
        EXPECT_EQ(Number("path_duplicate", {Num(1)}), 0) << "a valid index, but nothing was made";
        EXPECT_NE(errors.Text().find("Trying to duplicate non-existing path."), std::string::npos);
        // The roles are target first, source second: path 0 exists, and the empty slot 1 is the
        // source that makes this fail.
        Call("path_assign", {Num(0), Num(1)});
        EXPECT_NE(errors.Text().find("Error assigning a path."), std::string::npos);
        EXPECT_EQ(errors.Count(), 2);
    }
    // The new path goes to the end of the list, at index 2, and leaves the empty slot 1 alone. The
    // failed duplicate above used up no index either.
    const double copy = Number("path_duplicate", {Num(0)});
    EXPECT_EQ(copy, 2);
    EXPECT_EQ(Number("path_get_number", {Num(copy)}), 3);

    // Into an empty slot: it gets a path.
    Call("path_assign", {Num(1), Num(0)});
    EXPECT_EQ(Number("path_get_number", {Num(1)}), 3);

    Call("path_append", {Num(copy), Num(0)});
    // The count is the plain sum 3 + 3: the end of one path and the start of the other are not
    // merged.
    EXPECT_EQ(Number("path_get_number", {Num(copy)}), 6);
    {
        ShownErrors errors;
        Call("path_append", {Num(copy), Num(9)});
        EXPECT_NE(errors.Text().find("Appending a non-existing path."), std::string::npos);
        // A failed append must leave the target with the points it had.
        EXPECT_EQ(Number("path_get_number", {Num(copy)}), 6);
        EXPECT_EQ(errors.Count(), 1);
    }
    {
        ShownErrors errors;
        Call("path_append", {Num(9), Num(8)});
        EXPECT_NE(errors.Text().find("Appending to non-existing path."), std::string::npos);
        EXPECT_EQ(errors.Count(), 1) << "only the target is reported";
    }
    EXPECT_EQ(Number("path_delete", {Num(copy)}), 1);
    // Declared between the two deletes, so the message found below belongs to the second one.
    ShownErrors errors;
    EXPECT_EQ(Number("path_delete", {Num(copy)}), 0);
    EXPECT_NE(errors.Text().find("Trying to delete non-existing path."), std::string::npos);
}

TEST_F(PathResources, EditsOfANewPath)
{
    Load(kGame);
    const double p = Number("path_add");
    // As with path_duplicate, the empty slot 1 is not reused.
    EXPECT_EQ(p, 2);
    KZRValue none = Call("path_add_point", {Num(p), Num(0), Num(0), Num(100)});
    EXPECT_EQ(none.kind & KIND_MASK, (uint32_t)KIND_UNDEFINED) << "no result";
    Call("path_add_point", {Num(p), Num(10), Num(0), Num(100)});
    EXPECT_EQ(Number("path_get_number", {Num(p)}) - 1, 1) << "the new point's index";
    // Inserting at index 1 puts the point before the old point 1, giving (0, 0), (5, 5), (10, 0).
    Call("path_insert_point", {Num(p), Num(1), Num(5), Num(5), Num(100)});
    Call("path_insert_point", {Num(p), Num(9), Num(5), Num(5), Num(100)}); // outside: nothing
    EXPECT_EQ(Number("path_get_number", {Num(p)}), 3);
    Call("path_change_point", {Num(p), Num(1), Num(5), Num(8), Num(30)});
    EXPECT_EQ(Number("path_get_point_y", {Num(p), Num(1)}), 8);
    Call("path_shift", {Num(p), Num(2), Num(3)});
    // The last point was at x 10 and the shift adds 2. The middle point goes from (5, 8) to (7,
    // 11).
    EXPECT_EQ(Number("path_get_point_x", {Num(p), Num(2)}), 12);
    Call("path_rescale", {Num(p), Num(2), Num(1)});
    Call("path_reverse", {Num(p)});
    // Reversing three points keeps the middle one at index 1, so the speed of 30 set above is
    // still found there.
    EXPECT_EQ(Number("path_get_point_speed", {Num(p), Num(1)}), 30);
    Call("path_set_closed", {Num(p), Num(0)});
    Call("path_set_kind", {Num(p), Num(1)});
    Call("path_set_precision", {Num(p), Num(20)});
    EXPECT_EQ(Number("path_get_closed", {Num(p)}), 0);
    EXPECT_EQ(Number("path_get_kind", {Num(p)}), 1);
    // The 20 set above is cut down to 8, the highest precision.
    EXPECT_EQ(Number("path_get_precision", {Num(p)}), 8);
    Call("path_delete_point", {Num(p), Num(0)});
    EXPECT_EQ(Number("path_get_number", {Num(p)}), 2);
    Call("path_clear_points", {Num(p)});
    EXPECT_EQ(Number("path_get_number", {Num(p)}), 0);
}

// A path appended to itself doubles; past the most points a path holds (as many as a motion
// grid has cells) the append is reported and changes nothing, so thirty appends return at once.
TEST_F(PathResources, AppendingAPathToItselfStopsAtTheMostPointsAPathHolds)
{
    Load(kGame);
    // Smooth at precision 0 the path computes no points between its ends: only the control
    // points grow, which keeps the test quick.
    Call("path_set_kind", {Num(0), Num(1)});
    Call("path_set_precision", {Num(0), Num(0)});
    ShownErrors errors;
    // The first 22 calls double the count from 3 to 12582912. The 23rd would need 25165824 points,
    // so it and the 7 after it each report one error, which makes the 8 counted below.
    for (int i = 0; i < 30; ++i)
        Call("path_append", {Num(0), Num(0)});
    EXPECT_EQ(Number("path_get_number", {Num(0)}), 3 * (1 << 22)) << "22 doublings of 3 points fit, 23 would not";
    EXPECT_LE(Number("path_get_number", {Num(0)}), CPath::MAX_POINTS);
    EXPECT_EQ(errors.Count(), 8);
    EXPECT_NE(errors.Text().find("the path would hold more than 16777216 points"), std::string::npos);
    // The points repeat in threes, so the last but one is a copy of point 1 at x 100. It would
    // differ if a doubling had lost or misplaced points.
    EXPECT_EQ(Number("path_get_point_x", {Num(0), Num(3 * (1 << 22) - 2)}), 100) << "the points are whole";
}

} // namespace
