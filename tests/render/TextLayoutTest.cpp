// Text layout on a recording OpenGL: splitting into lines (breaks, the old format's '#', word
// wrapping measured with a sprite font of 10-pixel advances), measuring, the alignments and
// the quads of the built-in font.
#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "assets/Sprite.h"
#include "core/GameFlags.h"
#include "render/FakeGLTest.h"
#include "assets/GraphicsText.h"
#include "render/TextureTable.h"
#include "support/TestSprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextLayout : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        GR_Texture_Init();
        Sprite_Init();
        Font_Init();
        testing::internal::CaptureStdout();
        GraphicsPerf::Init();
        testing::internal::GetCapturedStdout();
        MakeDefaultFont();
        // Every character advances 10 pixels, the added blank too.
        font = Font_AddSpriteExt(TestSprite_Box(10, 12, 0, 0, 64), "ABCDHelowrd", false, 0);
        GR_Text_Set_Font(font);
        gl.Clear();
    }
    void TearDown() override
    {
        g_isTolvar = false;
        FINALIZE_Graphics_Text();
        FINALIZE_Font_Main();
        Sprite_Init();
        GR_Texture_End();
        FakeGLTest::TearDown();
    }

    static std::vector<std::u16string> Split(const char* text, int width)
    {
        SetFont();
        TStringList list;
        Split_TextBlock(text, width, list);
        std::vector<std::u16string> lines;
        for (int i = 0; i < list.Count(); ++i)
            lines.emplace_back((const char16_t*)list.Line(i));
        return lines;
    }
    // The y of the first vertex drawn.
    float FirstY()
    {
        const auto v = Drawn();
        return v.empty() ? -1 : v[0].y;
    }

    int font = -1;
};

using Lines = std::vector<std::u16string>;

TEST_F(TextLayout, SplitsAtBreaksAndWraps)
{
    struct SCase {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"AB\nCD", -1, {u"AB", u"CD"}},
        {"AB\r\nCD", -1, {u"AB", u"CD"}},
        {"AB\n\rCD", -1, {u"AB", u"CD"}},
        {"AB\nCD", 100, {u"AB", u"CD"}},
        {"AB\r\nCD", 100, {u"AB", u"CD"}},
        {"AB\n\rCD", 100, {u"AB", u"CD"}},
        {"AB\n\nCD", -1, {u"AB", u"", u"CD"}},
        {"AB\n\nCD", 100, {u"AB", u"", u"CD"}},
        {"AB\n", -1, {u"AB"}},
        {"A#B", -1, {u"A", u"B"}},
        {"A\\#B", -1, {u"A#B"}},
        // "Hello wor" is 90 pixels.
        {"Hello world", 90, {u"Hello", u"world"}},
        // A word wider than the width is broken; nothing is lost.
        {"ABCDABCD", 30, {u"ABC", u"DAB", u"CD"}},
        {"  AB  ", 100, {u"  AB"}},
        {"Hello world", 0, {}},
        {"Hello", 5, {}},
        {"     ", 100, {}},
        {"", -1, {}},
        // Above U+FFFF: one replacement character.
        {"A\xF0\x90\x8C\x80", -1, {u"A\uFFFD"}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Split(c.text, c.width), c.lines) << c.text << " at " << c.width;

    g_isTolvar = true;
    EXPECT_EQ(Split("A#B", -1), (Lines{u"A#B"}));
}

TEST_F(TextLayout, TheCallersTextIsNotChanged)
{
    char text[] = "A#B";
    EXPECT_EQ(Split(text, -1), (Lines{u"A", u"B"}));
    EXPECT_STREQ(text, "A#B");
    // A null text leaves the list as it was.
    TStringList list;
    Split_TextBlock("AB\nCD", -1, list);
    Split_TextBlock(nullptr, -1, list);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(TextLayout, MeasuresTheSplitBlock)
{
    EXPECT_EQ(GR_Text_Width("AB\nABCD", -1, -1), 40);
    EXPECT_EQ(GR_Text_Width("Hello world", -1, 90), 50);
    EXPECT_EQ(GR_Text_Width(nullptr, -1, -1), 0);
    EXPECT_EQ(GR_Text_Height("AB\nCD", -1, -1), 24);
    EXPECT_EQ(GR_Text_Height("AB\nCD", 20, -1), 32);
    EXPECT_EQ(GR_Text_Height("", 20, -1), 0);
    EXPECT_EQ(GR_Text_Height("Hello world", -1, 90), 24);
}

TEST_F(TextLayout, AlignmentsMoveTheBlock)
{
    GR_Text_Set_HAlign(5);
    EXPECT_EQ(Graphics_Text::halign, 0);
    GR_Text_Set_VAlign(2);
    EXPECT_EQ(Graphics_Text::valign, 2);
    GR_Text_Set_Font(99);
    EXPECT_EQ(Graphics_Text::fontid, -1);

    // The built-in font's quads reach half a pixel above the pen.
    Draw_Color = 0xFFFFFF;
    GR_Text_Set_VAlign(1);
    GR_Text_Draw(10, 100, "!\n!\n!", 15, -1);
    EXPECT_FLOAT_EQ(FirstY(), 100 - 22 - 0.5f);
    GR_Text_Draw_Transformed(10, 100, "!\n!\n!", 15, -1, 1, 1, 0);
    EXPECT_FLOAT_EQ(FirstY(), 100 - 22.5f - 0.5f);
    GR_Text_Set_VAlign(2);
    GR_Text_Draw(10, 100, "!\n!\n!", 15, -1);
    EXPECT_FLOAT_EQ(FirstY(), 100 - 45 - 0.5f);

    // Centre and right alignment move each line by its own width.
    GR_Text_Set_VAlign(0);
    const int w = Graphics_Text::deffont->GetShift('!');
    ASSERT_GT(w, 0);
    for (int h : {1, 2}) {
        GR_Text_Set_HAlign(h);
        GR_Text_Draw(50, 0, "!!!", -1, -1);
        const auto v = Drawn();
        ASSERT_FALSE(v.empty());
        EXPECT_FLOAT_EQ(v[0].x, 50 - (h == 1 ? 3 * w / 2 : 3 * w) - 0.5f) << h;
    }
}

TEST_F(TextLayout, ResetRestoresTheDefaults)
{
    GR_Text_Set_HAlign(2);
    GR_Text_Set_VAlign(1);
    GR_Text_ResetToDefault();
    EXPECT_EQ(Graphics_Text::fontid, -1);
    EXPECT_EQ(Graphics_Text::halign, 0);
    EXPECT_EQ(Graphics_Text::valign, 0);
    EXPECT_EQ(Draw_Color, 0xFF000000u);
    // The built-in font covers 32 to 136.
    SetFont();
    EXPECT_EQ(Graphics_Text::thefont, Graphics_Text::deffont);
    EXPECT_EQ(Graphics_Text::deffont->GlyphCount(), 105);
    EXPECT_STREQ(Graphics_Text::deffont->GetName(), "debug");
}

} // namespace
