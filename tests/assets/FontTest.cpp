// Fonts without a data file: sprite fonts (glyph order, the added blank, advances), the
// characters of sprite fonts from the code-page table, glyph lookup with the U+25AF stand-in,
// the quads and colours of texture fonts on a recording OpenGL, and the C-style interface.
#include "assets/Font.h"
#include "assets/FontFreeType.h"
#include "assets/FontWZ.h"
#include "assets/freetype/FreeTypeSupport.h"
#include "containers/Stream.h"
#include "render/Texture.h"
#include "render/FakeGLTest.h"
#include "render/TexturePageDraw.h"
#include "render/TextureTable.h"
#include "support/TestSprites.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class Fonts : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        GR_Texture_Init();
        Sprite_Init();
        Font_Init();
    }
    void TearDown() override
    {
        g_pFontCodePageTranslation = nullptr;
        g_MarkVerts = false;
        FINALIZE_Font_Main();
        Sprite_Init();
        GR_Texture_End();
        FakeGLTest::TearDown();
    }

    static std::u16string Codes(const CFontWZ& font)
    {
        std::u16string codes;
        for (int i = 0; i < font.GlyphCount(); ++i)
            codes += (char16_t)font.Glyph(i)->code;
        return codes;
    }
};

TEST_F(Fonts, SpriteFontsAddABlankWithTheLargestAdvance)
{
    const int sprite = TestSprite_Box(16, 20, 0, 0, 5);
    const CFontWZ abc(sprite, "ABC", true, 0);
    EXPECT_EQ(Codes(abc), u" ABC");
    EXPECT_EQ(abc.GetFirst(), 32);
    EXPECT_EQ(abc.GetLast(), 36);
    EXPECT_EQ(abc.GetHeight(), 20);
    int widest = 0;
    for (int i = 1; i < 4; ++i)
        widest = std::max<int>(widest, abc.Glyph(i)->shift);
    EXPECT_EQ(abc.Glyph(0)->shift, widest);
    EXPECT_EQ(abc.Glyph(3)->w, 2) << "C is frame 2";

    // A blank given in the text is a glyph of its own; characters beyond the frames are dropped.
    CFontWZ spaced(TestSprite_Box(8, 8, 0, 0, 2), "A B", true, 0);
    EXPECT_EQ(Codes(spaced), u" A");
    EXPECT_EQ(spaced.Glyph(0)->w, 1);

    // Not proportional: every advance is the sprite's width and the separation.
    CFontWZ fixed(sprite, "ABC", false, 2);
    for (int c : {'A', 'B', 'C', ' '})
        EXPECT_EQ(fixed.GetShift(c), 18) << c;

    // A sprite that does not exist gives an empty font.
    CFontWZ none(99, "ABC", true, 0);
    EXPECT_EQ(none.GlyphCount(), 0);
    EXPECT_EQ(none.GetShift('A'), 0);
}

TEST_F(Fonts, SpriteFontCharactersComeFromTheCodePage)
{
    const int sprite = TestSprite_Box(10, 10, 0, 0, 10);
    // Without a table: first + i.
    EXPECT_EQ(Codes(*Font_Data(Font_AddSprite(sprite, 65, false, 0))), u" ABCDEFGHIJ");
    // A table mapping 200 + i to 0x400 + i; past its end first + i again.
    std::vector<uint8_t> table(512);
    for (int c = 0; c < 256; ++c) {
        const int code = c >= 200 ? 0x400 + c - 200 : c;
        table[2 * (size_t)c] = (uint8_t)code;
        table[2 * (size_t)c + 1] = (uint8_t)(code >> 8);
    }
    g_pFontCodePageTranslation = table.data();
    EXPECT_EQ(Codes(*Font_Data(Font_AddSprite(sprite, 65, false, 0))), u" ABCDEFGHIJ");
    EXPECT_EQ(Codes(*Font_Data(Font_AddSprite(sprite, 250, false, 0))), u" \u0100\u0101\u0102\u0103\u0432\u0433"
                                                                         u"\u0434\u0435\u0436\u0437");
    // A replace does not go through the table.
    const int id = Font_AddSprite(sprite, 200, false, 0);
    ASSERT_EQ(Font_ReplaceSprite(id, sprite, 200, false, 0), 1);
    EXPECT_EQ(Codes(*Font_Data(id)), u" \u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00CF\u00D0\u00D1");
    // A character 0 in the table takes its frame; the frames after it keep their characters.
    table[2 * 66] = table[2 * 66 + 1] = 0;
    const CFontWZ& zero = *Font_Data(Font_AddSprite(sprite, 65, false, 0));
    ASSERT_EQ(Codes(zero), std::u16string(u"\0 ACDEFGHIJ", 11));
    EXPECT_EQ(zero.Glyph(0)->w, 1);
    EXPECT_EQ(zero.Glyph(3)->w, 2) << "C is frame 2";
}

TEST_F(Fonts, TextureFontQuadsCornerIdsAndColours)
{
    // The debug font over an empty texture, with half a pixel around each glyph.
    testing::internal::CaptureStdout();
    const int texture = GR_Texture_Create_Empty(256, 128, false, false, 0);
    testing::internal::GetCapturedStdout();
    const uint8_t table[][4] = {{0, 0, 10, 12}, {10, 0, 30, 12}}; // 'A' and 'B'
    CFontWZ font(table, 'A', 'B', texture);
    EXPECT_EQ(font.TextHeight(nullptr), 12);
    const uint16_t ab[] = {'A', 'B', 'Z', 0};
    EXPECT_EQ(font.TextWidth(ab), 40);

    font.Draw_String(100, 50, ab, 0xFFFFFF, 1.5f);
    auto v = Drawn();
    ASSERT_EQ(v.size(), 12u) << "the missing 'Z' draws nothing";
    EXPECT_FLOAT_EQ(v[0].x, 99.5f);
    EXPECT_FLOAT_EQ(v[0].y, 49.5f);
    EXPECT_FLOAT_EQ(v[2].x, 110.5f);
    EXPECT_FLOAT_EQ(v[2].y, 62.5f);
    EXPECT_FLOAT_EQ(v[6].x, 109.5f) << "B starts at the pen after A's shift";
    EXPECT_FLOAT_EQ(v[0].u, -0.5f / 256);
    EXPECT_FLOAT_EQ(v[2].u, 10.5f / 256);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu) << "alpha 1.5 gives 255";

    g_MarkVerts = true;
    font.Draw_String(0, 0, ab, 0xFFFFFF, -0.2f);
    v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].colour, 0x00FEFFFEu);
    EXPECT_EQ(v[1].colour, 0x00FEFFFFu);
    EXPECT_EQ(v[2].colour, 0x00FFFFFEu);
    EXPECT_EQ(v[4].colour, 0x00FFFFFFu);
    g_MarkVerts = false;

    // An angle below 0.001 degrees draws as no angle.
    font.Draw_String_Transformed(10, 10, ab, 1, 1, 0, 0xFFFFFF, 1);
    const auto straight = Drawn();
    font.Draw_String_Transformed(10, 10, ab, 1, 1, 0.0005f, 0xFFFFFF, 1);
    const auto nearly = Drawn();
    ASSERT_EQ(straight.size(), nearly.size());
    for (size_t i = 0; i < straight.size(); ++i)
        EXPECT_EQ(straight[i].x, nearly[i].x);
    // At 90 degrees the string runs up the screen.
    font.Draw_String_Transformed(10, 10, ab, 1, 1, 90, 0xFFFFFF, 1);
    v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_NEAR(v[6].y, 10 - 10 - 0.5f, 1e-4) << "B's top-left, 10 pixels up";

    // Four colours along the string: the join of shifts 10 and 30 is a quarter of the way.
    font.Draw_String_Color(0, 0, ab, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000, 1);
    v = Drawn();
    ASSERT_FALSE(v.empty());
    bool quarter = false;
    for (const SVertex& x : v)
        quarter |= (x.colour & 0xFF) == 0x3F || (x.colour & 0xFF) == 0x40;
    EXPECT_TRUE(quarter);
}

// A legacy stream font: glyph c at (c % 16, 0), c % 7 wide and c % 5 high, shift c % 9, over
// a 2 x 2 image; the image as a compressed (540) or plain (800) sub-stream.
std::vector<uint8_t> StreamFont(int version)
{
    CStream s;
    s.WriteInteger(version);
    s.WriteString("legacy");
    s.WriteInteger(10);
    s.WriteBoolean(true);
    s.WriteBoolean(false);
    s.WriteInteger(32 | 3 << 24);
    s.WriteInteger(127);
    for (int c = 0; c < 256; ++c)
        for (int v : {c % 16, 0, c % 7, c % 5, c % 9, 0})
            s.WriteInteger(v);
    s.WriteInteger(2);
    s.WriteInteger(2);
    const uint8_t alpha[4] = {0, 85, 170, 255};
    if (version == 540) {
        CStream image;
        image.Write(alpha, 4);
        s.WriteCompressedStream(&image);
    } else {
        s.WriteInteger(4);
        s.Write(alpha, 4);
    }
    const uint8_t* data = (const uint8_t*)s.GetMemory();
    return {data, data + s.GetPosition()};
}

TEST_F(Fonts, LegacyStreamFontsAndStreamsCutShort)
{
    for (int version : {540, 800}) {
        const std::vector<uint8_t> bytes = StreamFont(version);
        CStream stream;
        stream.Write(bytes.data(), (int)bytes.size());
        stream.SetPosition(0);
        CFontWZ font;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(font.LoadFromStream(&stream)) << version;
        testing::internal::GetCapturedStdout();
        EXPECT_STREQ(font.GetName(), "legacy");
        EXPECT_TRUE(font.GetBold());
        EXPECT_EQ(font.GlyphCount(), 256);
        EXPECT_EQ(font.GetShift('A'), 65 % 9);
        EXPECT_EQ(font.TextHeight(nullptr), 4);
        const int texture = font.GetTexture();
        ASSERT_TRUE(GR_Texture_Exists(texture)) << version;
        EXPECT_EQ(GR_Texture_Get_Surface(texture)->m_pPixels[1], 0x55FFFFFFu);
        // Cut short anywhere: refused, the font left cleared.
        for (size_t cut : {size_t(3), size_t(30), bytes.size() / 2, bytes.size() - 1}) {
            CStream part;
            part.Write(bytes.data(), (int)cut);
            part.SetPosition(0);
            testing::internal::CaptureStdout();
            EXPECT_FALSE(font.LoadFromStream(&part)) << version << " cut at " << cut;
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(font.GlyphCount(), 0);
            EXPECT_EQ(font.GetName(), nullptr);
            EXPECT_EQ(font.GetTexture(), -1);
        }
    }
}

TEST_F(Fonts, CStyleFunctionsAcceptNull)
{
    EXPECT_EQ(CFontWZ::CFont_GetName(nullptr), nullptr);
    EXPECT_EQ(CFontWZ::CFont_GetSize(nullptr), 0);
    EXPECT_EQ(CFontWZ::CFont_TextWidth(nullptr, nullptr), 0);
    CFontWZ::CFont_Draw_String(nullptr, 0, 0, nullptr, 0, 1);
    CFontWZ::CFont_Free(nullptr);
    void* font = CFontWZ::CFont_Create();
    EXPECT_EQ(CFontWZ::CFont_GetSize(font), 12);
    EXPECT_EQ(CFontWZ::CFont_GetFirst(font), 32);
    EXPECT_EQ(CFontWZ::CFont_TextWidth(font, nullptr), 0);
    CFontWZ::CFont_Assign(font, nullptr);
    CFontWZ::CFont_Free(font);
}

TEST(FontBitmaps, CoverageOfEveryPixelModeReachesFullAlpha)
{
    struct SCase {
        unsigned char mode;
        uint8_t byte;
        uint8_t first, second;
    } cases[] = {
        {FT_PIXEL_MODE_MONO, 0x80, 255, 0},
        {FT_PIXEL_MODE_GRAY, 0x7F, 0x7F, 0},
        {FT_PIXEL_MODE_GRAY2, 0xE4, 255, 170}, // 3, 2, 1, 0
        {FT_PIXEL_MODE_GRAY4, 0xF8, 255, 136}, // 15, 8
    };
    for (const SCase& c : cases) {
        FT_Bitmap bitmap{};
        bitmap.pixel_mode = c.mode;
        const uint8_t row[2] = {c.byte, 0};
        uint8_t a = 1, b = 1;
        ASSERT_TRUE(FT_PixelAlpha(bitmap, row, 0, a));
        ASSERT_TRUE(FT_PixelAlpha(bitmap, row, 1, b));
        EXPECT_EQ(a, c.first) << int(c.mode);
        EXPECT_EQ(b, c.second) << int(c.mode);
    }
    FT_Bitmap bgra{};
    bgra.pixel_mode = FT_PIXEL_MODE_BGRA;
    uint8_t a;
    const uint8_t row[4] = {255, 255, 255, 255};
    EXPECT_FALSE(FT_PixelAlpha(bgra, row, 0, a)) << "no coverage: the pixel stays clear";
}

TEST(FontKerning, TablePairsAgreeWithAskingEveryPair)
{
    FreeType_Init();
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(g_FreeTypeLibrary, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face), 0);
    ASSERT_EQ(FT_Set_Char_Size(face, 0, 12 * 64, 0, 0), 0);
    ASSERT_TRUE(FT_HAS_KERNING(face));
    std::vector<SFaceChar> chars;
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0 && code < 0x250;
         code = FT_Get_Next_Char(face, code, &index))
        chars.push_back({(uint32_t)code, index});
    const auto fromTable = FreeType_KerningPairs(face, chars, 128);
    const auto everyPair = FreeType_KerningPairsAllPairs(face, chars, 128);
    size_t pairs = 0;
    ASSERT_EQ(fromTable.size(), everyPair.size());
    for (size_t m = 0; m < chars.size(); ++m) {
        ASSERT_EQ(fromTable[m].size(), everyPair[m].size()) << chars[m].code;
        for (size_t k = 0; k < fromTable[m].size(); ++k) {
            EXPECT_EQ(fromTable[m][k].other, everyPair[m][k].other);
            EXPECT_EQ(fromTable[m][k].amount, everyPair[m][k].amount);
        }
        pairs += fromTable[m].size();
    }
    EXPECT_GT(pairs, 50u);
    FT_Done_Face(face);
}

} // namespace
