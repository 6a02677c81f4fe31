// The sprite, text and texture group of the graphic family: its 57 names in table order with
// their argument counts and flags, and the global texture scale, which refuses anything but a
// positive power of two and keeps the old scale when its fatal error returns.
#include "containers/MathCall.h"
#include "core/Errors.h"
#include "drawing/functions/GraphicFunctions.h"
#include "render/ImageCodec.h"

#include <gtest/gtest.h>

namespace {

// Registers the group of functions and checks it in two ways: every row of a fixed list against
// the table entries, and one function by its effect. The fixture notes the table's count before
// registering, so the group's entries sit at m_first plus the row number. The first test walks
// that range, and the second calls texture_global_scale by name and watches g_TextureScale. Table
// and scale are globals that outlive the test object, so TearDown finalizes the one and resets the
// other.
class SpriteTextFamily : public testing::Test {
protected:
    void SetUp() override
    {
        // Read before the registration: read after it, the_numb - m_first would be 0 and the rows
        // would be looked up past the group.
        m_first = the_numb;
        InitSpriteTextFunctions();
    }
    void TearDown() override
    {
        FINALIZE_Code_Function();
        // The second test holds the scale at 4 for most of its run, and a later test must not
        // start with that.
        g_TextureScale = 1;
    }
    int m_first = 0;
};

struct SRow {
    const char* name;
    int arguments;
    int flag;
};

// The order is part of the check, since row i is compared with entry m_first + i: texture_exists
// is row 6, so it must be entry m_first + 6. A new name has to go in at its table position.
const SRow kRows[] = {
    {"sprite_get_uvs", 2, 1},
    {"background_get_uvs", 2, 1},
    {"font_get_uvs", 2, 1},
    {"sprite_get_texture", 2, 1},
    {"background_get_texture", 1, 1},
    {"font_get_texture", 1, 1},
    {"texture_exists", 1, 1},
    {"texture_set_interpolation", 1, 1},
    {"texture_set_interpolation_ext", 2, 1},
    {"texture_set_blending", 1, 1},
    {"texture_set_repeat", 1, 1},
    {"texture_set_repeat_ext", 2, 1},
    {"texture_get_width", 1, 1},
    {"texture_get_height", 1, 1},
    {"texture_preload", 1, 1},
    {"texture_set_priority", 2, 1},
    {"texture_global_scale", 1, 1},
    {"texture_get_uvs", 1, 1},
    {"draw_set_font", 1, 0},
    {"draw_set_halign", 1, 0},
    {"draw_set_valign", 1, 0},
    {"string_width", 1, 0},
    {"string_height", 1, 0},
    {"string_width_ext", 3, 0},
    {"string_height_ext", 3, 0},
    {"draw_text", 3, 0},
    {"draw_text_ext", 5, 0},
    {"draw_text_transformed", 6, 1},
    {"draw_text_ext_transformed", 8, 1},
    {"draw_text_color", 8, 1},
    {"draw_text_colour", 8, 1},
    {"draw_text_transformed_color", 11, 1},
    {"draw_text_transformed_colour", 11, 1},
    {"draw_text_ext_color", 10, 1},
    {"draw_text_ext_colour", 10, 1},
    {"draw_text_ext_transformed_color", 13, 1},
    {"draw_text_ext_transformed_colour", 13, 1},
    {"draw_self", 0, 0},
    {"draw_sprite", 4, 0},
    {"draw_sprite_ext", 9, 1},
    {"draw_sprite_pos", 11, 0},
    {"draw_sprite_stretched", 6, 0},
    {"draw_sprite_stretched_ext", 8, 1},
    {"draw_sprite_part", 8, 0},
    {"draw_sprite_part_ext", 12, 1},
    {"draw_sprite_general", 16, 1},
    {"draw_sprite_tiled", 4, 0},
    {"draw_sprite_tiled_ext", 8, 1},
    {"draw_background", 3, 0},
    {"draw_background_ext", 8, 1},
    {"draw_background_stretched", 5, 0},
    {"draw_background_stretched_ext", 7, 1},
    {"draw_background_part", 7, 0},
    {"draw_background_part_ext", 11, 1},
    {"draw_background_general", 15, 1},
    {"draw_background_tiled", 3, 0},
    {"draw_background_tiled_ext", 7, 1},
};

TEST_F(SpriteTextFamily, RegistersItsFiftySevenNamesInTableOrder)
{
    constexpr int kCount = (int)(sizeof kRows / sizeof kRows[0]);
    static_assert(kCount == 57);
    // ASSERT, because the loop below looks entries up by index and must not run past a group that
    // is too short.
    ASSERT_EQ(the_numb - m_first, kCount);
    for (int i = 0; i < kCount; ++i) {
        const char* name = nullptr;
        TRoutine function = nullptr;
        // No row holds -100 or -1, so a lookup that leaves these untouched fails the comparison
        // instead of matching by chance.
        int arguments = -100, flag = -1;
        Code_Function_GET_the_function(m_first + i, &name, &function, &arguments, &flag);
        ASSERT_NE(name, nullptr) << i;
        EXPECT_STREQ(name, kRows[i].name) << i;
        EXPECT_NE(function, nullptr) << kRows[i].name;
        EXPECT_EQ(arguments, kRows[i].arguments) << kRows[i].name;
        EXPECT_EQ(flag, kRows[i].flag) << kRows[i].name;
    }
    // The British spellings are the same functions.
    const char* name;
    TRoutine a = nullptr, b = nullptr;
    int arguments, flag;
    Code_Function_GET_the_function(IndexOf("draw_text_ext_color"), &name, &a, &arguments, &flag);
    Code_Function_GET_the_function(IndexOf("draw_text_ext_colour"), &name, &b, &arguments, &flag);
    EXPECT_EQ(a, b);
}

TEST_F(SpriteTextFamily, GlobalTextureScaleTakesPowersOfTwoAndKeepsTheOldOneOnError)
{
    const char* const message = "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)";
    KZErrorCapture errors;
    Call("texture_global_scale", {Num(4)});
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(g_TextureScale, 4);
    // 3 and 6 are positive but no powers of two, 0 and -4 are not positive. The 4 set above must
    // survive each of them.
    for (double bad : {3.0, 0.0, -4.0, 6.0}) {
        errors.Clear();
        Call("texture_global_scale", {Num(bad)});
        EXPECT_EQ(errors.Count(), 1) << bad;
        EXPECT_STREQ(errors.Text(), message) << bad;
        EXPECT_EQ(g_TextureScale, 4) << bad;
    }
    // 1 is the smallest scale taken (2 to the power 0), and a valid call still works after the
    // refused ones.
    Call("texture_global_scale", {Num(1)});
    EXPECT_EQ(g_TextureScale, 1);
}

} // namespace
