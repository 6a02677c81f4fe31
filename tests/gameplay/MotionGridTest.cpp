// Motion-planning grids through the script functions: breadth-first routes with and without
// diagonals, cells marked by cell, rectangle and instance, the copy into a ds_grid, refused
// sizes and ids.
#include "GameplayGame.h"

#include "core/Errors.h"
#include "gameplay/MotionGrid.h"
#include "gameplay/Path.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// Drives the mp_grid script functions and checks them by reading back what they leave behind:
// cells through mp_grid_get_cell, routes through the path. The fixture loads a room with one 32x32
// instance, which serves as the caller, and adds the path that receives the routes. Tests make
// their own grids and expect the first id to be 0, so no grid may outlive its test. A search both
// writes the path and uses the grid's cells as scratch space, which is why routes and cells are
// checked together.
struct SXY {
    float x, y;
    // Exact float comparison holds here because the expected points are small whole numbers: cell
    // centres such as 16, 48 and 80, or the start and goal as passed in.
    bool operator==(const SXY& o) const { return x == o.x && y == o.y; }
};

// Lets a failed comparison of routes print coordinates instead of raw bytes. It has to stay in the
// same namespace as the struct, or gtest will not find it.
std::ostream& operator<<(std::ostream& os, const SXY& p) { return os << "(" << p.x << ", " << p.y << ")"; }

class MotionGrid : public GameplayGame {
protected:
    void SetUp() override
    {
        // The block stands off the 32-pixel raster on purpose of the cell tests: its box runs from
        // 40 to 71, so it reaches columns 40/32 = 1 and 71/32 = 2, and the same rows.
        LoadGame(R"({"header": {"projectName": "Grids"},
            "objects": [{"name": "obj_block", "sprite": 0}],
            "rooms": [{"name": "room0", "instances": [{"x": 40, "y": 40, "object": 0}]}]})");
        Begin();
        m_self = Instance_Find(100001);
        // A fatal failure here keeps the test body from running, so tests can use the instance
        // without a null check.
        ASSERT_NE(m_self, nullptr);
        m_path = Path_Add();
    }
    void TearDown() override
    {
        // Drops the grids before the base class takes the game down, so that ids start from 0
        // again in the next test.
        FINALIZE_Motion_Grid();
        GameplayGame::TearDown();
    }
    double Ask(const char* name, const std::vector<KZRValue>& args) { return GameNumber(m_self, name, args); }
    // A grid of 32-pixel cells at (0, 0).
    int Grid(int columns, int rows)
    {
        // Grid(3, 3) covers pixels 0 to 95 both ways, and the centre of column X lies at 32 * X +
        // 16. A refused creation comes back as -1.
        return (int)Ask("mp_grid_create", {Num(0), Num(0), Num(columns), Num(rows), Num(32), Num(32)});
    }
    // Answers 1 when a route was written to the path and 0 when the search was refused. After a 0
    // the path still holds the previous route, so check the result before trusting Points.
    double Search(int grid, float x1, float y1, float x2, float y2, bool diagonal)
    {
        return Ask("mp_grid_path", {Num(grid), Num(m_path), Num(x1), Num(y1), Num(x2), Num(y2), Num(diagonal)});
    }
    // Copies the points out, because the next search overwrites the same path. The path must
    // exist: its data is used without a null check.
    std::vector<SXY> Points() const
    {
        std::vector<SXY> out;
        const CPath* p = Path_Data(m_path);
        for (int i = 0; i < p->GetCount(); ++i)
            out.push_back({p->GetPoint(i).x, p->GetPoint(i).y});
        return out;
    }
    // Every cell 0 or -1; the blocked ones as "X,Y" pairs.
    std::string Blocked(int grid, int columns, int rows)
    {
        std::string out;
        for (int X = 0; X < columns; ++X)
            for (int Y = 0; Y < rows; ++Y) {
                // Cells outside the grid and cells of a missing grid also answer -1, so sizes
                // larger than the grid's would be listed as blocked. The column loop is the outer
                // one, so expected strings are sorted by X, then Y.
                const double v = Ask("mp_grid_get_cell", {Num(grid), Num(X), Num(Y)});
                EXPECT_TRUE(v == 0 || v == -1) << X << "," << Y << " holds " << v;
                if (v == -1)
                    out += (out.empty() ? "" : " ") + std::to_string(X) + "," + std::to_string(Y);
            }
        return out;
    }

    CInstance* m_self = nullptr;
    int m_path = -1;
};

TEST_F(MotionGrid, SearchesFindShortestRoutes)
{
    const int grid = Grid(3, 3);
    ASSERT_EQ(grid, 0);
    // The cases share one grid and one path. Without diagonals several routes of four steps exist;
    // tracing back from (80, 80) with left tried first gives (48, 80), (16, 80), then up, hence
    // down first in the result. In the third case the diagonal from (16, 16) to (48, 48) would
    // brush the blocked cell 1,0, so the route takes four straight steps.
    const struct {
        const char* what;
        bool blockMiddleTop;
        float x1, y1, x2, y2;
        bool diagonal;
        std::vector<SXY> route;
    } cases[] = {
        {"diagonal", false, 16, 16, 80, 80, true, {{16, 16}, {48, 48}, {80, 80}}},
        {"straight: back left, right, up, down", false, 16, 16, 80, 80, false,
         {{16, 16}, {16, 48}, {16, 80}, {48, 80}, {80, 80}}},
        {"no diagonal beside a blocked cell", true, 16, 16, 80, 16, true,
         {{16, 16}, {16, 48}, {48, 48}, {80, 48}, {80, 16}}},
        {"one cell: start to goal", true, 3, 5, 20, 30, true, {{3, 5}, {20, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets or clears the cell for each case, since the grid carries over. The last case leaves
        // 1,0 blocked, which the list of cells further down counts on.
        GameCall(m_self, c.blockMiddleTop ? "mp_grid_add_cell" : "mp_grid_clear_cell", {Num(grid), Num(1), Num(0)});
        EXPECT_EQ(Search(grid, c.x1, c.y1, c.x2, c.y2, c.diagonal), 1.0);
        EXPECT_EQ(Points(), c.route);
        const CPath* p = Path_Data(m_path);
        EXPECT_EQ(p->GetKind(), 0);
        EXPECT_FALSE(p->GetClosed());
        EXPECT_EQ(p->GetPoint(0).speed, 100.0f);
        // A distance left in a cell would be neither 0 nor -1 and fail inside Blocked; it would
        // also disturb the next search on this grid.
        EXPECT_EQ(Blocked(grid, 3, 3), c.blockMiddleTop ? "1,0" : "") << "distances cleared after the search";
    }

    // Refused searches leave the path as it was.
    const std::vector<SXY> before = Points();
    GameCall(m_self, "mp_grid_add_cell", {Num(grid), Num(2), Num(2)});
    EXPECT_EQ(Search(grid, 16, 16, 80, 80, true), 0.0) << "blocked goal";
    EXPECT_EQ(Search(grid, 80, 80, 16, 16, true), 0.0) << "blocked start";
    // 96 / 32 = 3 is the first column past the grid's 0 to 2.
    EXPECT_EQ(Search(grid, 16, 16, 96, 16, true), 0.0) << "goal past the right edge";
    EXPECT_EQ(Search(grid, 16, -1, 16, 16, true), 0.0) << "start above the grid";
    // Fills row 1 from column 0 to 95/32 = 2. The goal cell 0,2 is itself free, so only the
    // missing way through can refuse the next search.
    GameCall(m_self, "mp_grid_add_rectangle", {Num(grid), Num(0), Num(32), Num(95), Num(63)});
    EXPECT_EQ(Search(grid, 16, 16, 16, 80, true), 0.0) << "walled off";
    EXPECT_EQ(Points(), before);
    EXPECT_EQ(Blocked(grid, 3, 3), "0,1 1,0 1,1 2,1 2,2");
    // Start and goal are the same point, so nothing but the unknown id stands in the way.
    EXPECT_EQ(Search(7, 16, 16, 16, 16, true), 0.0) << "no such grid";
}

// With diagonals allowed, the cells d steps from the start form a ring of 8 * d cells. The ring
// passes 4096 at d = 513 (4104 cells), and the goal lies 600 steps out.
TEST_F(MotionGrid, LongSearchesGrowTheQueue)
{
    // From the middle of a wide open grid the frontier passes the queue's first 4096 entries.
    const int grid = Grid(1200, 1200);
    ASSERT_EQ(Search(grid, 600 * 32 + 16, 600 * 32 + 16, 16, 16, true), 1.0);
    const std::vector<SXY> route = Points();
    ASSERT_EQ(route.size(), 601u) << "600 diagonal steps";
    // Only a route that goes diagonally at each step covers 600 columns and 600 rows in 600 steps,
    // so x and y must stay equal.
    for (size_t i = 0; i < route.size(); ++i)
        EXPECT_EQ(route[i].x, route[i].y) << i;
    // About 27152.9 pixels; the tolerance absorbs rounding over 600 float segments.
    EXPECT_NEAR(Path_Data(m_path)->GetPathLength(), 600.0f * 32.0f * sqrtf(2.0f), 1.0f);
    EXPECT_EQ(Ask("mp_grid_get_cell", {Num(grid), Num(600), Num(600)}), 0.0);
}

TEST_F(MotionGrid, RectanglesAndInstancesMarkCells)
{
    const int grid = Grid(4, 4);
    // The x corners come in reverse order. Division truncates towards zero: -10/32 gives column 0
    // and -40/32 gives -1, which is clipped away, while rows run from 20/32 = 0 to 40/32 = 1.
    GameCall(m_self, "mp_grid_add_rectangle", {Num(grid), Num(-10), Num(20), Num(-40), Num(40)});
    EXPECT_EQ(Blocked(grid, 4, 4), "0,0 0,1") << "less than a cell to the left still falls in column 0";
    GameCall(m_self, "mp_grid_clear_rectangle", {Num(grid), Num(-100), Num(-100), Num(1000), Num(1000)});
    EXPECT_EQ(Blocked(grid, 4, 4), "");
    // Both -40/32 and -33/32 truncate to -1, so no column of the grid is reached.
    GameCall(m_self, "mp_grid_add_rectangle", {Num(grid), Num(-40), Num(0), Num(-33), Num(0)});
    EXPECT_EQ(Blocked(grid, 4, 4), "") << "a whole cell to the left: nothing";

    GameCall(m_self, "mp_grid_add_instances", {Num(grid), Num(0), Num(0)});
    EXPECT_EQ(Blocked(grid, 4, 4), "1,1 1,2 2,1 2,2") << "the box from 40 to 71";
    GameCall(m_self, "mp_grid_clear_all", {Num(grid)});
    EXPECT_EQ(Blocked(grid, 4, 4), "");
    GameCall(m_self, "mp_grid_add_instances", {Num(grid), Num(-3), Num(1)});
    EXPECT_EQ(Blocked(grid, 4, 4), "1,1 1,2 2,1 2,2") << "precise: a sprite without a mask is its box";

    // Cells outside the grid and grids that do not exist are ignored.
    GameCall(m_self, "mp_grid_add_cell", {Num(grid), Num(4), Num(0)});
    GameCall(m_self, "mp_grid_add_cell", {Num(grid), Num(-1), Num(0)});
    GameCall(m_self, "mp_grid_add_cell", {Num(9), Num(0), Num(0)});
    // The same -1 as for a blocked cell: a script cannot tell the two apart from this answer.
    EXPECT_EQ(Ask("mp_grid_get_cell", {Num(grid), Num(4), Num(0)}), -1.0);
    EXPECT_EQ(Ask("mp_grid_get_cell", {Num(9), Num(0), Num(0)}), -1.0);
    EXPECT_EQ(Blocked(grid, 4, 4), "1,1 1,2 2,1 2,2");
}

TEST_F(MotionGrid, CopiesIntoADsGridOfTheSameSize)
{
    const int grid = Grid(3, 2);
    GameCall(m_self, "mp_grid_add_cell", {Num(grid), Num(2), Num(1)});
    const double same = Ask("ds_grid_create", {Num(3), Num(2)});
    // Also six cells, but with the sides swapped, so comparing cell counts alone would wrongly
    // accept it.
    const double other = Ask("ds_grid_create", {Num(2), Num(3)});
    // 7 is a value no motion grid cell holds, so any copying would show.
    GameCall(m_self, "ds_grid_set", {Num(other), Num(0), Num(0), Num(7)});
    {
        KZErrorCapture errors;
        GameCall(m_self, "mp_grid_to_ds_grid", {Num(grid), Num(other)});
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_THAT(errors.Text(), HasSubstr("Error, grid sizes do not match (mp_grid_to_ds_grid) \n"));
    }
    EXPECT_EQ(Ask("ds_grid_get", {Num(other), Num(0), Num(0)}), 7.0) << "nothing copied";
    {
        // A fresh capture starts counting at 0, hence 2 here and not 3.
        KZErrorCapture errors;
        GameCall(m_self, "mp_grid_to_ds_grid", {Num(5), Num(same)});
        GameCall(m_self, "mp_grid_to_ds_grid", {Num(grid), Num(-1)});
        EXPECT_EQ(errors.Count(), 2);
        EXPECT_THAT(errors.Text(), HasSubstr("Invalid source or destination grid"));
    }
    GameCall(m_self, "mp_grid_to_ds_grid", {Num(grid), Num(same)});
    EXPECT_EQ(Ask("ds_grid_get", {Num(same), Num(2), Num(1)}), -1.0);
    EXPECT_EQ(Ask("ds_grid_get", {Num(same), Num(1), Num(1)}), 0.0);
}

TEST_F(MotionGrid, CreationRefusesBadSizesAndReusesIds)
{
    // The last row's product is 10,000,000,000, which wraps to the harmless-looking 1,410,065,408
    // in 32 bits, so the size has to be judged in a wider type.
    const struct {
        int columns, rows, width, height;
        const char* message;
    } refused[] = {
        {10, 10, 0, 32, "cell width and height"},
        {10, 10, 32, -1, "cell width and height"},
        {-1, 10, 32, 32, "columns and rows"},
        {100000, 100000, 1, 1, "100000 x 100000 cells are more than"},
    };
    for (const auto& c : refused) {
        KZErrorCapture errors;
        EXPECT_EQ(Ask("mp_grid_create", {Num(0), Num(0), Num(c.columns), Num(c.rows), Num(c.width), Num(c.height)}),
                  -1.0);
        EXPECT_EQ(errors.Count(), 1) << c.message;
        EXPECT_THAT(errors.Text(), HasSubstr(c.message));
    }
    // The refused creations above used up no id.
    EXPECT_EQ(Grid(2, 2), 0);
    EXPECT_EQ(Grid(0, 5), 1) << "an empty grid is allowed";
    EXPECT_EQ(Search(1, 0, 0, 0, 0, true), 0.0) << "nothing lies inside it";
    GameCall(m_self, "mp_grid_destroy", {Num(0)});
    EXPECT_EQ(Ask("mp_grid_get_cell", {Num(0), Num(0), Num(0)}), -1.0);
    EXPECT_EQ(Grid(2, 2), 0) << "a destroyed grid's id is handed out again";
    // Id 1 still belongs to the empty grid, so the next free one is 2.
    EXPECT_EQ(Grid(2, 2), 2);
    GameCall(m_self, "mp_grid_draw", {Num(0)});
}

TEST_F(MotionGrid, AMissingPathIsReported)
{
    const int grid = Grid(3, 3);
    KZErrorCapture errors;
    KZRValue r = GameCall(m_self, "mp_grid_path", {Num(grid), Num(9), Num(16), Num(16), Num(80), Num(80), Num(1)});
    EXPECT_THAT(errors.Text(), HasSubstr("Trying to assign to a non-existing path."));
    // A missing path gives undefined, unlike a refused search, which gives 0. The mask keeps only
    // the kind bits for the comparison.
    EXPECT_EQ(r.kind & KIND_MASK, (uint32_t)KIND_UNDEFINED) << "no result";
}

} // namespace
