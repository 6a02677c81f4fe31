// The graphic family's registration as a whole: 297 names in one run between the game family and
// the action family, display_get_width first, shader_enable_corner_id just before the tile
// names, the antialiasing names last.
#include "gameloop/RunningGame.h"

#include "core/Functions.h"

#include <gtest/gtest.h>

namespace {

using GraphicFamily = RunningGame;

int IndexOfName(const char* name)
{
    int index = -1;
    EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
    return index;
}

TEST_F(GraphicFamily, RegistersTwoHundredNinetySevenNamesInGroupOrder)
{
    Load(R"({"header": {"projectName": "GraphicFamily"}, "rooms": [{"name": "room0"}]})");
    const int first = IndexOfName("display_get_width");
    const int last = IndexOfName("draw_get_swf_aa_level");
    EXPECT_EQ(last - first + 1, 297);
    EXPECT_EQ(IndexOfName("shader_enable_corner_id") + 1, IndexOfName("tile_get_x"));
    EXPECT_LT(IndexOfName("rectangle_in_circle"), first) << "after the game family";
}

} // namespace
