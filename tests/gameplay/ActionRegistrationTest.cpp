// The action family's registration: its 136 names follow the graphic family and precede the file
// family, in the order, with the argument counts and flags compiled action code was built
// against; the inert names share one function and so does each colour pair, for 126
// functions; and loading a game resets the action particle state.
#include "GameplayGame.h"

#include "core/Functions.h"
#include "drawing/TileSurfaceGame.h"
#include "gameplay/ActionFunctions.h"

#include <set>

namespace {

using ActionRegistration = GameplayGame;

// The test only needs a load to take place, so the game is as small as it can be: one object and
// one room with no instances in it. No frame is run, and what is checked afterwards is the state
// and the table that the load leaves.
const char* const kGame = R"({"header": {"projectName": "Actions", "newFormat": false},
    "objects": [{"name": "obj_a"}], "rooms": [{"name": "room0"}]})";

// Every name in registration order, with its argument count and flag.
const std::vector<SRegistered> kRows = {
    {"action_path_old", 3, false}, {"action_set_sprite", 2, false}, {"action_draw_font", 1, false},
    {"action_draw_font_old", 6, false}, {"action_fill_color", 1, false}, {"action_fill_colour", 1, false},
    {"action_line_color", 1, false}, {"action_line_colour", 1, false}, {"action_highscore", 0, false},
    // Movement.
    {"action_set_relative", 1, false}, {"action_move", 2, false}, {"action_set_motion", 2, false},
    {"action_set_hspeed", 1, false}, {"action_set_vspeed", 1, false}, {"action_set_gravity", 2, false},
    {"action_set_friction", 1, false}, {"action_move_point", 3, false}, {"action_move_to", 2, false},
    {"action_move_start", 0, false}, {"action_move_random", 2, false}, {"action_snap", 2, false},
    {"action_wrap", 1, false}, {"action_reverse_xdir", 0, false}, {"action_reverse_ydir", 0, false},
    {"action_move_contact", 3, false}, {"action_bounce", 2, false}, {"action_path", 4, false},
    {"action_path_end", 0, false}, {"action_path_position", 1, false}, {"action_path_speed", 1, false},
    {"action_linear_step", 4, false}, {"action_potential_step", 4, false},
    // Objects and sprites.
    {"action_kill_object", 0, false}, {"action_create_object", 3, false}, {"action_create_object_motion", 5, false},
    {"action_create_object_random", 6, false}, {"action_change_object", 2, false},
    {"action_kill_position", 2, false}, {"action_sprite_set", 3, false}, {"action_sprite_transform", 4, true},
    {"action_sprite_color", 2, true}, {"action_sprite_colour", 2, true},
    // Sound, rooms, timing and timelines.
    {"action_sound", 2, false}, {"action_end_sound", 1, false}, {"action_if_sound", 1, false},
    {"action_another_room", 1, false}, {"action_current_room", 0, false}, {"action_previous_room", 0, false},
    {"action_next_room", 0, false}, {"action_if_previous_room", 0, false}, {"action_if_next_room", 0, false},
    {"action_set_alarm", 2, false}, {"action_sleep", 2, false}, {"action_set_timeline", 2, false},
    {"action_set_timeline_position", 1, false}, {"action_set_timeline_speed", 1, false},
    {"action_timeline_set", 4, false}, {"action_timeline_start", 0, false}, {"action_timeline_pause", 0, false},
    {"action_timeline_stop", 0, false},
    // Information, game and resources.
    {"action_message", 1, false}, {"action_show_info", 0, false}, {"action_show_video", 3, true},
    {"action_end_game", 0, false}, {"action_restart_game", 0, false}, {"action_save_game", 1, false},
    {"action_load_game", 1, false}, {"action_replace_sprite", 3, true}, {"action_replace_sound", 2, true},
    {"action_replace_background", 2, true},
    // Questions and code.
    {"action_if_empty", 3, false}, {"action_if_collision", 3, false}, {"action_if", 1, false},
    {"action_if_number", 3, false}, {"action_if_object", 3, false}, {"action_if_question", 1, false},
    {"action_if_dice", 1, false}, {"action_if_mouse", 1, false}, {"action_if_aligned", 2, false},
    {"action_execute_script", 6, false}, {"action_inherited", 0, false}, {"action_if_variable", 3, false},
    {"action_draw_variable", 3, false},
    // Score, lives and health.
    {"action_set_score", 1, false}, {"action_if_score", 2, false}, {"action_draw_score", 3, false},
    {"action_highscore_show", 11, false}, {"action_highscore_clear", 0, false}, {"action_set_life", 1, false},
    {"action_if_life", 2, false}, {"action_draw_life", 3, false}, {"action_draw_life_images", 3, false},
    {"action_set_health", 1, false}, {"action_if_health", 2, false}, {"action_draw_health", 6, false},
    {"action_set_caption", 6, false},
    // Particles.
    {"action_partsyst_create", 1, true}, {"action_partsyst_destroy", 0, true}, {"action_partsyst_clear", 0, true},
    {"action_parttype_create_old", 6, true}, {"action_parttype_create", 6, true},
    {"action_parttype_color", 6, true}, {"action_parttype_colour", 6, true}, {"action_parttype_life", 3, true},
    {"action_parttype_speed", 6, true}, {"action_parttype_gravity", 3, true},
    {"action_parttype_secondary", 5, true}, {"action_partemit_create", 6, true},
    {"action_partemit_destroy", 1, true}, {"action_partemit_burst", 3, true}, {"action_partemit_stream", 3, true},
    // CD, cursor, web page and drawing.
    {"action_cd_play", 2, true}, {"action_cd_stop", 0, true}, {"action_cd_pause", 0, true},
    {"action_cd_resume", 0, true}, {"action_cd_present", 0, true}, {"action_cd_playing", 0, true},
    {"action_set_cursor", 2, true}, {"action_webpage", 1, true}, {"action_draw_sprite", 4, false},
    {"action_draw_background", 4, false}, {"action_draw_text", 3, false},
    {"action_draw_text_transformed", 6, true}, {"action_draw_rectangle", 5, false},
    {"action_draw_gradient_hor", 6, true}, {"action_draw_gradient_vert", 6, true},
    {"action_draw_ellipse", 5, false}, {"action_draw_ellipse_gradient", 6, true}, {"action_draw_line", 4, false},
    {"action_draw_arrow", 5, false}, {"action_color", 1, false}, {"action_colour", 1, false},
    {"action_font", 2, false}, {"action_fullscreen", 1, false}, {"action_snapshot", 1, true},
    {"action_effect", 6, true},
};

// The lookup reports through four out parameters and only the function is kept. The result is used
// solely as an identity: this test compares and counts these pointers but never calls them.
TRoutine FunctionAt(int index)
{
    // Everything starts null or zero, so if the lookup writes nothing for an index the result is a
    // null function rather than an indeterminate value.
    const char* name = nullptr;
    TRoutine function = nullptr;
    int arguments = 0, flag = 0;
    Code_Function_GET_the_function(index, &name, &function, &arguments, &flag);
    return function;
}

// Compares addresses, not behaviour: two names with separate functions count as different even if
// both bodies do the same thing. Both names should be registered for the answer to mean anything,
// which is why the test checks the rows with ExpectRegistered before it calls this.
bool SameFunction(const char* a, const char* b) { return FunctionAt(IndexOf(a)) == FunctionAt(IndexOf(b)); }

// The counterpart of FunctionAt for positions: it lets the test ask what sits at an index,
// including the neighbours just outside the family. The pointer is passed on as the lookup gave
// it, without a copy.
const char* NameAt(int index)
{
    const char* name = nullptr;
    TRoutine function = nullptr;
    int arguments = 0, flag = 0;
    Code_Function_GET_the_function(index, &name, &function, &arguments, &flag);
    // A null name becomes an empty string, so an index without a name fails the comparison as
    // ordinary text.
    return name ? name : "";
}

// The order of the steps matters. The particle state is dirtied first, then the game is loaded,
// and only then are the reset and the table checked. With the load placed first, the reset check
// would be looking at values the test itself had written.
TEST_F(ActionRegistration, TheFamilyKeepsItsPlaceOrderCountsAndFlags)
{
    // A game that ran actions before leaves the particle state behind: the load resets it.
    Function_Action::part_syst = 3;
    // The first type slot and the last emitter slot are dirtied, so a reset that skipped slot 0 of
    // the types or stopped before slot 15 of the emitters would be seen. The numbers 3 and 7
    // matter only in being different from -1, the value of an empty slot.
    Function_Action::part_type[0] = Function_Action::part_emit[15] = 7;
    Load(kGame);
    EXPECT_EQ(Function_Action::part_syst, -1);
    for (int i = 0; i < Function_Action::SLOT_COUNT; ++i)
        EXPECT_TRUE(Function_Action::part_type[i] == -1 && Function_Action::part_emit[i] == -1) << "slot " << i;

    // Guards the expected list itself. The offsets 135 and 136 and the loop bound below are
    // written for exactly this many rows, so a wrong size ends the test here. When a row is added
    // or removed, those numbers have to change with it.
    ASSERT_EQ(kRows.size(), 136u);
    ExpectRegistered(kRows);
    // Positions inside the family are counted from its first name, so a change in the number of
    // functions registered earlier does not disturb them.
    const int first = IndexOf("action_path_old");
    // The first row is at offset 0, so the last of 136 is at offset 135. One extra name registered
    // between them would move it to 136.
    EXPECT_EQ(IndexOf("action_effect"), first + 135);
    EXPECT_STREQ(NameAt(first - 1), "draw_get_swf_aa_level") << "after the graphic family";
    EXPECT_STREQ(NameAt(first + 136), "file_bin_open") << "before the file family";

    // A set keeps one entry per distinct pointer, so names that share a function collapse into
    // one.
    std::set<TRoutine> functions;
    for (int i = 0; i < 136; ++i)
        functions.insert(FunctionAt(first + i));
    // Eight names share the inert function, which saves seven entries, and three colour pairs save
    // one each: 136 - 7 - 3 = 126. Any further sharing lowers the count, and splitting a shared
    // function raises it.
    EXPECT_EQ(functions.size(), 126u);
    // Seven names are compared with action_path_old, the eighth of the group.
    for (const char* inert : {"action_draw_font", "action_draw_font_old", "action_fill_color", "action_fill_colour",
                              "action_line_color", "action_line_colour", "action_highscore"})
        EXPECT_TRUE(SameFunction("action_path_old", inert)) << inert;
    // The opposite case: the row right after action_path_old must have a function of its own.
    EXPECT_FALSE(SameFunction("action_path_old", "action_set_sprite"));
    // This relies on separate functions having separate addresses. A linker set to fold identical
    // functions could merge them and upset both this check and the count above.
    EXPECT_FALSE(SameFunction("action_path_old", "action_cd_stop")) << "the empty CD services are their own";
    // Naming std::pair lets each pair of literals be deduced as two const char pointers, whatever
    // their lengths. All three elements then have one type, which the braced list in the loop
    // requires.
    for (const auto& [a, b] : {std::pair{"action_sprite_color", "action_sprite_colour"},
                               std::pair{"action_parttype_color", "action_parttype_colour"},
                               std::pair{"action_color", "action_colour"}})
        EXPECT_TRUE(SameFunction(a, b)) << a;
}

} // namespace
