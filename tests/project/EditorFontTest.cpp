// The built file's font 0, loaded with the compiled project: DejaVu Sans at 10 pixels over
// 32..126 plus the U+25AF box, 12 pixels high, measuring the texts the editor's layout relies on.
#include "EditorGame.h"

#include "assets/Font.h"
#include "assets/FontWZ.h"
#include "render/Graphics.h"
#include "assets/GraphicsText.h"

#include <cstring>

namespace {

uint32_t FileWord(const std::vector<uint8_t>& b, size_t at)
{
    return at + 4 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                    uint32_t(b[at + 3]) << 24
                              : 0;
}

// The record as the design gives it: one font, its packed word the first character alone
// (charset 0, no antialias byte), last 126.
TEST(EditorFontRecord, PacksTheFirstCharacterAlone)
{
    const std::vector<uint8_t> file = EditorGameFile();
    size_t body = 0;
    for (size_t at = 8; at + 8 <= file.size(); at += 8 + FileWord(file, at + 4))
        if (memcmp(&file[at], "FONT", 4) == 0)
            body = at + 8;
    ASSERT_NE(body, 0u);
    ASSERT_EQ(FileWord(file, body), 1u);
    const size_t record = FileWord(file, body + 4);
    EXPECT_EQ(FileWord(file, record + 8), 10u);
    EXPECT_EQ(FileWord(file, record + 20), 32u);
    EXPECT_EQ(FileWord(file, record + 24), 126u);
    EXPECT_EQ(FileWord(file, record + 40), 96u);
}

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
