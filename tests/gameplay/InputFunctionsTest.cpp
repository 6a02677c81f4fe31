// Keyboard and mouse functions in a builder game run tick by tick with SDL input pushed between
// ticks: the checks with their special keys and buttons, the keymap, simulated presses,
// clearing input, and the interaction family's registration.
#include "gameloop/InputGame.h"

#include "containers/MathCall.h"

#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/Event.h"
#include "gameloop/Header.h"
#include "gameloop/QSLFunctions.h"
#include "gameplay/InputFunctions.h"
#include "rooms/GraphicsWindow.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The number a built-in answers when called by name (NaN for any other kind).
double Answer(const char* name, std::vector<KZRValue> args = {})
{
    KZRValue r = Call(name, args);
    // Only KIND_NUMBER counts, so a check that answered a bool would give NaN here. NaN equals
    // nothing, so the comparison then fails instead of passing by chance.
    return (r.kind & KIND_MASK) == KIND_NUMBER ? r.val : NAN;
}

class InputFunctions : public InputGame {
protected:
    void SetUp() override
    {
        InputGame::SetUp();
        Start(OneObjectGame(LoggingObject("obj_a", {{"step", 0}}), false));
    }
    void TearDown() override
    {
        // The hook goes first, so that no event run during the game's teardown can call into a
        // test body that has already returned.
        g_RoomsHook = nullptr;
        InputGame::TearDown();
    }
    // One tick whose step runs body.
    void StepWith(const std::function<void()>& body)
    {
        // The hook holds body by reference, so it may live only as long as this call and is taken
        // away again right after the tick.
        g_RoomsHook = [&](CInstance*, int type, int) {
            if (type == EVENT_STEP)
                body();
        };
        Step();
        g_RoomsHook = nullptr;
    }
};

TEST_F(InputFunctions, KeyChecksWithTheAnyAndNoKeyValues)
{
    Step();
    EXPECT_EQ(Answer("keyboard_check", {Num(0)}), 1) << "no key held";
    EXPECT_EQ(Answer("keyboard_check", {Num(1)}), 0);
    Key(SDL_SCANCODE_A, true);
    Step();
    // With A (65) down, 1 (any key) answers 1 and 0 (no key) answers 0. For the released check it
    // is the other way round, since nothing was let go in this tick. -5 and 256 lie outside the
    // key values and answer 0, like a key that is up.
    const struct {
        const char* name;
        double key, answer;
    } cases[] = {
        {"keyboard_check", 1, 1},           {"keyboard_check", 0, 0},          {"keyboard_check", 65, 1},
        {"keyboard_check", 66, 0},          {"keyboard_check", -5, 0},         {"keyboard_check", 256, 0},
        {"keyboard_check_pressed", 1, 1},   {"keyboard_check_pressed", 65, 1}, {"keyboard_check_pressed", 256, 0},
        {"keyboard_check_released", 1, 0},  {"keyboard_check_released", 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer(c.name, {Num(c.key)}), c.answer) << c.name << "(" << c.key << ")";
    EXPECT_TRUE(KZQSL_keyboard_check(65));
    EXPECT_TRUE(KZQSL_keyboard_check(1));
    EXPECT_FALSE(KZQSL_keyboard_check(300));
    // keyboard_check_direct answers only through its direct entry.
    EXPECT_EQ(Call("keyboard_check_direct", {Num(65)}).kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_TRUE(KZQSL_keyboard_check_direct(65));
    EXPECT_FALSE(KZQSL_keyboard_check_direct(66));

    Key(SDL_SCANCODE_A, false);
    Step();
    EXPECT_EQ(Answer("keyboard_check_released", {Num(65)}), 1);
    EXPECT_EQ(Answer("keyboard_check_released", {Num(1)}), 1);
    EXPECT_EQ(Answer("keyboard_check", {Num(0)}), 1);
}

TEST_F(InputFunctions, TheKeymapReportsAKeyAsAnother)
{
    // The map replaces a key and adds none: pressing A now sets 66 and leaves 65 up. 400 is
    // outside the map and comes back unchanged.
    Call("keyboard_set_map", {Num(65), Num(66)});
    EXPECT_EQ(Answer("keyboard_get_map", {Num(65)}), 66);
    EXPECT_EQ(Answer("keyboard_get_map", {Num(400)}), 400);
    Key(SDL_SCANCODE_A, true);
    Step();
    EXPECT_EQ(Answer("keyboard_check", {Num(66)}), 1);
    EXPECT_EQ(Answer("keyboard_check", {Num(65)}), 0);
    Key(SDL_SCANCODE_A, false);
    Call("keyboard_unset_map", {});
    EXPECT_EQ(Answer("keyboard_get_map", {Num(65)}), 65);
}

TEST_F(InputFunctions, SimulatedPressesAreSeenFromTheNextStep)
{
    // The press is made while the step is already running, so both checks still answer 0 there;
    // the next tick shows the key as held and pressed, and the one after that only as held.
    StepWith([] {
        Call("keyboard_key_press", {Num(70)});
        EXPECT_EQ(Answer("keyboard_check", {Num(70)}), 0);
        EXPECT_EQ(Answer("keyboard_check_pressed", {Num(70)}), 0);
    });
    Step();
    EXPECT_EQ(Answer("keyboard_check", {Num(70)}), 1);
    EXPECT_EQ(Answer("keyboard_check_pressed", {Num(70)}), 1);
    Step();
    EXPECT_EQ(Answer("keyboard_check_pressed", {Num(70)}), 0);
    EXPECT_EQ(Answer("keyboard_check", {Num(70)}), 1) << "held until released";
    Call("keyboard_key_release", {Num(70)});
    Step();
    EXPECT_EQ(Answer("keyboard_check_released", {Num(70)}), 1);
    EXPECT_EQ(Answer("keyboard_check", {Num(70)}), 0);

    // Keys beyond the 256 key values, also through the keymap, change nothing.
    Call("keyboard_set_map", {Num(71), Num(1000)});
    // 71 is in range itself but mapped to 1000, so the range has to hold after the mapping too.
    // 256 and -1 lie just past either end, 1e9 far beyond.
    for (double key : {71.0, 256.0, -1.0, 1e9}) {
        Call("keyboard_key_press", {Num(key)});
        Call("keyboard_key_release", {Num(key)});
    }
    Step();
    EXPECT_EQ(Answer("keyboard_check", {Num(1)}), 0);
    EXPECT_EQ(Answer("keyboard_check_pressed", {Num(1)}), 0);
}

TEST_F(InputFunctions, MouseButtonChecks)
{
    Step();
    EXPECT_EQ(Answer("mouse_check_button", {Num(0)}), 1) << "no button held";
    EXPECT_EQ(Answer("mouse_check_button", {Num(-1)}), 0);
    Button(SDL_BUTTON_LEFT, true, 5, 5);
    Step();
    // For the mouse, any button is -1 and no button is 0. Only the left one (1) is down, so 1 and
    // -1 answer 1 and the rest of the held checks 0. Nothing was released in this tick, so
    // released with 0 answers 1.
    const struct {
        const char* name;
        double button, answer;
    } cases[] = {
        {"mouse_check_button", 1, 1},          {"mouse_check_button", -1, 1},         {"mouse_check_button", 0, 0},
        {"mouse_check_button", 2, 0},          {"mouse_check_button", 3, 0},          {"mouse_check_button", 4, 0},
        {"mouse_check_button_pressed", 1, 1},  {"mouse_check_button_pressed", -1, 1}, {"mouse_check_button_released", 1, 0},
        {"mouse_check_button_released", 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer(c.name, {Num(c.button)}), c.answer) << c.name << "(" << c.button << ")";
    KZRValue r;
    // These functions take the button and then the device as plain numbers. Device 10 answers 0
    // although the left button is down; device 0 sees the press.
    F_CheckMouseButton_Common(r, nullptr, nullptr, 1, 10);
    EXPECT_EQ(r.val, 0) << "a device outside 0 to 9";
    F_CheckMouseButtonPressed_Common(r, nullptr, nullptr, 1, 0);
    EXPECT_EQ(r.val, 1);
    Button(SDL_BUTTON_LEFT, false, 5, 5);
    Step();
    F_CheckMouseButtonReleased_Common(r, nullptr, nullptr, -1, 0);
    EXPECT_EQ(r.val, 1);
}

TEST_F(InputFunctions, ClearingAButtonLastsForTheRestOfTheStep)
{
    Button(SDL_BUTTON_LEFT, true, 5, 5);
    StepWith([] {
        // This first check proves that the press arrived in this step, so the zeros after
        // mouse_clear come from the clearing and not from missing input.
        EXPECT_EQ(Answer("mouse_check_button_pressed", {Num(1)}), 1);
        Call("mouse_clear", {Num(1)});
        EXPECT_EQ(Answer("mouse_check_button_pressed", {Num(1)}), 0);
        EXPECT_EQ(Answer("mouse_check_button", {Num(1)}), 0);
    });
    // The button was never let go, so the next tick finds it held again. A press needs a change
    // from up to down, and clearing does not count as one.
    Step();
    EXPECT_EQ(Answer("mouse_check_button", {Num(1)}), 1) << "held again";
    EXPECT_EQ(Answer("mouse_check_button_pressed", {Num(1)}), 0) << "without a new press";

    Button(SDL_BUTTON_RIGHT, true, 5, 5);
    Step();
    // Left is still down from above and right has joined it, so -1 must clear both before the
    // no-button check can answer 1.
    Call("mouse_clear", {Num(-1)});
    EXPECT_EQ(Answer("mouse_check_button", {Num(0)}), 1);

    Key(SDL_SCANCODE_B, true);
    Step();
    Call("keyboard_clear", {Num(66)});
    EXPECT_EQ(Answer("keyboard_check", {Num(66)}), 0);
    EXPECT_EQ(Answer("keyboard_check_pressed", {Num(66)}), 0);
    Key(SDL_SCANCODE_C, true);
    Step();
    // B and both mouse buttons were never released and C is newly down, so io_clear has to silence
    // keyboard and mouse together for both checks to answer 0.
    Call("io_clear", {});
    EXPECT_EQ(Answer("keyboard_check", {Num(1)}), 0);
    EXPECT_EQ(Answer("mouse_check_button", {Num(-1)}), 0);
}

TEST_F(InputFunctions, TheWheelMovesForOneStep)
{
    Wheel(1);
    Step();
    EXPECT_EQ(Answer("mouse_wheel_up"), 1);
    EXPECT_EQ(Answer("mouse_wheel_down"), 0);
    Step();
    EXPECT_EQ(Answer("mouse_wheel_up"), 0);
    Wheel(-1);
    Step();
    EXPECT_EQ(Answer("mouse_wheel_down"), 1);
}

TEST_F(InputFunctions, WhatThisPlatformDoesNotHaveDoesNothing)
{
    for (const char* name : {"joystick_exists", "joystick_xpos", "keyboard_get_numlock", "keyboard_wait", "gpio_get",
                             "F_GPIO_Set_Function", "browser_input_capture"})
        EXPECT_EQ(Call(name, {Num(1), Num(1)}).kind, (uint32_t)KIND_UNDEFINED) << name;
    Call("device_mouse_dbclick_enable", {Num(1)});
    EXPECT_TRUE(g_fDoubleClickAsMbRight);
    Call("device_mouse_dbclick_enable", {Num(0)});
    EXPECT_FALSE(g_fDoubleClickAsMbRight);
}

// The registered names from index first on.
std::vector<std::string> NamesFrom(int first)
{
    std::vector<std::string> names;
    // Registering appends rows at the_numb, so starting from the count noted before a registration
    // gives just the names it added.
    for (int i = first; i < the_numb; ++i)
        names.push_back(the_functions[i].name);
    return names;
}

TEST(InteractionRegistration, OldFormatWithJoysticksNewFormatWithGestures)
{
    // No fixture prepares the function table here, so the test empties it itself; the indices
    // below count from 0.
    FINALIZE_Code_Function();
    const int first = 0;
    char* savedName = g_pGameDisplayName;
    g_pGameDisplayName = KZStrDup("Shapes");
    InitInteractionFunctions();
    EXPECT_STREQ(g_pWindowCaption, "Shapes");
    std::vector<std::string> names = NamesFrom(first);
    ASSERT_EQ(names.size(), 108u);
    const std::pair<int, const char*> at[] = {
        {0, "splash_set_caption"},  {16, "show_image"},        {19, "show_message"},       {26, "highscore_show"},
        {38, "draw_highscore"},     {39, "show_message_ext"},  {64, "get_directory_alt"},  {65, "keyboard_get_numlock"},
        {72, "keyboard_check"},     {78, "mouse_check_button_released"}, {79, "mouse_wheel_up"}, {81, "joystick_exists"},
        {94, "joystick_pov"},       {95, "keyboard_clear"},    {107, "F_GPIO_Set_Function"},
    };
    for (const auto& [index, name] : at)
        EXPECT_EQ(names[index], name) << index;
    EXPECT_TRUE(the_functions[first].flag) << "the splash rows";
    EXPECT_FALSE(the_functions[first + 19].flag);

    g_isTolvar = true;
    // The second registration is appended to the first, hence a new starting index. Without the 14
    // joystick names (81 to 94) keyboard_clear moves from 95 to 81, and ten gesture names are
    // added at 94 to 103: 108 - 14 + 10 = 104.
    const int second = the_numb;
    InitInteractionFunctions();
    // The flag is global and is reset before the checks, since a failed ASSERT leaves the test at
    // once and would otherwise keep it set for later tests.
    g_isTolvar = false;
    names = NamesFrom(second);
    ASSERT_EQ(names.size(), 104u);
    EXPECT_EQ(names[81], "keyboard_clear");
    EXPECT_EQ(names[94], "gesture_drag_time");
    EXPECT_EQ(names[103], "gesture_get_double_tap_distance");
    EXPECT_EQ(std::count(names.begin(), names.end(), "joystick_exists"), 0);

    // The test's own name is freed before the old one returns. Registering once more makes the
    // caption follow the old name, and a null name must give a null caption.
    MemoryManager::Free(g_pGameDisplayName);
    g_pGameDisplayName = savedName;
    InitInteractionFunctions();
    EXPECT_EQ(g_pWindowCaption == nullptr, savedName == nullptr);
    FINALIZE_Code_Function();
}

} // namespace
