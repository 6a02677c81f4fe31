// The geometry functions through the function table: points and rectangles against
// rectangles, triangles and circles, edges included or not as each test has it.
#include "GameplayGame.h"

#include "gameloop/QSLFunctions.h"

namespace {

class GeometryFunctions : public testing::Test {
protected:
    void SetUp() override { InitGameFunctions(); }
    void TearDown() override { FINALIZE_Code_Function(); }
};

TEST_F(GeometryFunctions, Table)
{
    const struct {
        const char* name;
        std::vector<double> args;
        double answer;
    } cases[] = {
        {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {10, 0, 0, 0, 10, 10}, 1}, // on the edge
        {"point_in_rectangle", {5, 5, 10, 10, 0, 0}, 0},  // corners not reordered
        {"point_in_rectangle", {10.5, 5, 0, 0, 10, 10}, 0},
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0}, // u + v = 1 on the far edge
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {-1, 2, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {1, 1, 0, 0, 5, 5, 10, 10}, 0}, // degenerate
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.01, 0, 0, 5}, 0},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2}, // sharing an edge
        {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},  // with itself
        {"rectangle_in_rectangle", {10, 10, 2, 2, 0, 0, 20, 20}, 1},  // normalised
        {"rectangle_in_rectangle", {0, 0, 30, 30, 5, 5, 10, 10}, 2},  // around the other
        {"rectangle_in_rectangle", {0, 0, 10, 10, 11, 0, 20, 10}, 0},
        {"rectangle_in_triangle", {-100, -100, 100, 100, 0, 0, 10, 0, 0, 10}, 0}, // around a small triangle
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {1, 1, 20, 2, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_circle", {0, 0, 10, 10, 5, 5, 3}, 2}, // centre inside, no corner within
        {"rectangle_in_circle", {0, 0, 10, 10, 5, 5, 8}, 1},
        {"rectangle_in_circle", {0, 0, 10, 10, 20, 5, 9}, 0},
        {"rectangle_in_circle", {0, 0, 10, 10, 20, 5, 10}, 2}, // touches the right edge
    };
    for (const auto& c : cases) {
        std::vector<KZRValue> args;
        for (double d : c.args)
            args.push_back(Num(d));
        EXPECT_EQ(GameNumber(nullptr, c.name, args), c.answer) << c.name << " case " << (&c - cases);
    }
}

} // namespace
