/*
 * These tests fix the packed colour layout, with red in the low byte, and the conversions between
 * packed colours, TRGB and THSV. Hue, saturation and value each use a byte-sized scale, so 360
 * degrees of hue map to 255. Color_Merge is checked per channel for its rounding and for a factor
 * beyond 1.
 */
#include "core/Colour.h"

#include <gtest/gtest.h>

TEST(Colour, PackingPutsRedInTheLowByte)
{
    EXPECT_EQ(Color_RGBToColor(Color_RGB(255, 0, 0)), 0x000000FFu);
    EXPECT_EQ(Color_RGBToColor(Color_RGB(0x111, 0x22, 0x33)), 0x00332211u) << "arguments are cut to a byte";
    TRGB rgb = Color_ColorToRGB(0x00332211);
    EXPECT_EQ(rgb.r, 0x11);
    EXPECT_EQ(rgb.g, 0x22);
    EXPECT_EQ(rgb.b, 0x33);
}

TEST(Colour, RgbToHsv)
{
    struct Case {
        uint32_t colour;
        int h, s, v;
    } cases[] = {
        {0x0000FF, 0, 255, 255},    // red
        {0xFF0000, 170, 255, 255},  // blue: trunc(240 * 0.7083333 + 0.5)
        {0x00FF00, 85, 255, 255},   // green
        {0x808080, 0, 0, 128},      // grey
        {0x000000, 0, 0, 0},
    };
    // Hue is degrees times 255/360, so green at 120 degrees becomes 85.
    for (const Case& c : cases) {
        THSV hsv = Color_ColorToHSV(c.colour);
        EXPECT_EQ(hsv.h, c.h) << std::hex << c.colour;
        EXPECT_EQ(hsv.s, c.s) << std::hex << c.colour;
        EXPECT_EQ(hsv.v, c.v) << std::hex << c.colour;
    }
}

TEST(Colour, HsvToColour)
{
    // Hue 255 stands for 360 degrees, the same angle as 0.
    EXPECT_EQ(Color_HSVToColor(Color_HSV(255, 255, 255)), 0x0000FFu) << "the top hue wraps to red";
    EXPECT_EQ(Color_HSVToColor(Color_HSV(0, 255, 255)), 0x0000FFu);
    EXPECT_EQ(Color_HSVToColor(Color_HSV(85, 255, 255)), 0x00FF00u);
    EXPECT_EQ(Color_HSVToColor(Color_HSV(170, 255, 255)), 0xFF0000u);
    EXPECT_EQ(Color_HSVToColor(Color_HSV(99, 0, 128)), 0x808080u) << "no saturation gives grey";
    TRGB rgb = Color_HSVToRGB(Color_HSV(0, 255, 255));
    EXPECT_EQ(rgb.r, 255);
    EXPECT_EQ(rgb.g, 0);
}

TEST(Colour, MergeRoundsHalvesToEven)
{
    // Red and blue both come to 127.5, which rounds to the even 128, or 0x80.
    EXPECT_EQ(Color_Merge(0x0000FF, 0xFF0000, 0.5f), 0x00800080u);
    EXPECT_EQ(Color_Merge(0x123456, 0xABCDEF, 0.0f), 0x00123456u);
    EXPECT_EQ(Color_Merge(0x123456, 0xABCDEF, 1.0f), 0x00ABCDEFu);
    EXPECT_EQ(Color_Merge(0x000001, 0x000002, 0.5f), 0x00000002u) << "1.5 rounds to 2";
    EXPECT_EQ(Color_Merge(0x000002, 0x000003, 0.5f), 0x00000002u) << "2.5 rounds to 2";
    // The factor is not limited to 1: 255 * 2 = 510 = 0x1FE, which leaves 0xFE.
    EXPECT_EQ(Color_Merge(0x000000, 0x0000FF, 2.0f), 0x000000FEu) << "510 is cut to its low byte";
}
