// Fonts of the data file end to end on the headless context: a file made by the builder with a
// font whose "A" is an 8 x 8 opaque block is loaded and text is drawn and read back; a font
// rendered by the builder from DejaVu Sans measures as the same face added at run time; fonts
// added at run time take ids after the loaded ones; damaged "FONT" chunks are refused.
#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "gameloop/GameLoader.h"
#include "assets/GraphicsText.h"
#include "render/Texture.h"
#include "render/Texture.h"
#include "render/RenderStateApi.h"
#include "render/TextureTable.h"
#include "support/GLTest.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using RGBA = std::array<uint8_t, 4>;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string Block(int w, int h)
{
    std::string rgba;
    for (int i = 0; i < w * h; ++i)
        rgba += "ffffffff";
    return R"("width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) + R"(, "rgba": ")" + rgba +
           "\"";
}

// Font 0: "A" an 8 x 8 block (shift 9). Font 1: the same "A" and a 4 x 8 U+25AF (shift 5).
// Font 2: DejaVu Sans 12 over 32..126. Slot 3 is empty.
std::string Description()
{
    const std::string a = R"({"code": 65, "shift": 9, )" + Block(8, 8) + "}";
    return R"({"header": {"projectName": "p"}, "fonts": [
        {"name": "plain", "glyphs": [)" + a + R"(]},
        {"name": "boxed", "size": 8, "glyphs": [)" + a + R"(, {"code": 9647, "shift": 5, )" + Block(4, 8) + R"(}]},
        {"name": "dejavu", "file": ")" + kDejaVu + R"(", "size": 12, "characters": [[32, 126]]},
        null]})";
}

class TextFile : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        StartPixelDrawing();
        // The bundle holds DejaVu Sans for the fonts added at run time.
        const std::string save = UseTestSaveArea("TextFile");
        bundle = save.substr(0, save.size() - 1) + ".bundle/";
        std::filesystem::remove_all(bundle);
        std::filesystem::create_directories(bundle);
        std::filesystem::copy_file(kDejaVu, bundle + "dejavusans.ttf");
        oldBundle = GetFilePrePend();
        LoadSave::SetBundleRoot(bundle.c_str());
    }
    void TearDown() override
    {
        UnloadGame();
        LoadSave::SetBundleRoot(oldBundle.c_str());
        std::filesystem::remove_all(bundle);
        FreeTextureResources();
        GLTest::TearDown();
    }

    bool Load(const std::vector<uint8_t>& bytes) { return LoadGameQuietly(bytes, out); }
    void Flush()
    {
        testing::internal::CaptureStdout();
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
    }

    SDataBuilderLayout layout;
    std::string out, bundle, oldBundle;
};

constexpr RGBA kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(TextFile, GlyphQuadsLandExactlyAndMissingCharactersFallBack)
{
    ASSERT_TRUE(Load(BuildGame(Description(), &layout))) << out;
    ASSERT_EQ(Font_Number(), 4);
    EXPECT_STREQ(Font_Name(1), "boxed");
    EXPECT_EQ(Font_Find("dejavu"), 2);
    EXPECT_FALSE(Font_Exists(3));
    EXPECT_STREQ(Font_Name(3), "<undefined>");
    EXPECT_EQ(Font_Data(1)->GetSize(), 8);

    Draw_Color = 0xFFFFFF;
    GR_Text_Set_Font(0);
    GR_Text_Draw(10, 20, "AA", -1, -1);
    // "B" is missing from font 0, which has no U+25AF: skipped, measuring 0.
    EXPECT_EQ(GR_Text_Width("AB", -1, -1), 9);
    GR_Text_Draw(10, 40, "BA", -1, -1);
    // Font 1 draws "B" as its U+25AF: a 4 x 8 block, then the "A" 5 pixels on.
    GR_Text_Set_Font(1);
    EXPECT_EQ(GR_Text_Width("BA", -1, -1), 14);
    GR_Text_Draw(40, 20, "BA", -1, -1);
    Flush();

    // Quads (10, 20)-(18, 28) and (19, 20)-(27, 28).
    for (auto [x, y] : {std::pair{10, 20}, {13, 23}, {17, 27}, {19, 20}, {22, 23}, {26, 27}})
        EXPECT_EQ(ReadPixel(x, y), kWhite) << x << ", " << y;
    for (auto [x, y] : {std::pair{9, 23}, {18, 23}, {27, 23}, {13, 19}, {13, 28}})
        EXPECT_EQ(ReadPixel(x, y), kBlack) << x << ", " << y;
    // "BA" in font 0: only the "A", from the pen's start.
    EXPECT_EQ(ReadPixel(10, 43), kWhite);
    EXPECT_EQ(ReadPixel(18, 43), kBlack);
    // "BA" in font 1: (40, 20)-(44, 28), then (45, 20)-(53, 28).
    EXPECT_EQ(ReadPixel(43, 23), kWhite);
    EXPECT_EQ(ReadPixel(44, 23), kBlack);
    EXPECT_EQ(ReadPixel(45, 23), kWhite);
    EXPECT_EQ(ReadPixel(53, 23), kBlack);
}

TEST_F(TextFile, BuilderAndRunTimeAgreeOnDejaVuSans)
{
    ASSERT_TRUE(Load(BuildGame(Description(), &layout))) << out;
    testing::internal::CaptureStdout();
    const int added = Font_Add("dejavusans.ttf", 12, false, false, 32, 128);
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_EQ(added, 4) << said;
    CFontWZ* built = Font_Data(2);
    CFontWZ* runtime = Font_Data(added);
    ASSERT_EQ(built->GlyphCount(), 95);
    for (int c = 33; c <= 126; ++c) {
        const KZGlyph2* b = built->GetGlyph(c);
        const KZGlyph2* r = runtime->GetGlyph(c);
        ASSERT_TRUE(b && r) << c;
        EXPECT_EQ(b->code, c);
        EXPECT_EQ(r->code, c);
        EXPECT_EQ(b->shift, r->shift) << c;
        EXPECT_EQ(b->offset, r->offset) << c;
        EXPECT_EQ(b->w, r->w) << c;
        EXPECT_EQ(b->h, r->h) << c;
    }
    const uint16_t hello[] = {'H', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', 0};
    EXPECT_EQ(built->TextWidth(hello), runtime->TextWidth(hello));
    EXPECT_GT(built->TextWidth(hello), 50);
}

TEST_F(TextFile, RunTimeFontsTakeIdsAfterTheLoadedOnes)
{
    ASSERT_TRUE(Load(BuildGame(R"({"header": {"projectName": "p"}, "fonts": [
        {"name": "a", "glyphs": []}, {"name": "b", "glyphs": []}, {"name": "c", "glyphs": []}]})")))
        << out;
    ASSERT_EQ(Font_Number(), 3);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 6; ++i) {
        const int id = i % 2 ? Font_Add("dejavusans.ttf", 10, false, false, 32, 127) : Font_AddSpriteExt(-1, "A", true, 0);
        EXPECT_EQ(id, 3 + i);
        EXPECT_STREQ(Font_Name(id), ("__newfont" + std::to_string(id)).c_str());
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Font_Find("__newfont8"), 8);
    EXPECT_EQ(Font_Delete(4), 1);
    EXPECT_EQ(Font_Delete(4), 0);
    EXPECT_EQ(Font_Find("__newfont4"), -1);
    // A replace into the emptied slot names it again.
    EXPECT_EQ(Font_ReplaceSpriteExt(4, -1, "A", true, 0), 1);
    EXPECT_STREQ(Font_Name(4), "__newfont4");
    // A replace keeps a loaded font's name; ids outside the table are refused.
    EXPECT_EQ(Font_ReplaceSpriteExt(1, -1, "A", true, 0), 1);
    EXPECT_STREQ(Font_Name(1), "b");
    EXPECT_EQ(Font_ReplaceSpriteExt(9, -1, "A", true, 0), 0);
    EXPECT_EQ(Font_ReplaceSprite(-1, -1, 0, true, 0), 0);
    EXPECT_EQ(Font_Number(), 9);
}

TEST_F(TextFile, DamagedChunksAreRefused)
{
    const std::vector<uint8_t> bytes = BuildGame(Description(), &layout);
    ASSERT_FALSE(bytes.empty());
    const SDataBuilderChunk* chunk = DataBuilder_FindChunk(layout, "FONT");
    ASSERT_NE(chunk, nullptr);
    ASSERT_TRUE(Load(bytes)) << out;
    const uint8_t* body = g_pWADBaseAddress + chunk->offset + 8;

    // Cut short: the four record offsets are there, the 512-byte table is not.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Font_Load(body, 4 + 4 * 4 + 511, g_pWADBaseAddress));
    EXPECT_FALSE(Font_Load(body, 3, g_pWADBaseAddress));
    EXPECT_TRUE(Font_Load(body, (int)chunk->size, g_pWADBaseAddress));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Font_Number(), 4) << "a refused chunk changes nothing";

    // Offsets pointing past the file: a record, a glyph, a kerning list, a name.
    UnloadGame();
    const uint32_t past = (uint32_t)bytes.size() - 2;
    ExpectPatchedLoadFails(bytes, layout, "FONT[0]", past, "FONT");
    UnloadGame();
    ExpectPatchedLoadFails(bytes, layout, "FONT[1].glyphs[1]", past, "FONT");
    UnloadGame();
    ExpectPatchedLoadFails(bytes, layout, "FONT[0].name", past, "FONT");
    UnloadGame();
    ExpectPatchedLoadFails(bytes, layout, "FONT[2].entry", past, "FONT");
    UnloadGame();
    std::vector<uint8_t> many = bytes;
    // A glyph claiming 60000 kerning pairs.
    const uint32_t glyph = ImageWord(bytes, FieldAt(layout, "FONT[1].glyphs[0]"));
    many[glyph + 14] = 0x60;
    many[glyph + 15] = 0xEA;
    EXPECT_FALSE(Load(many));
    EXPECT_NE(out.find("kerning"), std::string::npos) << out;
}

// A minimal game, for the tests of fonts added at run time.
const char* const kNoFonts = R"({"header": {"projectName": "p"}})";

TEST_F(TextFile, MoreCharactersThanCellsStillDrawCompletely)
{
    ASSERT_TRUE(Load(BuildGame(kNoFonts))) << out;
    testing::internal::CaptureStdout();
    const int large = Font_Add("dejavusans.ttf", 12, false, false, 32, 128);
    // Too small for two cells: enlarged to hold just two.
    g_nFontTextureSize = 1;
    const int small = Font_Add("dejavusans.ttf", 12, false, false, 32, 128);
    g_nFontTextureSize = 1024;
    testing::internal::GetCapturedStdout();
    const KZFTGlyphCache& cache = Font_Data(small)->GlyphCache();
    ASSERT_EQ(cache.CellCount(), 2);
    EXPECT_EQ(GR_Texture_Get_Surface(Font_Data(large)->GetTexture())->m_Width, 1024);

    // Five distinct characters in one frame through two cells, against the same text drawn
    // from a cache that holds them all.
    Draw_Color = 0xFFFFFF;
    GR_Text_Set_Font(large);
    GR_Text_Draw(2, 4, "ABCDE", -1, -1);
    GR_Text_Set_Font(small);
    GR_Text_Draw(2, 34, "ABCDE", -1, -1);
    Flush();
    int lit = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < kHeadlessWidth; ++x) {
            const RGBA a = ReadPixel(x, y), b = ReadPixel(x, y + 30);
            ASSERT_EQ(a, b) << x << ", " << y;
            lit += a[0] > 128;
        }
    EXPECT_GT(lit, 100);
}

TEST_F(TextFile, AnEvictedGlyphIsRenderedAgainIntoTheTailCell)
{
    ASSERT_TRUE(Load(BuildGame(kNoFonts))) << out;
    g_nFontTextureSize = 1;
    testing::internal::CaptureStdout();
    CFontWZ* font = Font_Data(Font_Add("dejavusans.ttf", 12, false, false, 32, 128));
    testing::internal::GetCapturedStdout();
    g_nFontTextureSize = 1024;
    const KZFTGlyphCache& cache = font->GlyphCache();
    ASSERT_EQ(cache.CellCount(), 2);
    // Measuring renders: "A" lands in the last cell, "B" in the first, "C" takes "A"'s.
    const KZFTGlyphCacheCell* last = cache.Tail();
    EXPECT_GT(font->GetShift('A'), 0);
    const KZGlyph2* a = font->GetGlyph('A');
    EXPECT_EQ(a->x, last->x);
    EXPECT_EQ(a->y, last->y);
    const KZGlyph2* b = font->GetGlyph('B');
    font->GetShift('C');
    EXPECT_EQ(a->x, -1) << "evicted";
    EXPECT_EQ(a->y, -1);
    const KZFTGlyphCacheCell* tail = cache.Tail();
    ASSERT_NE(tail, last);
    font->GetShift('A');
    EXPECT_EQ(a->x, tail->x);
    EXPECT_EQ(a->y, tail->y);
    EXPECT_EQ(cache.Head(), tail);
    EXPECT_EQ(b->x, -1) << "evicted in turn";
}

TEST_F(TextFile, AMissingFontFileGivesAFontWithoutGlyphs)
{
    ASSERT_TRUE(Load(BuildGame(kNoFonts))) << out;
    testing::internal::CaptureStdout();
    const int id = Font_Add("nowhere.ttf", 12, false, false, 32, 128);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "FreeType :: unable to find font file nowhere.ttf\n");
    ASSERT_TRUE(Font_Exists(id));
    EXPECT_EQ(Font_Data(id)->GlyphCount(), 0);
    GR_Text_Set_Font(id);
    EXPECT_EQ(GR_Text_Width("Hello", -1, -1), 0);
    GR_Text_Draw(0, 0, "Hello", -1, -1);
    // A file that is not a font.
    std::ofstream(bundle + "junk.ttf") << "not a font";
    testing::internal::CaptureStdout();
    const int junk = Font_Add("junk.ttf", 12, false, false, 32, 128);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Unable to open font file junk.ttf"), std::string::npos);
    EXPECT_EQ(Font_Data(junk)->GlyphCount(), 0);
}

TEST_F(TextFile, GlyphImagesStayInsideTheirCells)
{
    ASSERT_TRUE(Load(BuildGame(kNoFonts))) << out;
    g_nFontTextureSize = 1;
    testing::internal::CaptureStdout();
    CFontWZ* font = Font_Data(Font_Add("dejavusans.ttf", 12, false, false, 32, 128));
    g_nFontTextureSize = 1024;
    // The full block is taller than the line: its image is cut at the cell's bottom.
    const KZGlyph2* block = font->GetGlyph(0x2588);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->code, 0x2588);
    const KZFTGlyphCache& cache = font->GlyphCache();
    const Texture* t = GR_Texture_Get_Surface(font->GetTexture());
    ASSERT_NE(t, nullptr);
    int opaque = 0;
    for (int y = 0; y < t->m_Height; ++y)
        for (int x = 0; x < t->m_Width; ++x) {
            const uint32_t p = t->m_pPixels[(size_t)y * t->m_Width + x];
            const bool inside = x >= block->x && x < block->x + cache.CellWidth() && y >= block->y &&
                                y < block->y + cache.CellHeight();
            if (!inside) {
                ASSERT_EQ(p, 0x00FFFFFFu) << x << ", " << y;
            }
            opaque += p == 0xFFFFFFFFu;
        }
    EXPECT_GT(opaque, 50);
}

} // namespace
