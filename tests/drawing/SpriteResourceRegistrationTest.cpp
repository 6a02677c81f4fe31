// Registration of the sprite, background, sound and font groups: every name at its place in
// group order with its argument count and flag, the aliases sharing one function, the speed
// names only in new-format games, and the same groups in place after a game load.
#include "SpriteBackgroundFontGame.h"

#include "core/GameFlags.h"
#include "drawing/functions/ResourceFunctions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One expected registration. The unnamed namespace matters here, because another test source has a
// kSprites of a different type.
struct SName {
    const char* name;
    // This is the registered count and no limit on calls: sprite_add is listed with 6, though the
    // resource tests call it with 3 and 8 as well.
    int arguments;
    // The flag cannot be guessed from the name: sprite_set_cache_size has 0 while sprite_get_speed
    // has 1, so each row states it.
    int flag;
};

// The names of the four groups in order; the speed names follow "sprite_flush_multi" in the
// new format only.
const std::vector<SName> kSprites = {
    {"sprite_exists", 1, 0},           {"sprite_get_name", 1, 0},           {"sprite_name", 1, 0},
    {"sprite_get_number", 1, 0},       {"sprite_get_width", 1, 0},          {"sprite_get_height", 1, 0},
    {"sprite_get_xoffset", 1, 0},      {"sprite_get_yoffset", 1, 0},        {"sprite_get_bbox_mode", 1, 0},
    {"sprite_get_bbox_left", 1, 0},    {"sprite_get_bbox_right", 1, 0},     {"sprite_get_bbox_top", 1, 0},
    {"sprite_get_bbox_bottom", 1, 0},  {"sprite_get_transparent", 1, 0},    {"sprite_get_smooth", 1, 0},
    {"sprite_get_preload", 1, 0},      {"sprite_get_precise", 1, 0},        {"sprite_collision_mask", 9, 0},
    {"sprite_set_cache_size", 2, 0},   {"sprite_set_cache_size_ext", 3, 0}, {"font_set_cache_size", 2, 0},
    {"sprite_get_tpe", 2, 0},          {"sprite_set_offset", 3, 1},         {"sprite_set_bbox_mode", 2, 1},
    {"sprite_set_bbox", 5, 1},         {"sprite_set_precise", 2, 1},        {"sprite_set_alpha_from_sprite", 2, 1},
    {"sprite_add", 6, 1},              {"sprite_create_from_screen", 8, 1}, {"sprite_add_from_screen", 7, 1},
    {"sprite_create_from_surface", 9, 1}, {"sprite_add_from_surface", 8, 1}, {"sprite_replace", 7, 1},
    {"sprite_add_sprite", 1, 1},       {"sprite_replace_sprite", 2, 1},     {"sprite_save_strip", 2, 1},
    {"sprite_delete", 1, 1},           {"sprite_duplicate", 1, 1},          {"sprite_assign", 2, 1},
    {"sprite_merge", 2, 1},            {"sprite_save", 3, 1},               {"sprite_prefetch", 1, 1},
    {"sprite_prefetch_multi", 1, 1},   {"sprite_flush", 1, 1},              {"sprite_flush_multi", 1, 1},
};
// These three are kept apart so that Expected can leave them out. When present they take indices
// 45 to 47, right behind the 45 sprite names.
const std::vector<SName> kSpeed = {
    {"sprite_set_speed", 3, 1}, {"sprite_get_speed_type", 1, 1}, {"sprite_get_speed", 1, 1}};
// This group of 26 begins at index 45 in the old format and at 48 in the new one. Both spellings
// of colour have a row because each takes an index of its own.
const std::vector<SName> kBackgrounds = {
    {"background_exists", 1, 0},
    {"background_get_name", 1, 0},
    {"background_name", 1, 0},
    {"background_get_width", 1, 0},
    {"background_get_height", 1, 0},
    {"background_get_transparent", 1, 0},
    {"background_get_smooth", 1, 0},
    {"background_get_preload", 1, 0},
    {"background_set_alpha_from_background", 2, 1},
    {"background_create_color", 3, 1},
    {"background_create_colour", 3, 1},
    {"background_replace", 4, 1},
    {"background_create_from_screen", 6, 1},
    {"background_create_from_surface", 7, 1},
    {"background_create_gradient", 5, 1},
    {"background_add", 3, 1},
    {"background_add_background", 1, 1},
    {"background_replace_background", 2, 1},
    {"background_delete", 1, 1},
    {"background_duplicate", 1, 1},
    {"background_assign", 2, 1},
    {"background_save", 2, 1},
    {"background_prefetch", 1, 1},
    {"background_prefetch_multi", 1, 1},
    {"background_flush", 1, 1},
    {"background_flush_multi", 1, 1},
};
// Eleven names, beginning at index 71, or 74 with the speed names. The last one, "audio_delete",
// is an alias despite its different prefix.
const std::vector<SName> kSounds = {
    {"sound_exists", 1, 0},  {"sound_get_name", 1, 0}, {"sound_name", 1, 0},    {"sound_get_kind", 1, 0},
    {"sound_get_preload", 1, 0}, {"sound_discard", 1, 0}, {"sound_restore", 1, 0}, {"sound_add", 3, 1},
    {"sound_replace", 4, 1}, {"sound_delete", 1, 1},   {"audio_delete", 1, 1},
};
// Eighteen names that close the table, from index 82 or 85. "font_set_cache_size" is not among
// them, as it is registered with the sprite group.
const std::vector<SName> kFonts = {
    {"font_exists", 1, 0},
    {"font_get_name", 1, 0},
    {"font_name", 1, 0},
    {"font_get_fontname", 1, 0},
    {"font_get_size", 1, 0},
    {"font_get_bold", 1, 0},
    {"font_get_italic", 1, 0},
    {"font_get_first", 1, 0},
    {"font_get_last", 1, 0},
    {"font_add", 6, 1},
    {"font_add_sprite", 4, 1},
    {"font_add_sprite_ext", 4, 1},
    {"font_replace", 7, 1},
    {"font_replace_sprite", 5, 1},
    {"font_replace_sprite_ext", 5, 1},
    {"font_delete", 1, 1},
    {"font_set_dynamic_texture_size", 1, 1},
    {"font_get_dynamic_texture_size", 0, 1},
};

// Builds the flat list in which the position of a row is the function index it must have, so a row
// moved in any table above fails the test.
std::vector<SName> Expected(bool newFormat)
{
    std::vector<SName> all = kSprites;
    // The insertion has to come before the other groups are appended: the speed names sit in the
    // middle of the table and push all later indices up by 3.
    if (newFormat)
        all.insert(all.end(), kSpeed.begin(), kSpeed.end());
    for (const auto* group : {&kBackgrounds, &kSounds, &kFonts})
        all.insert(all.end(), group->begin(), group->end());
    return all;
}

// Looks a name up and returns its function pointer, or null when it is not registered. Two absent
// names would compare equal, so comparing aliases makes sense only after the names have been found
// in the table.
TRoutine FunctionOf(const char* name)
{
    int index = -1;
    if (!Code_Function_Find(name, &index))
        return nullptr;
    const char* found = nullptr;
    TRoutine function = nullptr;
    // The getter fills all four outputs at once; these two are there for the call and are not
    // used.
    int arguments = 0, flag = 0;
    Code_Function_GET_the_function(index, &found, &function, &arguments, &flag);
    return function;
}

// The parameter is the game format, true for the new one. The function table and the format flag
// are global, so the fixture puts both back after each run, and the next test starts with no names
// and the old format.
class ResourceRegistration : public testing::TestWithParam<bool> {
protected:
    void TearDown() override
    {
        FINALIZE_Code_Function();
        g_isTolvar = false;
    }
};

TEST_P(ResourceRegistration, GroupsRegisterTheirNamesInOrder)
{
    const bool newFormat = GetParam();
    // Indices are compared from 0, so the table must be empty first. Names left by an earlier test
    // would shift every position.
    FINALIZE_Code_Function();
    // The flag has to be set before the groups register, because the sprite group looks at it to
    // decide on the speed names.
    g_isTolvar = newFormat;
    // The order of these four calls is part of what is tested, since it fixes where each group
    // begins.
    InitSpriteResourceFunctions();
    InitBackgroundResourceFunctions();
    InitSoundResourceFunctions();
    InitFontResourceFunctions();

    const std::vector<SName> expected = Expected(newFormat);
    // 45 + 26 + 11 + 18 gives 100, and the speed names make it 103. This guards the tables above
    // against a row lost or added by accident.
    ASSERT_EQ(expected.size(), newFormat ? 103u : 100u);
    for (size_t i = 0; i < expected.size(); ++i) {
        const char* name = nullptr;
        TRoutine function = nullptr;
        // No row uses -100 arguments or a flag of -1, so a lookup that fills in nothing cannot
        // pass for a match.
        int arguments = -100, flag = -1;
        Code_Function_GET_the_function((int)i, &name, &function, &arguments, &flag);
        // An assertion, because a null name cannot sensibly be compared with the expected text in
        // the lines that follow.
        ASSERT_NE(name, nullptr) << i;
        EXPECT_STREQ(name, expected[i].name) << i;
        EXPECT_EQ(arguments, expected[i].arguments) << expected[i].name;
        EXPECT_EQ(flag, expected[i].flag) << expected[i].name;
        EXPECT_NE(function, nullptr) << expected[i].name;
    }
    int index = -1;
    EXPECT_FALSE(Code_Function_Find("asset_get_index", &index)) << "the asset names belong to a later group";
    // The result of the search is compared with the parameter itself, so this covers both formats:
    // found in the new one, absent in the old one.
    EXPECT_EQ(Code_Function_Find("sprite_get_speed", &index), newFormat);

    // Older spellings share the function of the newer name; distinct functions stay distinct.
    for (auto [a, b] : {std::pair{"sprite_name", "sprite_get_name"}, {"background_name", "background_get_name"},
                        {"sound_name", "sound_get_name"}, {"font_name", "font_get_name"},
                        {"background_create_colour", "background_create_color"}, {"audio_delete", "sound_delete"}})
        EXPECT_EQ(FunctionOf(a), FunctionOf(b)) << a;
    // Both of these only report "unsupported function" when called, yet each has to keep a
    // function of its own.
    EXPECT_NE(FunctionOf("sprite_add_sprite"), FunctionOf("sprite_replace_sprite"));
}

// The last argument names the two runs "Old" and "New" in the test output in place of plain
// numbers.
INSTANTIATE_TEST_SUITE_P(Formats, ResourceRegistration, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "New" : "Old"; });

using LoadedRegistration = ResourceGame;

TEST_F(LoadedRegistration, AnOldFormatGameHasNoSpeedNames)
{
    // An empty resource list in the old format. Here the groups are registered by the game load
    // itself and not by direct calls as above.
    Load("", false);
    int index = -1;
    EXPECT_FALSE(Code_Function_Find("sprite_get_speed", &index));
    EXPECT_FALSE(Code_Function_Find("sprite_set_speed", &index));
    // An assertion, because the index found here is used in the subtraction below.
    ASSERT_TRUE(Code_Function_Find("sprite_get_number", &index));
    int next = -1;
    ASSERT_TRUE(Code_Function_Find("sprite_collision_mask", &next));
    // In the sprite table "sprite_get_number" is at 3 and "sprite_collision_mask" at 17, a
    // distance of 14. The distance is checked and not the index, so names registered ahead of the
    // group do not matter.
    EXPECT_EQ(next, index + 14) << "the queries stay together";
    // The game has no sprites, so even id 0 is absent and the query answers -1.
    EXPECT_EQ(Number("sprite_get_number", {Num(0)}), -1.0);
}

} // namespace
