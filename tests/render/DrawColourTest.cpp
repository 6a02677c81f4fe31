// The draw colour and alpha and the colour helpers: script colours keep red in the low byte,
// the alpha is clamped and truncated, and the colour setters, getters and draws agree.
#include "render/DrawColour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Colour and alpha are globals shared by these tests. Resetting both after each one lets the
// opaque black test hold in whatever order they run.
class DrawColour : public testing::Test {
protected:
    void TearDown() override
    {
        Draw_Color = 0xFF000000u;
        Draw_Alpha = 255;
    }
};

TEST_F(DrawColour, StartsOpaqueBlack)
{
    EXPECT_EQ(Draw_Color, 0xFF000000u);
    EXPECT_EQ(Draw_Alpha, 255);
}

TEST_F(DrawColour, ScriptColoursPutRedInTheLowByte)
{
    EXPECT_EQ(GR_Draw_Create_Color(255, 0, 0), 0x0000FF);
    // 0x1FF leaves 0xFF for red, 0x102 leaves 2 for green and 0x103 leaves 3 for blue; without the
    // cut, the extra bits would spill into the neighbouring channel.
    EXPECT_EQ(GR_Draw_Create_Color(0x1FF, 0x102, 0x103), 0x0302FF) << "each channel cut to a byte";
    // Kept as given for its callers: red in byte 2, which a vertex colour reads as blue.
    EXPECT_EQ(GR_RGBA_To_D3DColor(255, 0, 0, 255), 0xFFFF0000u);
    // The given alpha replaces the top byte 0x12 and the lower 24 bits pass through unchanged.
    EXPECT_EQ(GR_Color_To_D3DColor(0x12345678, 0x80), 0x80345678u);
    EXPECT_EQ(GR_D3DColor_Change_Alpha(0xFF345678, 0x10), 0x10345678u);
    EXPECT_EQ(GR_D3DColor_To_Color(0x80345678), 0x80345678u);
}

TEST_F(DrawColour, AlphaIsClampedAndTruncated)
{
    // 0.5 x 255 is 127.5 and is cut to 127. Values outside 0 to 1 are held to the ends, and a NaN,
    // which fails ordinary comparisons, must come out as 0.
    struct Case {
        float alpha;
        int stored;
    } cases[] = {{0.5f, 127}, {-1.0f, 0}, {2.0f, 255}, {1.0f, 255}, {0.0f, 0}, {NAN, 0}};
    for (const Case& c : cases) {
        KZQSL_draw_set_alpha(c.alpha);
        EXPECT_EQ(Draw_Alpha, c.stored) << c.alpha;
        EXPECT_EQ(Draw_Color >> 24, (uint32_t)c.stored) << "the draw colour carries the alpha";
        EXPECT_EQ(ConvertAlpha(c.alpha), c.stored);
    }
    KZQSL_draw_set_alpha(0.5f);
    // The getter divides the stored byte by 255, so 0.5 comes back as about 0.498 and not as it
    // was given.
    EXPECT_FLOAT_EQ(GR_Draw_Get_Alpha(), 127.0f / 255.0f);
    KZQSL_draw_set_alpha(2.0f);
    EXPECT_FLOAT_EQ(GR_Draw_Get_Alpha(), 1.0f);
}

TEST_F(DrawColour, SettersAndGettersAgree)
{
    KZQSL_draw_set_alpha(0.5f);
    KZQSL_draw_set_colour(0x7F123456);
    EXPECT_EQ(GR_Draw_Get_Color(), 0x7F123456u) << "low 24 bits with the draw alpha";
    GR_Draw_Set_Color3(255, 0, 0);
    EXPECT_EQ(GR_Draw_Get_D3DColor(), 0x7F0000FFu) << "red in the low byte, as draw_set_colour puts it";
    EXPECT_EQ(GR_Draw_Get_Color_Red(), 255);
    EXPECT_EQ(GR_Draw_Get_Color_Green(), 0);
    EXPECT_EQ(GR_Draw_Get_Color_Blue(), 0);
    // This setter replaces the alpha along with the colour, so the 127 from above becomes 255 in
    // both globals.
    GR_Draw_Set_Color4(1, 2, 3, 1.0f);
    EXPECT_EQ(Draw_Alpha, 255);
    EXPECT_EQ(Draw_Color, 0xFF030201u);
    EXPECT_EQ(GR_Draw_Get_Color_Green(), 2);
    EXPECT_EQ(GR_Draw_Get_Color_Blue(), 3);
}

TEST_F(DrawColour, MergeRoundsEachChannel)
{
    // Halfway between 0 and 255 is 127.5, which goes up here, whereas the alpha setter cuts the
    // same value to 127.
    EXPECT_EQ(GR_Color_Merge(0x000000, 0x0000FF, 0.5f), 0x000080u) << "127.5 rounds to 128";
    EXPECT_EQ(GR_Color_Merge(0xFF102030, 0x00FFFFFF, 0.0f), 0x102030u) << "alpha byte 0";
    EXPECT_EQ(GR_Color_Merge(0x102030, 0xFFFFFF, 1.0f), 0xFFFFFFu);
}

} // namespace
