// The display and window functions: their groups' registration, the display reset request,
// the cursor, caption and screens as the headless window records and reports them, and the
// values the window keeps.
#include "DisplayColourCalls.h"

#include "drawing/functions/DisplayFunctions.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "platform/WindowServices.h"
#include "render/Display.h"
#include "render/Surface.h"

#include <string>

namespace {

using DisplayFunctions = DisplayColourCalls;
using DisplayFunctionsFrame = DisplayColourFrame;

// One expected row of the function table: `index` is the position in `the_functions`, and `flag`
// is compared as a truth value, zero or not.
struct SRow {
    const char* name;
    int index;
    int arguments;
    int flag;
};

void ExpectRows(const std::vector<SRow>& rows)
{
    for (const SRow& row : rows) {
        // The index is checked before the table is read there. A failed assertion leaves just this
        // helper; the calling test goes on with its next statement.
        ASSERT_LT(row.index, the_numb) << row.name;
        const RFunction& f = the_functions[row.index];
        EXPECT_STREQ(f.name, row.name) << "index " << row.index;
        EXPECT_EQ(f.argumentCount, row.arguments) << row.name;
        EXPECT_EQ(f.flag, row.flag != 0) << row.name;
    }
}

TEST(DisplayRegistration, TheThreeGroupsRegisterTheirNamesInTableOrder)
{
    // This test has no fixture, so it empties the table itself; the indexes below hold only when
    // the first group starts at 0.
    FINALIZE_Code_Function();
    InitDisplayFunctions();
    EXPECT_EQ(the_numb, 63);
    ExpectRows({
        {"display_get_width", 0, 0, 0},
        {"display_set_size", 5, 2, 1},
        {"display_reset", 10, 1, 1},
        {"draw_enable_drawevent", 14, 1, 0},
        {"display_set_ui_visibility", 19, 1, 0},
        {"window_set_visible", 20, 1, 0},
        {"window_set_colour", 37, 1, 0},
        {"window_get_visible_rects", 53, 4, 0},
        {"window_view_mouse_set", 59, 3, 0},
        {"window_views_mouse_set", 62, 2, 0},
    });

    // Each group is appended after the ones already there, so a colour function's index is 63 plus
    // its place in the group. Calling the Init functions in another order would shift all the
    // rows.
    InitColourFunctions();
    EXPECT_EQ(the_numb, 63 + 81);
    ExpectRows({
        {"screen_save", 63, 1, 0},
        {"draw_set_colour", 63 + 5, 1, 0},
        {"make_colour_rgb", 63 + 13, 3, 0},
        {"merge_colour", 63 + 29, 3, 0},
        {"draw_set_blend_mode", 63 + 30, 1, 1},
        {"draw_clear_alpha", 63 + 39, 2, 0},
        {"draw_roundrect_ext", 63 + 45, 5, 0},
        {"draw_path", 63 + 52, 4, 0},
        {"draw_point_color", 63 + 53, 3, 1},
        {"draw_roundrect_colour_ext", 63 + 64, 7, 1},
        {"draw_set_circle_precision", 63 + 71, 1, 1},
        {"draw_vertex_texture_colour", 63 + 80, 6, 1},
    });
    EXPECT_EQ(the_functions[63 + 10].function, the_functions[63 + 13].function) << "make_color and make_colour_rgb";

    // The third group starts at 63 + 81 = 144.
    InitDisplayAAFunctions();
    EXPECT_EQ(the_numb, 63 + 81 + 3);
    ExpectRows({
        {"draw_enable_swf_aa", 144, 1, 1},
        {"draw_set_swf_aa_level", 145, 1, 1},
        {"draw_get_swf_aa_level", 146, 0, 1},
    });
    FINALIZE_Code_Function();
}

TEST_F(DisplayFunctions, DisplayResetReadsTheVsyncFlagOnlyWhenPassed)
{
    struct Case {
        std::vector<KZRValue> args;
        bool vsync;
    };
    // The second argument is the vsync flag. When it is missing, vsync is switched off rather than
    // left as it was.
    const Case cases[] = {
        {{Num(0)}, false},
        {{Num(0), Num(1)}, true},
        {{Num(4), Num(0)}, false},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of what is expected, so a call that never wrote it would
        // fail the check.
        g_Sync = !c.vsync;
        g_DoReset = 0;
        Call("display_reset", c.args);
        EXPECT_EQ(g_Sync, c.vsync) << c.args.size() << " arguments";
        EXPECT_EQ(g_DoReset, 1) << "the reset waits for the next frame";
    }
    // Both globals are put back, because a pending reset or a lost vsync setting would carry over
    // into later tests.
    g_Sync = true;
    g_DoReset = 0;
}

TEST_F(DisplayFunctions, CursorConstantsHideOrShowThePointer)
{
    struct Case {
        int cursor;
        bool shown;
    };
    // -1 and -5 hide the pointer, 0 and -2 show it. The second -1 follows a shown cursor, so
    // hiding is also checked as a change back. The getter answers the constant as it was passed.
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{-5, false}, Case{-2, true}, Case{-1, false}}) {
        Call("window_set_cursor", {Num(c.cursor)});
        EXPECT_EQ(Ask("window_get_cursor"), c.cursor);
        EXPECT_EQ(HeadlessWindow_Record().cursorShown, c.shown) << "cursor " << c.cursor;
    }
    Call("window_set_cursor", {Num(0)});
}

TEST_F(DisplayFunctions, TwoDisplaysGiveSixteenReals)
{
    // The first four numbers of a display are its position and size. The second one, at 1920 with
    // a width of 1280, is answered as the corners 1920 and 3200.
    const SHeadlessDisplay displays[] = {
        {0, 0, 1920, 1080, 0, 25, 1920, 1055},
        {1920, 0, 1280, 1024, 1920, 0, 1280, 1024},
    };
    HeadlessWindow_SetDisplays(displays, 2);
    KZRValue rects = Call("window_get_visible_rects", {Num(100), Num(100), Num(2000), Num(200)});
    ASSERT_EQ(rects.kind & KIND_MASK, (uint32_t)KIND_ARRAY);
    ASSERT_EQ(rects.pRefArray->m_rowCount, 1);
    ASSERT_EQ(rects.pRefArray->m_pRows[0].length, 16);
    // Each display gives eight numbers: the corners of its overlap with the rectangle asked for,
    // then its own corners. The rectangle from x 100 to 2000 is cut at 1920, where the second
    // display takes over.
    const double expected[16] = {100, 100, 1920, 200, 0, 0, 1920, 1080, 1920, 100, 2000, 200, 1920, 0, 3200, 1024};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(rects.pRefArray->m_pRows[0].items[i].val, expected[i]) << "element " << i;

    // A rectangle on the first display only leaves the second's first four at 0.
    rects = Call("window_get_visible_rects", {Num(0), Num(0), Num(10), Num(10)});
    // The length stays 16 although one display is not touched: it depends on the number of
    // displays, not on the overlaps.
    ASSERT_EQ(rects.pRefArray->m_pRows[0].length, 16);
    // Elements 8 to 11 are the second display's overlap; its own corners follow from 12 on and are
    // not looked at here.
    for (int i = 8; i < 12; ++i)
        EXPECT_EQ(rects.pRefArray->m_pRows[0].items[i].val, 0.0) << "element " << i;
}

TEST_F(DisplayFunctions, TheCaptionIsKeptAndBecomesTheWindowTitle)
{
    Call("window_set_caption", {Str("Shapes")});
    EXPECT_EQ(TextResult(Call("window_get_caption", {})), "Shapes");
    EXPECT_EQ(HeadlessWindow_Record().title, "Shapes");
    // The directly callable form must update the same two places as the table function: the kept
    // caption and the window's title.
    KZQSL_window_set_caption("Enemies");
    EXPECT_EQ(TextResult(Call("window_get_caption", {})), "Enemies");
    EXPECT_EQ(HeadlessWindow_Record().title, "Enemies");
}

TEST_F(DisplayFunctions, WindowValuesAndOptions)
{
    Call("window_set_colour", {Num(0x123456)});
    EXPECT_EQ(Ask("window_get_color"), 0x123456);
    Call("window_set_showborder", {Num(1)});
    // The getter answers 0 even right after the border was set to 1.
    EXPECT_EQ(Ask("window_get_showborder"), 0.0);
    EXPECT_EQ(Ask("window_get_visible"), 1.0);
    EXPECT_EQ(Ask("display_get_colordepth"), 32.0);
    EXPECT_EQ(Ask("display_get_frequency"), 60.0);
    EXPECT_EQ(Ask("display_get_orientation"), 0.0);
    EXPECT_EQ(Ask("display_set_windows_alternate_sync", {Num(1)}), 0.0);

    Call("draw_enable_drawevent", {Num(0)});
    EXPECT_FALSE(Draw_Automatic);
    Call("draw_enable_drawevent", {Num(1)});
    EXPECT_TRUE(Draw_Automatic);

    Call("window_set_position", {Num(30), Num(40)});
    EXPECT_EQ(HeadlessWindow_Record().x, 30);
    EXPECT_EQ(HeadlessWindow_Record().y, 40);

    Call("window_set_fullscreen", {Num(1)});
    EXPECT_EQ(Ask("window_get_fullscreen"), 1.0);
    EXPECT_EQ(g_DoReset, 1) << "full screen follows at the next display reset";
    Call("window_set_fullscreen", {Num(0)});
    // Cleared after the last full-screen call, since changing that setting raises a reset request
    // that would otherwise stay pending.
    g_DoReset = 0;
}

TEST_F(DisplayFunctions, TheAntialiasingLevelIsClampedToOneAndZero)
{
    struct Case {
        double level, stored;
    };
    // Levels are held to 0..1. The value 0.25 has an exact binary form, so it compares equal even
    // after passing through a float.
    for (const Case c : {Case{0.25, 0.25}, Case{1.5, 1.0}, Case{-2, 0.0}}) {
        Call("draw_set_swf_aa_level", {Num(c.level)});
        EXPECT_EQ(Ask("draw_get_swf_aa_level"), c.stored) << c.level;
    }
    Call("draw_enable_swf_aa", {Num(1)});
    EXPECT_TRUE(g_SWF_AA);
    // The antialiasing switch and scale are globals, so they are set back by hand.
    g_SWF_AA = false;
    g_AA_extrascale = 1.0f;
}

TEST(DisplayPixels, TheAlphaBytesAreMadeOpaqueAndTheRedAndBlueBytesSwapped)
{
    uint8_t pixels[2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
    // With a height of 0 there is no pixel to touch, so the fourth byte must keep its 4.
    SetImageALPHA(pixels, 2, 0);
    EXPECT_EQ(pixels[3], 4) << "an empty size changes nothing";
    SetImageALPHA(pixels, 2, 1);
    // Alpha is filled in first, then bytes 0 and 2 of each pixel trade places: 1, 2, 3, 4 becomes
    // 1, 2, 3, 255 and then 3, 2, 1, 255.
    ImageBGRAtoRGBA(pixels, 2, 1);
    const uint8_t expected[8] = {3, 2, 1, 255, 7, 6, 5, 255};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pixels[i], expected[i]) << "byte " << i;
}

TEST_F(DisplayFunctionsFrame, DisplaySetSizeAnswersOneAndFreesEverySurface)
{
    const int surface = GR_Surface_Create(8, 8, -1);
    ASSERT_TRUE(GR_Surface_Exists(surface));
    // Setting the size frees the surfaces at once, during the call itself; the frame does not have
    // to end first.
    EXPECT_EQ(Ask("display_set_size", {Num(640), Num(480)}), 1.0);
    EXPECT_FALSE(GR_Surface_Exists(surface));

    const int kept = GR_Surface_Create(8, 8, -1);
    // In contrast, this call leaves a surface made after the size change alone and merely raises
    // `g_DoReset`, which is cleared below.
    Call("display_reset", {Num(0), Num(1)});
    EXPECT_TRUE(GR_Surface_Exists(kept)) << "display_reset only asks for the reset";
    g_DoReset = 0;
}

} // namespace
