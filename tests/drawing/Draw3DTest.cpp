// The depth of 2D drawing: clamped to the range the 2D projection shows in 3D mode and in the
// new format, 0 in legacy 2D whatever is asked.
#include "core/GameFlags.h"
#include "render/Draw3D.h"

#include <gtest/gtest.h>

namespace {

TEST(Draw3D, TheDepthOf2DDrawingFollowsTheMode)
{
    const struct {
        bool mode3D, newFormat;
        float asked, depth;
    } cases[] = {
        {false, false, 12000, 0},      {false, false, -60000, 0},     {true, false, 20000, 16000},
        {true, false, -20000, -16000}, {true, false, 11000, 11000},   {false, true, 20000, 16000},
        {false, true, -60000, -16000}, {false, true, -15999.5f, -15999.5f}, {true, true, 16000, 16000},
    };
    for (const auto& c : cases) {
        GR_3DMode = c.mode3D;
        g_isTolvar = c.newFormat;
        GR_Depth = 123.0f;
        GR_3D_Set_Depth(c.asked);
        EXPECT_EQ(GR_Depth, c.depth) << "3D " << c.mode3D << ", new format " << c.newFormat << ", " << c.asked;
    }
    GR_3DMode = false;
    g_isTolvar = false;
    GR_Depth = 0.0f;
}

} // namespace
