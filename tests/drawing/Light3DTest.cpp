// The light module: counts of enabled lights by type recounted on every enable, point ranges,
// light numbers cut to three bits and colours from colour words.
#include "render/Light3D.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The light tables and counts are globals. Disabling each light also recounts, which brings the
// counts back to zero for the next test.
class Lights3D : public testing::Test {
protected:
    void TearDown() override
    {
        for (int i = 0; i < 8; ++i)
            GR_3D_Light_Enable(i, false);
        // Type 0 is a directional light and 1 a point light, so clearing makes every light
        // directional again.
        memset(g_LightTypes, 0, sizeof(g_LightTypes));
        GR_3D_Set_Ambient(0);
    }
};

void ExpectFour(const float* got, const float* want)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(got[i], want[i]) << i;
}

TEST_F(Lights3D, EnablingRecountsTheLightsByType)
{
    GR_3D_Light_Define_Direction(0, 0, 0, 1, 0xFFFFFF);
    GR_3D_Light_Define_Point(3, 1, 2, 3, 100, 0xFFFFFF);
    GR_3D_Light_Define_Point(5, 1, 2, 3, 100, 0xFFFFFF);
    // The steps build on each other. The last column is the larger of the two counts: with lights
    // 0, 3 and 5 on there are 1 directional and 2 point lights, so 2. The highest light is an
    // index, and drops to 0 when only light 0 is left.
    const struct {
        int light;
        bool on;
        int highest, directional, point, max;
    } steps[] = {
        {0, true, 0, 1, 0, 1}, {3, true, 3, 1, 1, 1}, {5, true, 5, 1, 2, 2},
        {3, false, 5, 1, 1, 1}, {3, false, 5, 1, 1, 1}, // disabling twice recounts the same
        {13, true, 5, 1, 1, 1},                          // 13 is light 5, enabled already
        {5, false, 0, 1, 0, 1},
    };
    for (const auto& s : steps) {
        GR_3D_Light_Enable(s.light, s.on);
        EXPECT_EQ(g_HighestUsedLight, s.highest) << s.light << " " << s.on;
        EXPECT_EQ(g_NumUsedDirectionalLights, s.directional) << s.light << " " << s.on;
        EXPECT_EQ(g_NumUsedPointLights, s.point) << s.light << " " << s.on;
        EXPECT_EQ(g_MaxUsedLights, s.max) << s.light << " " << s.on;
    }
}

TEST_F(Lights3D, DefinitionsFillTheTables)
{
    // A range of 0 or less is raised to 0.001, so it stays positive.
    GR_3D_Light_Define_Point(2, 1, 2, 3, 0, 0x0000FF);
    EXPECT_FLOAT_EQ(g_LightRange[2], 0.001f) << "range 0";
    GR_3D_Light_Define_Point(2, 1, 2, 3, -5, 0x0000FF);
    EXPECT_FLOAT_EQ(g_LightRange[2], 0.001f) << "negative range";
    EXPECT_EQ(g_LightTypes[2], 1);
    // The lowest byte of a colour word is red. The fourth position component is 1 for a point and
    // 0 for a direction.
    const float position[4] = {1, 2, 3, 1}, red[4] = {1, 0, 0, 1};
    ExpectFour(g_LightPos[2], position);
    ExpectFour(g_LightColour[2], red);

    // 9 is 1001 in binary, and its low three bits leave 1.
    GR_3D_Light_Define_Direction(9, 0, -1, 0, 0x00FF00); // light 1
    EXPECT_EQ(g_LightTypes[1], 0);
    EXPECT_FLOAT_EQ(g_LightRange[1], 1000000.0f);
    EXPECT_FLOAT_EQ(g_LightPos[1][1], -1);
    EXPECT_FLOAT_EQ(g_LightPos[1][3], 0);
    EXPECT_FLOAT_EQ(g_LightColour[1][1], 1);
    GR_3D_Light_Enable(9, true);
    // Light 1 is bit 1, so the value is 2 with no other light on.
    EXPECT_EQ(g_LightFlags, 2u) << "light 9 acts on light 1";

    // Redefining an enabled light reaches the counts only at the next enable.
    GR_3D_Light_Define_Point(1, 0, 0, 0, 1, 0);
    EXPECT_EQ(g_NumUsedDirectionalLights, 1);
    GR_3D_Light_Enable(1, true);
    EXPECT_EQ(g_NumUsedPointLights, 1);

    GR_3D_Set_Ambient(0x0000FF);
    ExpectFour(g_LightAmbient, red);
}

} // namespace
