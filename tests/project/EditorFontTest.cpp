// The built file's font 0, loaded with the compiled project: DejaVu Sans at 10 pixels over
// 32..126 plus the U+25AF box, 12 pixels high, measuring the texts the editor's layout relies on.
#include "EditorGame.h"

#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "render/Graphics.h"
#include "render/GraphicsText.h"

namespace {

TEST_F(EditorGame, FontZeroMeasuresWhatTheLayoutNeeds)
{
    Load(false);
    ASSERT_EQ(Font_Number(), 1);
    EXPECT_STREQ(Font_Name(0), "fnt_main");
    CFontWZ* font = Font_Data(0);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetName(), "DejaVu Sans");
    EXPECT_EQ(font->GetSize(), 10);
    EXPECT_EQ(font->GetFirst(), 32);
    EXPECT_EQ(font->GetLast(), 126);
    ASSERT_EQ(font->GlyphCount(), 96);
    EXPECT_EQ(font->Glyph(0)->code, 32);
    EXPECT_EQ(font->Glyph(94)->code, 126);
    EXPECT_EQ(font->Glyph(95)->code, kMissingGlyphCode);
    EXPECT_EQ(font->GetHeight(), 12);

    GR_Text_Set_Font(0);
    EXPECT_EQ(GR_Text_Height("33/33", -1, -1), 12);
    const struct {
        const char* text;
        int width;
    } widths[] = {{"33/33", 27}, {"100039", 36}, {"X Scale: -0.50", 68}, {"Rotation: -90", 64}};
    for (const auto& w : widths)
        EXPECT_EQ(GR_Text_Width(w.text, -1, -1), w.width) << w.text;
    // A character the font lacks measures as the box.
    EXPECT_EQ(GR_Text_Width("\xC3\xA9", -1, -1), font->GetShift(kMissingGlyphCode));
    EXPECT_GT(font->GetShift(kMissingGlyphCode), 0);
    GR_Text_ResetToDefault();
}

} // namespace
