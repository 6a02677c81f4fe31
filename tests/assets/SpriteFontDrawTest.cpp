// Sprite fonts over a data-file sprite made by the builder, whose frames are trimmed to their
// opaque columns on the texture pages: the advances come from each frame's stored part, and
// strings drawn on the headless context place each frame by its offset, the blank moving the pen
// only, in the plain, the four-colour and the turned draw.
#include "gameloop/GameLoader.h"

#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "assets/Sprite.h"
#include "render/Display.h"
#include "render/DrawColour.h"
#include "assets/GraphicsText.h"
#include "render/RenderStateApi.h"
#include "render/Texture.h"
#include "support/GLTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using RGBA = std::array<uint8_t, 4>;
constexpr RGBA kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// A 16 x 12 frame opaque in the colour over columns left .. right - 1, clear elsewhere.
std::string Columns(int left, int right, const char* rgba)
{
    std::string hex;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            hex += x >= left && x < right ? rgba : "00000000";
    return R"({"width": 16, "height": 12, "rgba": ")" + hex + "\"}";
}

// "glyphs": five frames; 0 red over columns 2..9, 1 green over all 16, 2 blue over 5..7, then
// two more that "ABC" leaves unused.
std::string Description()
{
    return R"({"header": {"projectName": "p"}, "sprites": [{"name": "glyphs", "frames": [)" +
           Columns(2, 10, "ff0000ff") + ", " + Columns(0, 16, "00ff00ff") + ", " + Columns(5, 8, "0000ffff") + ", " +
           Columns(0, 4, "ffffffff") + ", " + Columns(0, 4, "ffffffff") + "]}]}";
}

class SpriteFontDraw : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        InitTextureResources();
        GR_D3D_Set_Texture_Interpolation(false);
        GR_D3D_Set_View_Area(0, 0, kHeadlessWidth, kHeadlessHeight, 0);
        std::string out;
        ASSERT_TRUE(LoadGameQuietly(BuildGame(Description()), out)) << out;
        m_sprite = Sprite_Find("glyphs");
        ASSERT_GE(m_sprite, 0);
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour);
    }
    void TearDown() override
    {
        GR_Text_ResetToDefault();
        g_roomExtents = tagKZRECT();
        DirtyRoomExtents();
        UnloadGame();
        FreeTextureResources();
        GLTest::TearDown();
    }
    static void Flush()
    {
        testing::internal::CaptureStdout();
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
    }
    // Expects the colours along row y from x on, one per pixel.
    static void ExpectRow(int y, int x, std::initializer_list<std::pair<int, RGBA>> runs)
    {
        for (const auto& [count, colour] : runs)
            for (int i = 0; i < count; ++i, ++x)
                EXPECT_EQ(ReadPixel(x, y), colour) << x << ", " << y;
    }

    int m_sprite = -1;
};

TEST_F(SpriteFontDraw, ProportionalAdvancesComeFromTheTrimmedFrames)
{
    const CFontWZ font(m_sprite, "ABC", true, 0);
    ASSERT_EQ(font.GlyphCount(), 4);
    EXPECT_EQ(font.GetFirst(), 32);
    EXPECT_EQ(font.GetLast(), 36);
    EXPECT_EQ(font.GetHeight(), 12);
    // Shift = right - left of the stored part, offset = -left; the blank takes the largest.
    const struct {
        int code, shift, offset, frame;
    } expected[] = {{' ', 16, 0, 3}, {'A', 8, -2, 0}, {'B', 16, 0, 1}, {'C', 3, -5, 2}};
    for (int i = 0; i < 4; ++i) {
        const KZGlyph2* g = font.Glyph(i);
        EXPECT_EQ(g->code, expected[i].code);
        EXPECT_EQ(g->shift, expected[i].shift) << expected[i].code;
        EXPECT_EQ(g->offset, expected[i].offset) << expected[i].code;
        EXPECT_EQ(g->w, expected[i].frame) << expected[i].code;
    }

    // Not proportional, separation 2 over the 16-pixel sprite: every advance is 18.
    CFontWZ fixed(m_sprite, "ABC", false, 2);
    for (int c : {'A', 'B', 'C', ' '})
        EXPECT_EQ(fixed.GetShift(c), 18) << c;
    const uint16_t text[] = {'A', 'B', 'C', ' ', 0};
    EXPECT_EQ(fixed.TextWidth(text), 72);
}

TEST_F(SpriteFontDraw, FramesLandAtTheirOffsetsAndTheBlankOnlyMoves)
{
    const int id = Font_AddSpriteExt(m_sprite, "ABC", true, 1);
    ASSERT_TRUE(Font_Exists(id));
    GR_Text_Set_Font(id);
    Draw_Color = 0xFFFFFF;
    EXPECT_EQ(GR_Text_Width("ABC", -1, -1), 9 + 17 + 4);
    // "ABC" at (10, 20): A's columns 2..9 from pen 10 - 2, then B from 19, then C's 5..7 from
    // 36 - 5.
    GR_Text_Draw(10, 20, "ABC", -1, -1);
    // "C A" at (10, 36): C over 10..12, the blank moves the pen from 14 by 17, A over 31..38.
    GR_Text_Draw(10, 36, "C A", -1, -1);
    // The four-colour draw of "A" in white at (40, 52).
    GR_Text_Draw_Color(40, 52, "A", -1, -1, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1.0f);
    Flush();

    ExpectRow(25, 9, {{1, kBlack}, {8, kRed}, {1, kBlack}, {16, kGreen}, {1, kBlack}, {3, kBlue}, {1, kBlack}});
    EXPECT_EQ(ReadPixel(12, 20), kRed);
    EXPECT_EQ(ReadPixel(12, 31), kRed);
    EXPECT_EQ(ReadPixel(12, 19), kBlack);
    EXPECT_EQ(ReadPixel(12, 32), kBlack);
    ExpectRow(40, 9, {{1, kBlack}, {3, kBlue}, {18, kBlack}, {8, kRed}, {1, kBlack}});
    ExpectRow(57, 39, {{1, kBlack}, {8, kRed}, {1, kBlack}});
}

TEST_F(SpriteFontDraw, ATurnedStringTurnsItsFramesAndOffsets)
{
    GR_Text_Set_Font(Font_AddSpriteExt(m_sprite, "ABC", true, 1));
    Draw_Color = 0xFFFFFF;
    // "AC" turned a quarter anticlockwise at (20, 60): the line runs up. A's columns 2..9 rise
    // from the pen (rows 59 to 52), the pen moves up 9, C's columns 5..7 fill rows 50 to 48.
    GR_Text_Draw_Transformed(20, 60, "AC", -1, -1, 1, 1, 90);
    Flush();
    for (int x : {20, 25, 31}) {
        EXPECT_EQ(ReadPixel(x, 59), kRed) << x;
        EXPECT_EQ(ReadPixel(x, 52), kRed) << x;
        EXPECT_EQ(ReadPixel(x, 60), kBlack) << x;
        EXPECT_EQ(ReadPixel(x, 51), kBlack) << x;
        EXPECT_EQ(ReadPixel(x, 50), kBlue) << x;
        EXPECT_EQ(ReadPixel(x, 48), kBlue) << x;
        EXPECT_EQ(ReadPixel(x, 47), kBlack) << x;
    }
    EXPECT_EQ(ReadPixel(19, 55), kBlack);
    EXPECT_EQ(ReadPixel(32, 55), kBlack);
}

} // namespace
