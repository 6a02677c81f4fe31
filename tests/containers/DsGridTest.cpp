// The grid: sizes, bounds, regions and disks, statistics, searches, copies between regions,
// sorting and its text form.
#include "ContainerTestSupport.h"
#include "core/GameFlags.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Joins the cell texts with no separator, so a string can be read by position only while each cell
// prints as one character. The result of Get is dereferenced unchecked, so y must lie inside the
// grid.
std::string Row(CDS_Grid& g, int y)
{
    std::string out;
    for (int x = 0; x < g.GetWidth(); ++x)
        out += TextOf(*g.Get(x, y));
    return out;
}

// Same form as Row, read from the top down; x must lie inside the grid.
std::string Column(CDS_Grid& g, int x)
{
    std::string out;
    for (int y = 0; y < g.GetHeight(); ++y)
        out += TextOf(*g.Get(x, y));
    return out;
}

// Set refuses a cell outside the grid and its result is ignored here, so values past the width are
// dropped without failing the test.
void FillRow(CDS_Grid& g, int y, const std::vector<KZRValue>& values)
{
    for (size_t x = 0; x < values.size(); ++x)
        g.Set((int)x, y, &values[x]);
}

} // namespace

TEST(CDS_Grid, SizesAreCheckedAndCellsBounded)
{
    CDS_Grid g(1, 1);
    EXPECT_EQ(Take(g.WriteToString()), "5A0200000100000001000000000000000000000000000000");

    // The stray value for every refused write below. None of them may change the grid or its 1 by
    // 1 size.
    KZRValue v = Num(7);
    EXPECT_FALSE(g.SetSize(-1, 3));
    // 65536 * 65536 is 2^32, which wraps to 0 in 32-bit arithmetic, so the cell count has to be
    // checked in a wider type.
    EXPECT_FALSE(g.SetSize(65536, 65536)) << "more than 2^31 - 1 cells";
    EXPECT_FALSE(g.Resize(3, -2));
    EXPECT_EQ(g.GetWidth(), 1);
    // Valid indices run from 0 to size - 1, so x = 1 is already outside a grid of width 1.
    EXPECT_FALSE(g.Set(1, 0, &v));
    EXPECT_FALSE(g.Set(0, -1, &v));
    EXPECT_EQ(g.Get(0, 1), nullptr);

    testing::internal::CaptureStdout();
    // The leading 4 is not looked up anywhere in this test; it only has to come back as the grid
    // number in the message.
    g.Cell_Operation(4, DS_OP_SET, 2, 0, &v);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Grid 4, index out of bounds writing [2,0] - size is [1,1]\n");

    // With no columns there is no valid cell, even though the height is 5. The region call must
    // clip to nothing, and the text still records both sizes.
    CDS_Grid none(0, 5);
    EXPECT_EQ(none.Get(0, 0), nullptr);
    none.Region_Operation(DS_OP_SET, 0, 0, 9, 9, &v);
    EXPECT_EQ(Take(none.WriteToString()), "5A0200000000000005000000");
}

TEST(CDS_Grid, ResizeKeepsTheCellsInsideBothSizes)
{
    CDS_Grid g(2, 2);
    FillRow(g, 0, {Str("a"), Str("b")});
    FillRow(g, 1, {Str("c"), Str("d")});
    // Going from 2x2 to 3x1 keeps "a" and "b" at their coordinates, drops row 1 and fills the new
    // cell (2,0) with the number 0.
    EXPECT_TRUE(g.Resize(3, 1));
    EXPECT_EQ(Row(g, 0), "ab0");
    EXPECT_EQ(g.GetHeight(), 1);
}

TEST(CDS_Grid, RegionsAndDisks)
{
    CDS_Grid g(4, 3);
    KZRValue one = Num(1);
    // The corners arrive in reverse order and outside the grid: x from 5 to -3 is put in order and
    // clipped to 0..3, while y stays on row 1.
    g.Region_Operation(DS_OP_SET, 5, 1, -3, 1, &one);
    EXPECT_EQ(Row(g, 1), "1111");
    EXPECT_EQ(Row(g, 0), "0000");

    CDS_Grid d(3, 3);
    // Radius 0 reaches just the cell whose coordinates equal the centre.
    d.Disk_Operation(DS_OP_ADD, 1, 1, 0, &one);
    EXPECT_EQ(Row(d, 0) + Row(d, 1) + Row(d, 2), "000010000");
    // No whole x lies at distance 0 from 1.5, so nothing is added and the text stays as it was.
    d.Disk_Operation(DS_OP_ADD, 1.5, 1, 0, &one);
    EXPECT_EQ(Row(d, 0) + Row(d, 1) + Row(d, 2), "000010000");
    // Radius 1 takes the centre and its four direct neighbours. The corners are about 1.41 away
    // and stay 0, while the centre goes from 1 to 2.
    d.Disk_Operation(DS_OP_ADD, 1, 1, 1, &one);
    EXPECT_EQ(Row(d, 0) + Row(d, 1) + Row(d, 2), "010121010");
    KZRValue sum;
    // Radius 1.5 takes in the corners too, but they hold 0, so the sum is 4 * 1 + 2 = 6.
    d.Get_Disk_Sum(&sum, 1, 1, 1.5);
    EXPECT_EQ(Real(sum), 6.0);
    // Back at radius 1 five cells count, so the divisor is 5. Dividing by the 9 cells of the
    // enclosing square would give a different mean.
    d.Get_Disk_Mean(&sum, 1, 1, 1);
    EXPECT_EQ(Real(sum), 6.0 / 5.0);
    d.Disk_Operation(DS_OP_SET, 0.0 / 0.0, 1, 1, &one); // NaN: nothing
    d.Disk_Operation(DS_OP_SET, 1, 1, 1e300, &one);     // everything, clipped
    EXPECT_EQ(Row(d, 0) + Row(d, 1) + Row(d, 2), "111111111");
}

TEST(CDS_Grid, Statistics)
{
    CDS_Grid g(1, 3);
    FillRow(g, 0, {Num(1)});
    FillRow(g, 1, {Str("a")});
    FillRow(g, 2, {Num(3)});
    KZRValue out;
    // The string is left out of both the sum and the divisor: (1 + 3) / 2 = 2, where dividing by
    // all three cells would give 4 / 3.
    g.Get_Mean(&out, 0, 0, 0, 2);
    EXPECT_EQ(Real(out), 2.0) << "only numbers count";

    CDS_Grid m(1, 3);
    FillRow(m, 0, {Num(2)});
    FillRow(m, 1, {Int32(5)});
    FillRow(m, 2, {Num(5)});
    // The int32 5 comes before the number 5. The kind of the result shows which was kept, so a
    // later cell must be strictly greater to replace it.
    m.Get_Max(&out, 0, 0, 0, 2);
    EXPECT_EQ(out.kind, (uint32_t)KIND_INT32) << "the first of equal cells wins";
    m.Get_Min(&out, 0, 0, 0, 2);
    EXPECT_EQ(Real(out), 2.0);
    KZRValue untouched = Str("keep");
    // The region lies wholly outside the 1x3 grid, so there is no cell to start from and the
    // output value must not be written.
    m.Get_Max(&untouched, 5, 5, 6, 6);
    EXPECT_EQ(TextOf(untouched), "keep") << "an empty region leaves the result";

    // A number then a string warns in either mode; a string then a number only in debug mode.
    CDS_Grid mixed(1, 2);
    FillRow(mixed, 0, {Num(1)});
    FillRow(mixed, 1, {Str("s")});
    CDS_Grid reversed(1, 2);
    FillRow(reversed, 0, {Str("s")});
    FillRow(reversed, 1, {Num(1)});
    const std::string warning = "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n";
    // The flag is global, so it is put back after the loop to keep later tests in the same process
    // unaffected.
    const bool saved = g_DebugMode;
    for (bool debug : {false, true}) {
        g_DebugMode = debug;
        testing::internal::CaptureStdout();
        mixed.Get_Max(&out, 0, 0, 0, 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), warning) << debug;
        testing::internal::CaptureStdout();
        // Radius 1 around (0,0) covers both cells of this grid. The disk version warns with the
        // same text, which names ds_grid_get_max.
        reversed.Get_Disk_Max(&out, 0, 0, 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), debug ? warning : "") << debug;
    }
    g_DebugMode = saved;
}

TEST(CDS_Grid, SearchesFindTheLeftmostColumnFirst)
{
    CDS_Grid g(4, 4);
    KZRValue v = Str("v"), out;
    g.Set(2, 0, &v);
    g.Set(1, 3, &v);
    // Both (2,0) and (1,3) match. Going column by column meets (1,3) first; going row by row would
    // give (2,0). Value_X and Value_Y must report the same cell.
    g.Value_X(&out, 0, 0, 3, 3, &v);
    EXPECT_EQ(Real(out), 1.0);
    g.Value_Y(&out, 0, 0, 3, 3, &v);
    EXPECT_EQ(Real(out), 3.0);
    // This region starts at x = 2, y = 1, which leaves out both matching cells.
    g.Value_Exists(&out, 2, 1, 3, 3, &v);
    EXPECT_EQ(Real(out), 0.0);
    g.Value_Disk_X(&out, 2, 0, 0.5, &v);
    EXPECT_EQ(Real(out), 2.0);
    KZRValue missing = Str("w");
    // Radius 9 covers the whole grid, so -1 here means the value is absent.
    g.Value_Disk_Y(&out, 2, 2, 9, &missing);
    EXPECT_EQ(Real(out), -1.0);
}

TEST(CDS_Grid, RegionCopiesReadEverySourceCellBeforeOverwritingIt)
{
    CDS_Grid g(4, 1);
    FillRow(g, 0, {Str("a"), Str("b"), Str("c"), Str("d")});
    // Source 0..2 moves one cell right onto itself. Copying in place from left to right would
    // smear the first cell into "aaaa".
    g.Grid_Operation(DS_OP_SET, &g, 0, 0, 2, 0, 1, 0);
    EXPECT_EQ(Row(g, 0), "aabc");
    // Now the move goes left, where copying in place from right to left would give "cccc". The
    // last cell is outside the target and keeps its "c".
    g.Grid_Operation(DS_OP_SET, &g, 1, 0, 3, 0, 0, 0);
    EXPECT_EQ(Row(g, 0), "abcc");

    // Onto another grid, cut at its edges, with a negative target.
    CDS_Grid small(2, 2);
    // The source is "abcc" and lands on x = -1..2. Its first and last cells fall outside the
    // target, so x = 0 and 1 receive "b" and "c".
    small.Grid_Operation(DS_OP_SET, &g, 0, 0, 3, 0, -1, 1);
    EXPECT_EQ(Row(small, 0) + Row(small, 1), "00bc");
    // Just the first source cell fits, at x = 1. Adding the string "a" to the number 0 there
    // leaves "a"; the "0" in the expected row is the untouched cell at x = 0.
    small.Grid_Operation(DS_OP_ADD, &g, 0, 0, 3, 0, 1, 0);
    EXPECT_EQ(Row(small, 0), "0a");
    small.Grid_Operation(DS_OP_SET, &g, 0, 0, 3, 0, 2, 0); // starts past the edge: nothing
    // The smallest int as target: its negation does not fit an int, so the distance to cut off
    // cannot be found by plain negation.
    small.Grid_Operation(DS_OP_SET, &g, 0, 0, 3, 0, -2147483647 - 1, 0);
    EXPECT_EQ(Row(small, 0) + Row(small, 1), "0abc");
}

TEST(CDS_Grid, SortOrdersRowsByAColumn)
{
    CDS_Grid g(2, 4);
    FillRow(g, 0, {Num(3), Str("c")});
    FillRow(g, 1, {Num(1), Str("a")});
    FillRow(g, 2, {Num(4), Str("d")});
    FillRow(g, 3, {Num(2), Str("b")});
    const std::string before = Take(g.WriteToString());
    // Columns -1 and 2 are outside 0..1, and such a sort must leave the grid as it was.
    g.Sort(-1, 1);
    g.Sort(2, 1);
    EXPECT_EQ(Take(g.WriteToString()), before);
    // The sort key is column 0 but column 1 is checked, which proves that whole rows move
    // together. A negative last argument below reverses the order.
    g.Sort(0, 1);
    EXPECT_EQ(Column(g, 1), "abcd");
    g.Sort(0, -1);
    EXPECT_EQ(Column(g, 1), "dcba");
    EXPECT_EQ(Column(g, 0), "4321");
}

TEST(CDS_Grid, ShuffleKeepsTheCells)
{
    CDS_Grid g(3, 2);
    FillRow(g, 0, {Str("a"), Str("b"), Str("c")});
    FillRow(g, 1, {Str("d"), Str("e"), Str("f")});
    g.Shuffle();
    // The new order is random, so the cells are sorted before comparing; this shows that none was
    // lost or doubled.
    std::string cells = Row(g, 0) + Row(g, 1);
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, "abcdef");
}

TEST(CDS_Grid, TextRoundTripsColumnByColumn)
{
    CDS_Grid g(2, 2);
    FillRow(g, 0, {Num(1), Num(2)});
    FillRow(g, 1, {Num(3), Str("x")});
    // A grid without cells writes 24 characters and a 1x1 grid 48, so the cells begin at offset 24
    // and each of these numbers takes 24 characters.
    const std::string text = Take(g.WriteToString());
    // Column 0 first: (0,0) = 1, (0,1) = 3.
    EXPECT_EQ(text.substr(24, 48), "00000000000000000000F03F000000000000000000000840");
    CDS_Grid back(0, 0);
    EXPECT_TRUE(back.ReadFromString(text.c_str(), false));
    EXPECT_EQ(Row(back, 1), "3x");
    CDS_Grid copy(5, 5);
    // Assign must take over the size as well: the 5x5 grid becomes 2x2, or the texts would differ.
    copy.Assign(&back);
    EXPECT_EQ(Take(copy.WriteToString()), text);
    KZRValue z = Str("z");
    copy.Clear(&z);
    EXPECT_EQ(Row(copy, 0) + Row(copy, 1), "zzzz");
}
