// The object list drawn on the headless context: the active entry's amber marker left of its
// row, and each entry's label, its own instance id, in its shape's colour (every fully inked
// pixel of the id drawn alone in font 0 shows the colour at the label's place, and no blank
// one does).
#include "EditorList.h"

#include <string>

namespace {

constexpr int RED = 597997;
constexpr RGBA AMBER{242, 184, 75, 255};

RGBA Colour(int c) { return {(uint8_t)(c & 0xFF), (uint8_t)((c >> 8) & 0xFF), (uint8_t)((c >> 16) & 0xFF), 255}; }

} // namespace

class EditorListPixels : public EditorListPixelsBase {
protected:
    // Checks the label of the entry at (x, y): the entry's id in font 0, in the colour.
    void ExpectLabel(int entry, int color)
    {
        const std::string text = std::to_string(entry);
        // The id alone, white on black, with the label's alignment (left, vertically centred).
        constexpr int W = 80, H = 16, OX = 2, OY = 8;
        const int surface = GR_Surface_Create(W, H, -1);
        testing::internal::CaptureStdout();
        GLHost_BeginFrame();
        ASSERT_TRUE(GR_D3D_Start_Frame());
        ASSERT_TRUE(KZQSL_surface_set_target_ext(0, surface));
        Graphics::Clear(0xFF000000u, 1.0f, 0, 7);
        GR_Text_Set_Font(Asset::fnt_main);
        Draw_Color = 0xFFFFFF;
        GR_Text_Draw(OX, OY, text.c_str(), -1, -1);
        KZQSL_surface_reset_target();
        GR_D3D_Finish_Frame(false);
        GLHost_EndFrame();
        testing::internal::GetCapturedStdout();
        const int lx = (int)BuiltIn(entry, g_VAR_x) + 20, ly = (int)BuiltIn(entry, g_VAR_y);
        int inked = 0, wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const RGBA ref = ReadSurfacePixel(surface, x, y);
                // Glyph cores reach about 251 of 255: within 16 of the colour counts as it.
                const bool full = ref[0] >= 240, blank = ref[0] == 0;
                if (!full && !blank)
                    continue;
                const bool coloured = Near(AppPixel(lx + x - OX, ly + y - OY), Colour(color), 16);
                inked += full;
                if (full != coloured && ++wrong <= 5)
                    ADD_FAILURE() << text << " at " << x << "," << y << (full ? ": not coloured" : ": coloured");
            }
        EXPECT_GT(inked, 20) << text;
        EXPECT_EQ(wrong, 0) << text;
        GR_Surface_Free(surface, true);
    }
};

TEST_F(EditorListPixels, TheActiveEntryShowsTheAmberMarkerAndLabelsAreIdsInTheShapesColours)
{
    Step();
    const int a = Place(300, 300), b = Place(400, 300, RED), c = Place(500, 300);
    Step();
    // B's row at 134 between A's (146) and C's (122); B selected.
    SetVar(EntryOf(b), slot_active, 1);
    Step();
    EXPECT_EQ(AppPixel(844, 134), AMBER);
    EXPECT_NE(AppPixel(844, 146), AMBER);
    EXPECT_NE(AppPixel(844, 122), AMBER);
    ExpectLabel(EntryOf(a), QSL_WHITE);
    ExpectLabel(EntryOf(b), RED);
    ExpectLabel(EntryOf(c), QSL_WHITE);
}
