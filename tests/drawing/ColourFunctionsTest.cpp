// The colour, blending and primitive drawing functions: the colour arithmetic as a table, the
// draw alpha, the state setters, and in a headless frame the primitives, pixel read-back and
// screen saving checked on the pixels.
#include "DisplayColourCalls.h"

#include "core/Errors.h"
#include "drawing/functions/ColourFunctions.h"
#include "render/DrawColour.h"
#include "render/ImageCodec.h"
#include "render/Primitives.h"
#include "render/Surface.h"
#include "render/VertexBatcher.h"
#include "support/TestSaveArea.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using ColourFunctions = DisplayColourCalls;
using ColourFunctionsFrame = DisplayColourFrame;

// The cases call through the function table by name. `Ask` answers NaN when a call returns
// anything but a number, and NaN equals nothing, so a wrong kind of result fails its row too.
TEST_F(ColourFunctions, ColourArithmetic)
{
    struct Case {
        const char* name;
        std::vector<KZRValue> args;
        double expected;
    };
    // A colour holds red in the low byte, green in the next and blue in bits 16 to 23. Components
    // are neither clamped nor masked: a red of 256 carries into green, and a blue of 40000 gives
    // 2621440000, which wraps to -1673527296. Fractions are dropped, so 1.9 counts as 1. Hue runs
    // over one byte: 85 is green, 170 is blue, and 256 + 85 wraps round to 85. Merging 0 and 255
    // by a half gives 128 in each channel.
    const Case cases[] = {
        {"make_colour_rgb", {Num(255), Num(0), Num(0)}, 255},
        {"make_colour_rgb", {Num(0), Num(0), Num(255)}, 16711680},
        {"make_colour_rgb", {Num(256), Num(0), Num(0)}, 256},
        {"make_colour_rgb", {Num(0), Num(0), Num(40000)}, 40000.0 * 65536 - 4294967296.0}, // wraps in 32 bits
        {"make_color", {Num(1.9), Num(2), Num(3)}, 1 + 2 * 256 + 3 * 65536},
        {"colour_get_green", {Num(0x123456)}, 0x34},
        {"colour_get_red", {Num(-1)}, -1},
        {"colour_get_blue", {Num(0x123456)}, 0x12},
        {"make_colour_hsv", {Num(77), Num(0), Num(255)}, 16777215},
        {"make_colour_hsv", {Num(255), Num(255), Num(255)}, 255},
        {"make_color_hsv", {Num(256 + 85), Num(255), Num(255)}, 0x00FF00},
        {"colour_get_hue", {Num(65280)}, 85},
        {"color_get_hue", {Num(0xFF0000)}, 170},
        {"colour_get_saturation", {Num(0x808080)}, 0},
        {"colour_get_value", {Num(0x0000FF)}, 255},
        {"merge_colour", {Num(0), Num(0xFFFFFF), Num(0.5)}, 0x808080},
        {"merge_color", {Num(0x0000FF), Num(0xFF0000), Num(0)}, 0x0000FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.name, c.args), c.expected) << c.name << " " << c.args[0].val;
    // The directly callable form must agree with the one in the function table: 256 still spills
    // into green, and the three components land in the bytes from low to high.
    EXPECT_EQ(KZQSL_make_color_rgb(256, 0, 0), 256);
    EXPECT_EQ(KZQSL_make_color_rgb(0x12, 0x34, 0x56), 0x563412);
}

TEST_F(ColourFunctions, DrawAlphaAndColourReadBack)
{
    struct Case {
        double alpha;
        int stored;
    };
    // Alpha is limited to 0..1 and stored as a byte with the fraction cut: 0.5 * 255 = 127.5
    // becomes 127.
    for (const Case c : {Case{0.5, 127}, Case{2, 255}, Case{-1, 0}}) {
        Call("draw_set_alpha", {Num(c.alpha)});
        EXPECT_EQ(Draw_Alpha, c.stored) << c.alpha;
        // The getter divides the stored byte again, so 0.5 comes back as 127 / 255, about 0.498.
        // The expected value is computed in float and then widened, because a division in double
        // would differ in the last digits.
        EXPECT_EQ(Ask("draw_get_alpha"), (double)((float)c.stored / 255.0f)) << c.alpha;
    }
    // The loop leaves alpha at 0; it goes back to 1 before the colour checks, which expect an
    // alpha byte of 255.
    Call("draw_set_alpha", {Num(1)});
    // Bit 24 of this value would fall into the alpha byte if the setter did not mask it off.
    Call("draw_set_colour", {Num(0x1ABCDEF)});
    EXPECT_EQ(Ask("draw_get_colour"), 0xABCDEF) << "only the low 24 bits";
    EXPECT_EQ(GR_Draw_Get_Color() >> 24, 255u) << "the alpha byte stays";
    Call("draw_set_colour", {Num(0)});
}

TEST_F(ColourFunctions, CirclePrecisionIsAMultipleOfFourFromFourToSixtyFour)
{
    struct Case {
        int asked, steps;
    };
    // The number asked for is held to 4..64 and rounded down to a multiple of four: 30 becomes 28,
    // 100 becomes 64, 2 is raised to 4, and 24 stays.
    for (const Case c : {Case{30, 28}, Case{100, 64}, Case{2, 4}, Case{24, 24}}) {
        Call("draw_set_circle_precision", {Num(c.asked)});
        EXPECT_EQ(g_circle_steps, c.steps) << c.asked;
    }
}

TEST_F(ColourFunctions, AMissingPathIsReported)
{
    // The capture has to exist before the call, since it collects the errors reported while it is
    // alive.
    KZErrorCapture errors;
    Call("draw_path", {Num(5), Num(0), Num(0), Num(0)});
    EXPECT_THAT(errors.Text(), testing::HasSubstr("Trying to drawn non-existing path."));
}

TEST_F(ColourFunctionsFrame, AlphaTestSettersReadBack)
{
    Call("draw_set_alpha_test", {Num(1)});
    Call("draw_set_alpha_test_ref_value", {Num(100)});
    EXPECT_EQ(Ask("draw_get_alpha_test"), 1.0);
    EXPECT_EQ(Ask("draw_get_alpha_test_ref_value"), 100.0);
    // Switching the test off checks the other value of the flag and also leaves it off for
    // whatever draws next.
    Call("draw_set_alpha_test", {Num(0)});
    EXPECT_EQ(Ask("draw_get_alpha_test"), 0.0);
}

TEST_F(ColourFunctionsFrame, AFilledRectangleReadsBackThroughGetPixel)
{
    Call("draw_clear", {Num(0)});
    Call("draw_set_colour", {Num(255)});
    // The last argument 0 asks for a filled shape, so (5, 5) is inside the square from 0 to 9 and
    // (20, 20) is well outside it.
    Call("draw_rectangle", {Num(0), Num(0), Num(9), Num(9), Num(0)});
    EXPECT_EQ(Ask("draw_getpixel", {Num(5), Num(5)}), 255.0);
    // The plain call answers the 24 colour bits, while the extended one puts alpha in the top
    // byte: opaque red is 0xFF0000FF. The cast keeps the comparison in double, the type `Ask`
    // returns.
    EXPECT_EQ(Ask("draw_getpixel_ext", {Num(5), Num(5)}), (double)0xFF0000FFu);
    EXPECT_EQ(Ask("draw_getpixel_ext", {Num(20), Num(20)}), (double)0xFF000000u) << "outside: the opaque black clear";
    Call("draw_set_colour", {Num(0)});
}

// Points whose window row lies beyond the int range read nothing (0), without overflow.
TEST_F(ColourFunctionsFrame, PointsFarOutsideTheWindowReadNothing)
{
    // The window is white, so an answer of 0 cannot come from a pixel that was really read.
    Call("draw_clear", {Num(0xFFFFFF)});
    // The rows are the lowest int, one 648 above it, and one that does not fit an int at all.
    for (double y : {-2147483648.0, -2147483000.0, -3e9}) {
        EXPECT_EQ(Ask("draw_getpixel", {Num(5), Num(y)}), 0.0) << y;
        EXPECT_EQ(Ask("draw_getpixel_ext", {Num(5), Num(y)}), 0.0) << y;
    }
    EXPECT_EQ(Ask("draw_getpixel", {Num(5), Num(5)}), (double)0xFFFFFF) << "inside, as before";
}

// An outline argument of 0.3 counts as outline for some shapes (any value above 0) and as
// filled for the others (above 0.5): the shape's inside says which; its top edge is drawn
// either way.
TEST_F(ColourFunctionsFrame, AnOutlineOfPointThreeOutlinesOnlyWherePositiveCounts)
{
    struct Case {
        const char* name;
        std::vector<KZRValue> args;
        bool filled;
    };
    const KZRValue outline = Num(0.3);
    // The point (20, 20) is inside all of these shapes; for the triangle, whose slanted side is x
    // + y = 60, the sum is 40. The point (30, 10) lies on the shared top edge. With four arguments
    // draw_roundrect_ext gets neither radii nor outline and fills.
    const Case cases[] = {
        {"draw_rectangle", {Num(10), Num(10), Num(50), Num(50), outline}, true},
        {"draw_roundrect", {Num(10), Num(10), Num(50), Num(50), outline}, true},
        {"draw_triangle", {Num(10), Num(10), Num(50), Num(10), Num(10), Num(50), outline}, false},
        {"draw_roundrect_ext", {Num(10), Num(10), Num(50), Num(50), Num(4), Num(4), outline}, false},
        {"draw_roundrect_ext", {Num(10), Num(10), Num(50), Num(50), Num(4), Num(4), Num(0)}, true},
        {"draw_roundrect_ext", {Num(10), Num(10), Num(50), Num(50)}, true},
    };
    for (const Case& c : cases) {
        // Each round starts from black; otherwise a filled shape from the row before would still
        // show inside an outlined one.
        Call("draw_clear", {Num(0)});
        Call("draw_set_colour", {Num(0x00FF00)});
        Call(c.name, c.args);
        EXPECT_EQ(Ask("draw_getpixel", {Num(20), Num(20)}), c.filled ? 0x00FF00 : 0.0)
            << c.name << " with " << c.args.size() << " arguments: inside";
        EXPECT_EQ(Ask("draw_getpixel", {Num(30), Num(10)}), 0x00FF00)
            << c.name << " with " << c.args.size() << " arguments: top edge";
    }
    Call("draw_set_colour", {Num(0)});
}

// The pixels of a PNG file of the save area (empty when it does not decode).
std::vector<uint8_t> ReadSavedPNG(const std::string& path, int& width, int& height)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file gives no bytes, and the zeroed size together with the check below turns a
    // failed decode into an empty result.
    width = height = 0;
    const uint8_t* pixels = ReadPNGFile(bytes.data(), bytes.size(), &width, &height, false);
    std::vector<uint8_t> out;
    // The pixels are copied at four bytes each before FreePNGFile runs, so the returned vector
    // does not depend on the decoder's memory.
    if (pixels && width > 0 && height > 0)
        out.assign(pixels, pixels + (size_t)width * height * 4);
    FreePNGFile();
    return out;
}

TEST_F(ColourFunctionsFrame, ScreenSavePartClipsTheRectangleAndSavesItOpaque)
{
    const std::string root = UseTestSaveArea("colour-screen-");
    // The clear uses half alpha on purpose: the saved file must still show 255, so it is the
    // saving that makes the pixels opaque.
    Call("draw_clear_alpha", {Num(0x0000FF), Num(0.5)});
    // The rectangle spans x from -10 to 40; cutting it at the left edge leaves 40 of the 50
    // columns and all 20 rows.
    Call("screen_save_part", {Str("strip.png"), Num(-10), Num(0), Num(50), Num(20)});
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = ReadSavedPNG(root + "strip.png", width, height);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 20);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], 255) << "red at pixel " << i / 4;
        ASSERT_EQ(pixels[i + 3], 255) << "alpha at pixel " << i / 4;
    }

    // A rectangle wholly outside the region saves nothing, even where its end passes 32 bits.
    Call("screen_save_part", {Str("none.png"), Num(64), Num(0), Num(10), Num(10)});
    Call("screen_save_part", {Str("none.png"), Num(2147483647), Num(0), Num(10), Num(10)});
    // Both calls above use the same file name, so this one check covers them both.
    EXPECT_FALSE(std::ifstream(root + "none.png").good());
    Call("screen_save", {Str("whole.png")});
    EXPECT_FALSE(ReadSavedPNG(root + "whole.png", width, height).empty());
    EXPECT_EQ(width, kHeadlessWidth);
    EXPECT_EQ(height, kHeadlessHeight);

    KZErrorCapture errors;
    Call("screen_save", {Num(3)});
    EXPECT_EQ(errors.Count(), 1) << "a file name that is no string is reported, nothing saved";
}

TEST_F(ColourFunctionsFrame, ASurfaceClearedAtHalfAlphaSavesAlpha127)
{
    const std::string root = UseTestSaveArea("colour-surface-");
    const int surface = GR_Surface_Create(8, 8, -1);
    // The surface is the target just for the clear, and the target is reset before the surface is
    // saved.
    ASSERT_TRUE(KZQSL_surface_set_target_ext(0, surface));
    Call("draw_clear_alpha", {Num(0x00FF00), Num(0.5)});
    ASSERT_TRUE(KZQSL_surface_reset_target());

    // The fixture registers the display, colour and antialiasing groups; surface_save is called by
    // name and needs its own group in the table first.
    InitSurfaceFunctions();
    Call("surface_save", {Num(surface), Str("half.png")});
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = ReadSavedPNG(root + "half.png", width, height);
    // This has to be an assertion that stops the test, because the lines below index into the
    // vector and an undecoded file leaves it empty.
    ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
    EXPECT_EQ(pixels[1], 255);
    // Half alpha is stored as 127 (127.5 cut) and survives here, whereas the screen saving above
    // writes 255.
    EXPECT_EQ(pixels[3], 127);
}

TEST_F(ColourFunctionsFrame, AnUnknownPrimitiveTextureIsReported)
{
    KZErrorCapture errors;
    Call("draw_primitive_begin_texture", {Num(4), Num(123456)});
    EXPECT_THAT(errors.Text(), testing::HasSubstr("Illegal texture supplied."));
    // The primitive is ended although its texture was refused, so that no begun primitive is left
    // over for the next test.
    Call("draw_primitive_end", {});
}

TEST_F(ColourFunctionsFrame, AUserPrimitiveDrawsItsVertexColours)
{
    Call("draw_clear", {Num(0)});
    Call("draw_primitive_begin", {Num(ePrim_TriangleStrip)});
    // In strip order the corners form two triangles that share the diagonal from (20, 0) to (0,
    // 20) and together fill the square; listed round its edge instead, they would leave part of it
    // uncovered.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{20, 0}, std::pair{0, 20}, std::pair{20, 20}})
        Call("draw_vertex_colour", {Num(x), Num(y), Num(0xFF0000), Num(1)});
    Call("draw_primitive_end", {});
    EXPECT_EQ(Ask("draw_getpixel", {Num(10), Num(10)}), 0xFF0000);
}

} // namespace
