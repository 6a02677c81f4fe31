// Paths: the computed polylines (straight and smooth, open and closed), lengths and times,
// positions, transforms, drawing through the user primitive, and the path table.
#include "core/Errors.h"
#include "gameplay/Path.h"
#include "render/Primitives.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

using testing::HasSubstr;

namespace {

// Checks the path code by building small paths with hand-computable geometry and comparing the
// results. Fill applies the settings and then the points; Polyline, ExpectPolyline and At read
// back the computed line and positions along it. Path objects are local to their tests, but
// drawing writes into global primitive state and the table tests share one global table, which
// their fixture sets up and clears around each test.
struct SXY {
    float x, y;
};

// A path of the points (speed 100 unless given).
void Fill(CPath& p, int kind, bool closed, int precision, std::initializer_list<SPathPoint> points)
{
    p.SetKind(kind);
    p.SetClosed(closed);
    p.SetPrecision(precision);
    for (const SPathPoint& q : points)
        p.AddPoint(q.x, q.y, q.speed);
}

std::vector<SXY> Polyline(const CPath& p)
{
    std::vector<SXY> out;
    for (int i = 0; i < p.GetInternalCount(); ++i)
        out.push_back({p.GetInternalPoint(i).x, p.GetInternalPoint(i).y});
    return out;
}

void ExpectPolyline(const CPath& p, std::initializer_list<SXY> want)
{
    std::vector<SXY> got = Polyline(p);
    // Stops here on a size mismatch, since the loop below indexes got by the length of want.
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (const SXY& w : want) {
        EXPECT_FLOAT_EQ(got[i].x, w.x) << "point " << i;
        EXPECT_FLOAT_EQ(got[i].y, w.y) << "point " << i;
        ++i;
    }
}

SXY At(const CPath& p, float t)
{
    float x, y, speed;
    p.GetPosition(t, x, y, speed);
    return {x, y};
}

} // namespace

TEST(Path, ComputedPolylines)
{
    {
        SCOPED_TRACE("open smooth at precision 1: the corner's curve midpoint between the ends");
        CPath p;
        Fill(p, 1, false, 1, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}});
        // The curve runs between the edge midpoints (50, 0) and (100, 50) with the corner (100, 0)
        // as control point. Halfway, x is 50/4 + 100/2 + 100/4 = 87.5 and y is 50/4 = 12.5.
        ExpectPolyline(p, {{0, 0}, {87.5f, 12.5f}, {100, 100}});
    }
    {
        SCOPED_TRACE("open smooth with two points: a straight segment");
        CPath p;
        Fill(p, 1, false, 4, {{0, 0, 100}, {30, 40, 100}});
        // With two points there is no inner corner to round, so the precision of 4 adds nothing.
        ExpectPolyline(p, {{0, 0}, {30, 40}});
        EXPECT_FLOAT_EQ(p.GetPathLength(), 50.0f);
    }
    {
        SCOPED_TRACE("straight closed: back to the first point");
        CPath p;
        Fill(p, 0, true, 4, {{0, 0, 100}, {10, 0, 100}, {10, 10, 100}});
        ExpectPolyline(p, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
        // Two sides of 10 plus the closing diagonal from (10, 10) to (0, 0).
        EXPECT_FLOAT_EQ(p.GetPathLength(), 20.0f + sqrtf(200.0f));
    }
    {
        SCOPED_TRACE("one point, straight closed: that point twice, length 0");
        CPath p;
        Fill(p, 0, true, 4, {{7, 8, 100}});
        ExpectPolyline(p, {{7, 8}, {7, 8}});
        EXPECT_EQ(p.GetPathLength(), 0.0f);
        // With a total length of 0 there is no distance to divide by, yet the position must still
        // be the point itself.
        EXPECT_FLOAT_EQ(At(p, 0.5f).x, 7.0f);
    }
    {
        SCOPED_TRACE("closed smooth: a loop whose last point is its first");
        CPath p;
        Fill(p, 1, true, 3, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}});
        std::vector<SXY> line = Polyline(p);
        ASSERT_GE(line.size(), 5u);
        EXPECT_EQ(line.front().x, line.back().x);
        EXPECT_EQ(line.front().y, line.back().y);
        // The control points only pull the curve towards them, so a line point equal to a corner
        // would mean the loop was computed straight.
        for (const SXY& q : line)
            EXPECT_FALSE((q.x == 0 || q.x == 100) && (q.y == 0 || q.y == 100)) << "passes through no corner";
    }
    {
        SCOPED_TRACE("closed smooth at precision 0: no piece points, an empty polyline");
        CPath p;
        Fill(p, 1, true, 0, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}});
        EXPECT_EQ(p.GetInternalCount(), 0);
        EXPECT_EQ(p.GetPathLength(), 0.0f);
        // Positions come from the computed polyline, so three stored points do not help when that
        // line is empty.
        EXPECT_FLOAT_EQ(At(p, 0.5f).x, 0.0f);
    }
}

TEST(Path, LengthTimeAndPositions)
{
    CPath fast, slow, empty;
    Fill(fast, 0, false, 4, {{0, 0, 100}, {100, 0, 100}});
    Fill(slow, 0, false, 4, {{0, 0, 50}, {100, 0, 50}});
    EXPECT_FLOAT_EQ(fast.GetPathTime(), 100.0f) << "speed 100 at both ends: the length";
    // Time is length divided by speed/100: 100 / 0.5 = 200 here.
    EXPECT_FLOAT_EQ(slow.GetPathTime(), 2.0f * fast.GetPathTime()) << "speed 50: twice the time";

    EXPECT_EQ(empty.GetPathLength(), 0.0f);
    EXPECT_EQ(empty.GetPathTime(), 0.0f);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        // Starting from 1 shows that the outputs are really written, including the default speed
        // of 100.
        float x = 1, y = 1, speed = 1;
        empty.GetPosition(t, x, y, speed);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(speed, 100.0f);
    }

    CPath corner;
    Fill(corner, 0, false, 4, {{0, 0, 100}, {100, 0, 50}, {100, 100, 100}});
    // Both legs are 100 long, 200 in all. At t 0.25 the position is 50 along, halfway down the
    // first leg, so x is 50 and the speed is midway between 100 and 50, which is 75. A t outside 0
    // to 1 gives the nearest end.
    const struct {
        float t, x, y, speed;
    } cases[] = {{0.5f, 100, 0, 50},     {0.25f, 50, 0, 75},     {0.75f, 100, 50, 75},
                 {-1.0f, 0, 0, 100},     {2.0f, 100, 100, 100},  {1.0f, 100, 100, 100}};
    for (const auto& c : cases) {
        float x, y, speed;
        corner.GetPosition(c.t, x, y, speed);
        EXPECT_FLOAT_EQ(x, c.x) << "t " << c.t;
        EXPECT_FLOAT_EQ(y, c.y) << "t " << c.t;
        EXPECT_FLOAT_EQ(speed, c.speed) << "t " << c.t;
    }
    EXPECT_FLOAT_EQ(corner.XPosition(0.25f), 50.0f);
    EXPECT_FLOAT_EQ(corner.YPosition(0.75f), 50.0f);
    EXPECT_FLOAT_EQ(corner.Speed(0.25f), 75.0f);
}

TEST(Path, SettingsAndPoints)
{
    CPath p;
    EXPECT_EQ(p.GetKind(), 0);
    EXPECT_TRUE(p.GetClosed());
    EXPECT_EQ(p.GetPrecision(), 4);
    // The setter turns any kind but 1 into 0. The chunk reader differs: it keeps a kind such as 7
    // as read.
    const struct {
        int set, kind;
    } kinds[] = {{1, 1}, {2, 0}, {-1, 0}, {0, 0}};
    for (const auto& k : kinds) {
        p.SetKind(k.set);
        EXPECT_EQ(p.GetKind(), k.kind) << k.set;
    }
    // Precision is held to the range 0 to 8.
    const struct {
        int set, precision;
    } precisions[] = {{9, 8}, {-1, 0}, {5, 5}};
    for (const auto& c : precisions) {
        p.SetPrecision(c.set);
        EXPECT_EQ(p.GetPrecision(), c.precision) << c.set;
    }

    // AddPoint returns the index of the new point.
    EXPECT_EQ(p.AddPoint(1, 1, 100), 0);
    EXPECT_EQ(p.AddPoint(3, 3, 100), 1);
    // Inserts before index 1, so (3, 3) moves up to index 2.
    p.InsertPoint(1, 2, 2, 50);
    p.InsertPoint(4, 9, 9, 9); // past the end: nothing
    p.ChangePoint(0, 0, 0, 10);
    p.ChangePoint(3, 9, 9, 9); // nothing
    p.DeletePoint(-1);         // nothing
    ASSERT_EQ(p.GetCount(), 3);
    EXPECT_EQ(p.GetPoint(0).speed, 10.0f);
    EXPECT_EQ(p.GetPoint(1).x, 2.0f);
    EXPECT_EQ(p.GetPoint(2).x, 3.0f);
    const SPathPoint& none = p.GetPoint(3);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.speed, 1.0f);

    // The source grows while it is being copied, so the number of points to copy has to be that
    // from before the call: 3 become 6, and index 5 repeats the old index 2.
    p.Append(&p);
    EXPECT_EQ(p.GetCount(), 6) << "appending a path to itself doubles its points";
    EXPECT_EQ(p.GetPoint(5).x, 3.0f);
    p.DeletePoint(0);
    EXPECT_EQ(p.GetCount(), 5);
    p.Clear();
    EXPECT_EQ(p.GetCount(), 0);
    EXPECT_EQ(p.GetInternalCount(), 0);
    EXPECT_EQ(p.GetPrecision(), 5) << "clearing keeps the settings";
}

TEST(Path, Transforms)
{
    CPath p;
    Fill(p, 0, false, 4, {{0, 0, 100}, {10, 0, 100}});
    // Turns about the centre (5, 0). The first point lies 5 to the left and ends at y 5, which is
    // counterclockwise on a screen where y grows downwards. The comparisons allow a small error
    // because the cosine of 90 degrees is not exactly 0 in floating point.
    p.Rotate(90);
    EXPECT_NEAR(p.GetPoint(0).x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.GetPoint(0).y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.GetPoint(1).x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.GetPoint(1).y, -5.0f, 1e-5f);

    CPath q;
    Fill(q, 0, false, 4, {{0, 0, 100}, {10, 20, 50}});
    // The transforms below build on each other. Mirror reflects x about the centre 5, and Flip
    // reflects y about 10, leaving the points at (10, 20) and (0, 0).
    q.Mirror();
    EXPECT_EQ(q.GetPoint(0).x, 10.0f);
    EXPECT_EQ(q.GetPoint(1).x, 0.0f);
    q.Flip();
    EXPECT_EQ(q.GetPoint(0).y, 20.0f);
    // Each x moves to twice its distance from 5: 10 becomes 15 and 0 becomes -5. The shift by (1,
    // 2) then takes the second point to (-4, 2).
    q.Scale(2, 1);
    EXPECT_EQ(q.GetPoint(0).x, 15.0f) << "scaled about the centre (5, 10)";
    q.Shift(1, 2);
    EXPECT_EQ(q.GetPoint(1).x, -4.0f);
    EXPECT_EQ(q.GetPoint(1).y, 2.0f);
    q.Reverse();
    EXPECT_EQ(q.GetPoint(0).x, -4.0f);
    EXPECT_EQ(q.GetPoint(0).speed, 50.0f) << "speeds move with their points";
    // Reads the computed line rather than the stored points, so it fails if Reverse does not
    // recompute.
    EXPECT_FLOAT_EQ(q.XPosition(0), -4.0f) << "the polyline follows";

    CPath one;
    Fill(one, 0, false, 4, {{3, 4, 100}});
    one.Reverse();
    EXPECT_EQ(one.GetPoint(0).x, 3.0f);
    float cx = 1, cy = 1;
    // An empty path has no bounds to average, and its centre is the origin. The outputs start at 1
    // to show they are written.
    CPath().Center(cx, cy);
    EXPECT_EQ(cx, 0.0f);
    EXPECT_EQ(cy, 0.0f);
}

TEST(Path, DrawsALineStripEveryFourPixels)
{
    CPath p;
    Fill(p, 0, false, 4, {{10, 10, 100}, {50, 10, 100}});
    g_NumPrims = 0;
    p.Draw(100, 200, false);
    EXPECT_EQ(g_PrimType, 3);
    EXPECT_EQ(g_PrimTexture, -1);
    // Ten pieces of 4 pixels need eleven vertices, one more than the pieces.
    ASSERT_EQ(g_NumPrims, 11) << "length 40: ten pieces";
    // In relative mode the path's own start (10, 10) is subtracted, so the first vertex lands
    // exactly on the given position.
    EXPECT_FLOAT_EQ(prim_v[0].x, 100.0f) << "relative: starts at (x, y)";
    EXPECT_FLOAT_EQ(prim_v[0].y, 200.0f);
    EXPECT_FLOAT_EQ(prim_v[1].x, 104.0f);
    EXPECT_FLOAT_EQ(prim_v[10].x, 140.0f);

    p.Draw(100, 200, true);
    EXPECT_FLOAT_EQ(prim_v[0].x, 110.0f) << "absolute: offset by (x, y)";
    EXPECT_FLOAT_EQ(prim_v[0].y, 210.0f);

    CPath shortPath;
    Fill(shortPath, 0, false, 4, {{0, 0, 100}, {2, 0, 100}});
    g_NumPrims = 0;
    // Preset to a value Draw does not use for its line strip, so an unchanged 0 proves that Draw
    // returned before starting a primitive.
    g_PrimType = 0;
    shortPath.Draw(0, 0, true);
    EXPECT_EQ(g_PrimType, 0) << "length 2 rounds to no piece: nothing drawn";

    CPath longPath;
    Fill(longPath, 0, false, 4, {{0, 0, 100}, {8000, 0, 100}});
    longPath.Draw(0, 0, true);
    // Length 8000 asks for 2000 pieces, but the strip ends after 1000. Vertex 1000 is therefore at
    // 1000/2000 of the path, x 4000: the strip is cut short, not stretched to reach the end.
    ASSERT_EQ(g_NumPrims, 1001) << "the primitive's limit cuts a long path";
    EXPECT_FLOAT_EQ(prim_v[1000].x, 4000.0f) << "vertices keep their places along the whole path";
}

class PathTable : public testing::Test {
protected:
    // The table is global, so each test starts from an empty one and leaves nothing for the next.
    void SetUp() override { Path_Init(); }
    void TearDown() override { Path_Quit(); }
};

TEST_F(PathTable, AddDuplicateAssignDelete)
{
    EXPECT_EQ(Path_Add(), 0);
    Path_Data(0)->AddPoint(1, 2, 100);
    EXPECT_EQ(Path_Duplicate(0), 1);
    // The default name is made from the slot index.
    EXPECT_STREQ(Path_Name(1), "__newpath1");
    EXPECT_EQ(Path_Data(1)->GetCount(), 1);
    EXPECT_EQ(Path_Find("__newpath1"), 1);

    EXPECT_TRUE(Path_Delete(1));
    // The first call emptied the slot, so there is nothing left to delete. The slot itself stays,
    // and Path_Number still counts it.
    EXPECT_FALSE(Path_Delete(1));
    EXPECT_EQ(Path_Find("__newpath1"), -1) << "a deleted path is not found";
    EXPECT_STREQ(Path_Name(1), "<undefined>");
    EXPECT_EQ(Path_Duplicate(1), -1);
    EXPECT_EQ(Path_Number(), 2) << "no slot added for a missing path";

    EXPECT_TRUE(Path_Assign(1, 0)) << "into an empty slot";
    // The slot gets the default name for its own index, not the name of the source.
    EXPECT_STREQ(Path_Name(1), "__newpath1");
    EXPECT_EQ(Path_Data(1)->GetPoint(0).y, 2.0f);
    EXPECT_FALSE(Path_Assign(2, 0)) << "no such slot";
    EXPECT_FALSE(Path_Assign(0, 5)) << "no source";
    {
        KZErrorCapture errors;
        EXPECT_FALSE(Path_Assign(0, 0));
        EXPECT_THAT(errors.Text(), HasSubstr("ERROR: Can not assign a path to itself!"));
    }
    EXPECT_EQ(Path_Add(), 2) << "new paths are appended, deleted slots are not reused";
    EXPECT_EQ(Path_Data(-1), nullptr);
    // Slots 0 to 2 exist by now, so 3 is the first index past the end.
    EXPECT_FALSE(Path_Exists(3));
}
