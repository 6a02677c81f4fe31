// Sprite, background and text drawing through the function table on the headless context, with
// data files made by the builder and pixels read back: subimages wrap and default to the
// instance's frame, missing sprites and backgrounds are reported (the direct entries stay
// silent), backgrounds are sprites in the new format, and '#' breaks lines only in the old
// format, leaving the caller's string as it was.
#include "gameloop/GameLoader.h"

#include "assets/Sprite.h"
#include "containers/MathCall.h"
#include "core/Errors.h"
#include "drawing/functions/SpriteTextFunctions.h"
#include "gameloop/Instance.h"
#include "render/Display.h"
#include "render/DrawColour.h"
#include "assets/GraphicsText.h"
#include "render/RenderStateApi.h"
#include "support/BuilderImages.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using RGBA = std::array<uint8_t, 4>;
// The bytes are in the order red, green, blue, alpha, as ReadPixel returns them. Black has full
// alpha because Clear paints it opaque.
constexpr RGBA kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// Sprite 0 "tri": three 4 x 4 frames, red, green, blue. Background 0: a 4 x 4 white block (old
// format only). Font 0: "a", "b" and "#" as 4 x 4 blocks advancing 5 pixels.
std::string Description(bool newFormat)
{
    const auto block = [](const char* rgba) { return SolidImage(4, 4, rgba); };
    // A glyph record holds its image's fields itself.
    const auto glyph = [](int code) {
        // SolidImage gives a complete object, so substr(1) drops its opening brace. Its fields
        // then continue the glyph's own object, and its closing brace ends both.
        return R"({"code": )" + std::to_string(code) + R"(, "shift": 5, )" + SolidImage(4, 4, "ffffffff").substr(1);
    };
    std::string json = R"({"header": {"projectName": "p", "newFormat": )" + std::string(newFormat ? "true" : "false") +
                       R"(}, "sprites": [{"name": "tri", "frames": [)" + block("ff0000ff") + ", " +
                       block("00ff00ff") + ", " + block("0000ffff") +
                       R"(]}], "fonts": [{"name": "blocks", "glyphs": [)" + glyph('a') + ", " + glyph('b') + ", " +
                       glyph('#') + "]}]";
    // The new format gets no backgrounds, as the background functions draw sprites there.
    if (!newFormat)
        json += R"(, "backgrounds": [{"name": "bk", "image": )" + block("ffffffff") + "}]";
    return json + "}";
}

// Each test calls Load itself, because the format differs between them. Drawing then follows one
// pattern: draw, Flush, read pixels back.
class SpriteTextDraw : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        StartPixelDrawing();
        // The view covers the whole headless target from (0, 0), so the coordinates given to draw
        // calls are the pixels that are read back.
        GR_D3D_Set_View_Area(0, 0, kHeadlessWidth, kHeadlessHeight, 0);
        // White at full alpha leaves sprite and glyph colours as they are in the data.
        KZQSL_draw_set_colour(0xFFFFFF);
        KZQSL_draw_set_alpha(1);
    }
    void TearDown() override
    {
        // Load may have failed or not been called, and then there is no game to unload.
        if (m_loaded)
            UnloadGame();
        // The font is deselected before the textures are released, and the base class goes last
        // because it ends the context they belong to.
        GR_Text_Set_Font(-1);
        FreeTextureResources();
        GLTest::TearDown();
    }
    void Load(bool newFormat)
    {
        std::string out;
        // A failed assertion returns from Load only, with m_loaded still false, so TearDown does
        // not unload a game that was not loaded.
        ASSERT_TRUE(LoadGameQuietly(BuildGame(Description(newFormat)), out)) << out;
        m_loaded = true;
    }
    static void Clear() { Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour); }
    // Sends the batched draws to the target, which must happen before a pixel is read. Standard
    // output is captured and dropped meanwhile to keep the test log free of it.
    static void Flush()
    {
        testing::internal::CaptureStdout();
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
    }
    // Draws "a#b" at (10, 10) with font 0; the string value passed is returned for checking.
    static KZRValue DrawHashText()
    {
        Call("draw_set_font", {Num(0)});
        KZRValue x = Num(10), y = Num(10), text = Str("a#b");
        // CallWith takes pointers, so the function sees this very value, and the caller can check
        // afterwards whether its string was changed.
        CallWith("draw_text", {&x, &y, &text});
        Flush();
        return text;
    }
    bool m_loaded = false;
};

TEST_F(SpriteTextDraw, SubimagesWrapAndNegativeOnesTakeTheInstanceFrame)
{
    Load(true);
    CInstance self(0, 0, 1, -1, false);
    // Each case holds a function and not just arguments, since some of them have to set fields of
    // self right before they draw.
    const struct {
        const char* what;
        std::function<void()> draw;
        RGBA colour;
    } cases[] = {
        {"draw_sprite 7 of 3 frames", [] { Call("draw_sprite", {Num(0), Num(7), Num(8), Num(8)}); }, kGreen},
        {"draw_sprite_ext 7",
         [] {
             // Frame 7 of 3 wraps to 7 - 2 * 3 = 1, green. The stretched case further down uses 5,
             // which wraps to 2, blue.
             Call("draw_sprite_ext",
                  {Num(0), Num(7), Num(8), Num(8), Num(1), Num(1), Num(0), Num(0xFFFFFF), Num(1)});
         },
         kGreen},
        {"draw_sprite_part 7",
         [] { Call("draw_sprite_part", {Num(0), Num(7), Num(0), Num(0), Num(4), Num(4), Num(8), Num(8)}); }, kGreen},
        {"draw_sprite_stretched 5",
         [] { Call("draw_sprite_stretched", {Num(0), Num(5), Num(8), Num(8), Num(4), Num(4)}); }, kBlue},
        // image_index 4.7: frame 4, wrapped to 1.
        {"draw_sprite -1 at image_index 4.7",
         [&] {
             // With no argument left to name a frame, 4.7 is cut to 4, and 4 - 3 = 1 selects
             // green.
             self.i_imageindex = 4.7f;
             Call("draw_sprite", {Num(0), Num(-1), Num(8), Num(8)}, &self);
         },
         kGreen},
        // image_index -0.5: the script function floors it to -1, the last frame; the direct
        // entry truncates it to 0.
        {"draw_sprite -1 at image_index -0.5",
         [&] {
             self.i_imageindex = -0.5f;
             Call("draw_sprite", {Num(0), Num(-1), Num(8), Num(8)}, &self);
         },
         kBlue},
        {"KZQSL_draw_sprite_ext -1 at image_index -0.5",
         [&] {
             self.i_imageindex = -0.5f;
             KZQSL_draw_sprite_ext(&self, 0, -1, 8, 8, 1, 1, 0, 0xFFFFFF, 1);
         },
         kRed},
        {"KZQSL_draw_sprite 4", [] { KZQSL_draw_sprite(nullptr, 0, 4, 8, 8); }, kGreen},
        // draw_sprite_pos passes -1 on: the sprite wraps it to its last frame.
        {"draw_sprite_pos -1",
         [&] {
             // With image_index at 0 the instance's frame would be red, so blue shows that the
             // instance was not asked.
             self.i_imageindex = 0;
             Call("draw_sprite_pos",
                  {Num(0), Num(-1), Num(8), Num(8), Num(12), Num(8), Num(12), Num(12), Num(8), Num(12), Num(1)},
                  &self);
         },
         kBlue},
        {"draw_self at image_index 2",
         [&] {
             // draw_self has no arguments: sprite, frame and position all come from the instance,
             // so they are set here.
             self.i_spriteindex = 0;
             self.i_imageindex = 2;
             self.i_x = self.i_y = 8;
             Call("draw_self", {}, &self);
         },
         kBlue},
    };
    KZErrorCapture errors;
    for (const auto& c : cases) {
        // Without this a case that draws nothing could pass on the pixels of the one before it.
        Clear();
        c.draw();
        Flush();
        // The block covers 8 to 11 in both directions, so (9, 9) lies inside and (12, 12) is the
        // first pixel past its corner.
        EXPECT_EQ(ReadPixel(9, 9), c.colour) << c.what;
        EXPECT_EQ(ReadPixel(12, 12), kBlack) << c.what;
    }
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

TEST_F(SpriteTextDraw, MissingSpritesAndBackgroundsAreReportedButNotByTheDirectEntries)
{
    // The old format is needed because only there are backgrounds a resource of their own; this
    // game has just background 0.
    Load(false);
    const std::string sprite = "Trying to draw non-existing sprite.";
    const std::string background = "Trying to draw non-existing background.";
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        // A reference to one of the two strings above, which outlive the table.
        const std::string& message;
    } cases[] = {
        {"draw_sprite", {Num(99), Num(0), Num(8), Num(8)}, sprite},
        {"draw_sprite_ext", {Num(-1), Num(0), Num(8), Num(8), Num(1), Num(1), Num(0), Num(0xFFFFFF), Num(1)}, sprite},
        {"draw_sprite_pos",
         {Num(99), Num(0), Num(8), Num(8), Num(12), Num(8), Num(12), Num(12), Num(8), Num(12), Num(1)},
         sprite},
        {"draw_sprite_part", {Num(99), Num(0), Num(0), Num(0), Num(4), Num(4), Num(8), Num(8)}, sprite},
        {"draw_sprite_tiled", {Num(99), Num(0), Num(8), Num(8)}, sprite},
        {"draw_background", {Num(3), Num(8), Num(8)}, background},
        {"draw_background_part_ext",
         {Num(-2), Num(0), Num(0), Num(4), Num(4), Num(8), Num(8), Num(1), Num(1), Num(0xFFFFFF), Num(1)},
         background},
    };
    KZErrorCapture errors;
    for (const auto& c : cases) {
        // Emptied for each case, so a count of 1 belongs to this call alone.
        errors.Clear();
        Call(c.name, c.args);
        EXPECT_EQ(errors.Count(), 1) << c.name;
        // The text is searched and not compared whole, as the captured report may hold more than
        // the message.
        EXPECT_NE(std::string(errors.Text()).find(c.message), std::string::npos) << c.name << ": " << errors.Text();
    }
    errors.Clear();
    // The frame is given as 0, so no instance is needed and null can be passed for it.
    KZQSL_draw_sprite_ext(nullptr, 99, 0, 8, 8, 1, 1, 0, 0xFFFFFF, 1);
    KZQSL_draw_sprite(nullptr, -1, 0, 8, 8);
    KZQSL_draw_sprite_part(nullptr, 99, 0, 0, 0, 4, 4, 8, 8);
    EXPECT_EQ(errors.Count(), 0) << errors.Text();

    // The background that exists draws, white, whole and in part.
    Clear();
    // Covers 20 to 23, so 24 is still black. The part below copies 2 x 2 pixels to 30 and 31,
    // which makes 32 the first black one.
    Call("draw_background", {Num(0), Num(20), Num(20)});
    Call("draw_background_part", {Num(0), Num(1), Num(1), Num(2), Num(2), Num(30), Num(30)});
    Flush();
    EXPECT_EQ(ReadPixel(21, 21), kWhite);
    EXPECT_EQ(ReadPixel(24, 24), kBlack);
    EXPECT_EQ(ReadPixel(31, 31), kWhite);
    EXPECT_EQ(ReadPixel(32, 32), kBlack);
}

TEST_F(SpriteTextDraw, NewFormatBackgroundsAreFrameZeroOfTheSprite)
{
    Load(true);
    KZErrorCapture errors;
    // Id 0 means sprite "tri" here, and red shows that its first frame was used. At scale 2 the
    // block is 8 pixels wide, 20 to 27.
    Call("draw_background_ext", {Num(0), Num(20), Num(20), Num(2), Num(2), Num(0), Num(0xFFFFFF), Num(1)});
    // There is no sprite 1, but the message still speaks of a background, in the words of the
    // function that was called.
    Call("draw_background", {Num(1), Num(20), Num(20)});
    Flush();
    EXPECT_EQ(ReadPixel(27, 27), kRed);
    EXPECT_EQ(ReadPixel(28, 28), kBlack);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_NE(std::string(errors.Text()).find("Trying to draw non-existing background."), std::string::npos);
}

TEST_F(SpriteTextDraw, OldFormatBreaksLinesAtHashAndLeavesTheStringAlone)
{
    Load(false);
    const KZRValue text = DrawHashText();
    // The line height is measured rather than assumed, and the pixel of the second line is worked
    // out from it.
    const int line = (int)Real(Call("string_height", {Str("a")}));
    // Glyphs are 4 pixels high, so a smaller line height would let the two lines overlap and make
    // the pixel checks ambiguous.
    ASSERT_GE(line, 4);
    EXPECT_STREQ(RV_Text(&text), "a#b");
    EXPECT_EQ(ReadPixel(12, 12), kWhite) << "a";
    // With an advance of 5, a second glyph on the first line would cover x = 15 to 18, which is
    // where this looks.
    EXPECT_EQ(ReadPixel(17, 12), kBlack) << "no # drawn";
    EXPECT_EQ(ReadPixel(12, 12 + line), kWhite) << "b on the second line";
    EXPECT_EQ(Real(Call("string_height", {Str("a#b")})), 2 * line);
    // "\#" is a '#' in the old format.
    EXPECT_EQ(Real(Call("string_width", {Str("a\\#b")})), 15);
}

TEST_F(SpriteTextDraw, NewFormatDrawsTheHash)
{
    Load(true);
    const KZRValue text = DrawHashText();
    const int line = (int)Real(Call("string_height", {Str("a")}));
    ASSERT_GE(line, 4);
    EXPECT_STREQ(RV_Text(&text), "a#b");
    EXPECT_EQ(ReadPixel(12, 12), kWhite) << "a";
    // Three glyphs at an advance of 5 start at x = 10, 15 and 20, so 12, 17 and 22 each fall
    // inside one of them. The same advances give the width of 15 below.
    EXPECT_EQ(ReadPixel(17, 12), kWhite) << "#";
    EXPECT_EQ(ReadPixel(22, 12), kWhite) << "b";
    EXPECT_EQ(ReadPixel(12, 12 + line), kBlack) << "one line";
    EXPECT_EQ(Real(Call("string_width", {Str("a#b")})), 15);
}

TEST_F(SpriteTextDraw, TextsOfAnyValueDrawButMeasuringTakesStringsOnly)
{
    Load(true);
    KZErrorCapture errors;
    // The number is turned into text for drawing. The test is about errors, so what appears on the
    // target is not read.
    Call("draw_text", {Num(0), Num(0), Num(5)});
    Call("draw_text_ext_colour",
         {Num(0), Num(0), Num(1.5), Num(-1), Num(-1), Num(255), Num(255), Num(255), Num(255), Num(1)});
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    // Measuring does no such conversion and reports the argument, counting from 1.
    Call("string_width", {Num(5)});
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_NE(std::string(errors.Text()).find("string_width argument 1 incorrect type"), std::string::npos)
        << errors.Text();
    // The drawn texts may still be batched and are sent out before TearDown unloads the game.
    Flush();
}

TEST_F(SpriteTextDraw, TheDirectColourEntryPaintsTheCornersItIsGiven)
{
    Load(true);
    // One glyph block drawn 4 times its size: red along the top (c1, c2), blue along the
    // bottom (c3, c4).
    KZQSL_draw_set_font(0);
    // Colours here hold red in the low byte, so 0x0000FF is red and 0xFF0000 blue. At scale 4 the
    // 4 pixel block spans 10 to 25.
    KZQSL_draw_text_transformed_color(10, 10, "a", 4, 4, 0, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 1);
    Flush();
    // Row 11 lies about 1.5 / 16 of the way down, so a linear blend gives red near 231 and blue
    // near 24, and row 24 the reverse. The limits of 200 and 60 leave room for rounding.
    const RGBA top = ReadPixel(12, 11), bottom = ReadPixel(12, 24);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[0], 60);
}

} // namespace
