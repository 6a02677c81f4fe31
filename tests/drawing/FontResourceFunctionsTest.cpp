// The font resource functions called through the function table on a builder game with one
// glyph font "plain" and a two-frame sprite "glyphs"; DejaVu Sans lies in the bundle for the
// fonts added from font files: character ranges kept inside 0..255, deleted fonts, the order of
// the replace checks, and the glyph-cache size that scripts may set to anything.
#include "SpriteBackgroundFontGame.h"

#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "assets/GlyphCache.h"
#include "core/Errors.h"
#include "render/TextureTable.h"

#include <gtest/gtest.h>

namespace {

// The file must be present on the machine running the tests: copy_file throws when its source is
// missing, and SetUp then fails.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The text is left open after the first glyph. `substr(1)` drops the image's opening brace, so its
// fields join the glyph object already begun and its closing brace ends that object. The loader's
// caller then adds the brackets that close the glyph list, the font and the font list.
const std::string kFonts = R"("sprites": [{"name": "glyphs", "frames": [)" + SolidImage(4, 4, "ffffffff") + ", " +
                           SolidImage(4, 4, "ffffffff") + R"(]}],
    "fonts": [{"name": "plain", "size": 9, "glyphs": [{"code": 65, "shift": 5, )" +
                           SolidImage(4, 4, "ffffffff").substr(1);

class FontResource : public ResourceGame {
protected:
    void SetUp() override
    {
        // The base of the resource fixture is started directly, because this fixture loads its own
        // game text.
        GLTest::SetUp();
        Load(kFonts + "]}]");
        // The copy gets the lower-case name that the font_add calls below pass.
        std::filesystem::copy_file(kDejaVu, m_bundle + "dejavusans.ttf");
    }
    void TearDown() override
    {
        // The texture size is a global that scripts can change; the last test leaves it at 1e9, so
        // it is set back here.
        g_nFontTextureSize = 1024;
        ResourceGame::TearDown();
    }
    // The defaults cover the characters 32 to 127; a test passes its own bounds to try the limits.
    static double AddDejaVu(double first = 32, double last = 127)
    {
        return Number("font_add", {Str("dejavusans.ttf"), Num(12), Num(0), Num(0), Num(first), Num(last)});
    }
};

TEST_F(FontResource, AddedFontsKeepTheirRangeInsideOneByte)
{
    // The bounds are pulled to the nearest end of 0..255: -5 becomes 0 and 300 becomes 255. The id
    // is 1 because "plain" already holds 0, and the generated name carries the same number.
    const double id = AddDejaVu(-5, 300);
    ASSERT_EQ(id, 1.0);
    EXPECT_EQ(Number("font_get_first", {Num(id)}), 0.0);
    EXPECT_EQ(Number("font_get_last", {Num(id)}), 255.0);
    EXPECT_EQ(Number("font_get_size", {Num(id)}), 12.0);
    EXPECT_EQ(Number("font_get_bold", {Num(id)}), 0.0);
    EXPECT_EQ(Text("font_get_name", {Num(id)}), "__newfont1");
    EXPECT_GT(Font_Data((int)id)->GlyphCount(), 150) << "the face's characters of the whole range";
    EXPECT_EQ(Text("font_get_fontname", {Num(0)}), "plain");
    EXPECT_EQ(Number("font_get_size", {Num(0)}), 9.0);
}

TEST_F(FontResource, ADeletedFontAnswersItsAbsentValues)
{
    // After deletion the number getters answer 0 for size and bold but -1 for the character
    // bounds. Font 7, which was never made, gets the same "<undefined>" name as the deleted one.
    EXPECT_EQ(Number("font_delete", {Num(0)}), 1.0);
    EXPECT_EQ(Number("font_exists", {Num(0)}), 0.0);
    EXPECT_EQ(Number("font_get_size", {Num(0)}), 0.0);
    EXPECT_EQ(Number("font_get_bold", {Num(0)}), 0.0);
    EXPECT_EQ(Number("font_get_first", {Num(0)}), -1.0);
    EXPECT_EQ(Number("font_get_last", {Num(0)}), -1.0);
    EXPECT_EQ(Text("font_get_fontname", {Num(0)}), "");
    EXPECT_EQ(Text("font_get_name", {Num(0)}), "<undefined>");
    EXPECT_EQ(Text("font_name", {Num(7)}), "<undefined>");
    KZErrorCapture errors;
    EXPECT_EQ(Number("font_delete", {Num(0)}), 0.0);
    EXPECT_EQ(LastError(errors), "Trying to delete non-existing font.");
    // Replacing from a file stops at the missing font and answers 0, unlike the replacement from a
    // sprite further down.
    EXPECT_EQ(Number("font_replace", {Num(0), Str("dejavusans.ttf"), Num(12), Num(0), Num(0), Num(32), Num(127)}),
              0.0);
    EXPECT_EQ(LastError(errors), "Trying to replace non-existing font.");

    // A replace from a sprite reports the missing font and fills its slot all the same.
    errors.Clear();
    EXPECT_EQ(Number("font_replace_sprite", {Num(0), Num(0), Num(65), Num(1), Num(0)}), 1.0);
    // The count starts from the clear above, so exactly one error belongs to this call, even
    // though it answers 1.
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(LastError(errors), "Trying to replace non-existing font.");
    EXPECT_EQ(Number("font_exists", {Num(0)}), 1.0);
}

TEST_F(FontResource, ReplacingFromAMissingSpriteReportsOnlyTheSprite)
{
    KZErrorCapture errors;
    // The missing sprite ends the call before the font is touched, so font 0 keeps its size of 9.
    EXPECT_EQ(Number("font_replace_sprite", {Num(0), Num(99), Num(65), Num(1), Num(0)}), 0.0);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(LastError(errors), "Trying to replace font from non-existing sprite.");
    EXPECT_EQ(Number("font_get_size", {Num(0)}), 9.0) << "the font is unchanged";
    EXPECT_EQ(Number("font_replace_sprite_ext", {Num(0), Num(99), Str("AB"), Num(1), Num(0)}), 0.0);

    // A failed add answers -1 where a failed replace answers 0, because 0 is a valid font id.
    EXPECT_EQ(Number("font_add_sprite", {Num(99), Num(65), Num(1), Num(0)}), -1.0);
    EXPECT_EQ(LastError(errors), "Trying to create font from non-existing sprite.");
    EXPECT_EQ(Number("font_add_sprite_ext", {Num(-1), Str("AB"), Num(1), Num(0)}), -1.0);
    // The two characters match the sprite's two frames. The new id is 1, so the failed adds before
    // it used up no slot.
    const double made = Number("font_add_sprite_ext", {Num(0), Str("AB"), Num(1), Num(2)});
    EXPECT_EQ(made, 1.0);
    EXPECT_EQ(Font_Data((int)made)->GetSprite(), 0);
    // A font made from a sprite can be replaced by one from a file: size and bold change, while
    // the id and the generated name remain.
    EXPECT_EQ(Number("font_replace", {Num(made), Str("dejavusans.ttf"), Num(10), Num(1), Num(0), Num(65), Num(70)}),
              1.0);
    EXPECT_EQ(Number("font_get_size", {Num(made)}), 10.0);
    EXPECT_EQ(Number("font_get_bold", {Num(made)}), 1.0);
    EXPECT_EQ(Text("font_get_name", {Num(made)}), "__newfont1") << "the name stays";
}

TEST_F(FontResource, SeparationsAtTheEndsOfTheIntRangeHoldTheAdvanceTo16Bits)
{
    // Proportional and not; a separation near -2^31 or 2^31 adds the glyph's width in 64 bits.
    for (double proportional : {1.0, 0.0}) {
        for (double separation : {-2147483648.0, 2147483647.0}) {
            const double made = Number("font_add_sprite_ext", {Num(0), Str("AB"), Num(proportional), Num(separation)});
            // A failed add would answer -1, which must not be used as an index below.
            ASSERT_GE(made, 0.0);
            const int16_t shift = Font_Data((int)made)->GetGlyph('A')->shift;
            // The advance is limited to the ends of 16 bits instead of wrapping: 2147483647 plus
            // the 4-pixel glyph gives 32767, and the lowest separation gives -32768.
            EXPECT_EQ(shift, separation < 0 ? INT16_MIN : INT16_MAX) << proportional << " " << separation;
        }
    }
}

TEST_F(FontResource, TheDynamicTextureSizeIsStoredAsGivenAndClampedWhenUsed)
{
    for (double size : {2048.0, 0.0, -7.0, 1e9}) {
        Call("font_set_dynamic_texture_size", {Num(size)});
        // The getter repeats even 0 and -7 unchanged; limits apply when a font builds its glyph
        // cache, which is why a new font is added in each round.
        EXPECT_EQ(Number("font_get_dynamic_texture_size"), size);
        const int id = (int)AddDejaVu();
        const KZFTGlyphCache& cache = Font_Data(id)->GlyphCache();
        // Even a zero or negative size must leave room for two cells, and 1e9 must be cut to the
        // largest texture the graphics context allows.
        EXPECT_GE(cache.CellCount(), 2) << size;
        const Texture* t = GR_Texture_Get_Surface(cache.TextureId());
        ASSERT_NE(t, nullptr) << size;
        EXPECT_LE(t->m_Width, Graphics::GetMaxTextureSize()) << size;
    }
}

} // namespace
