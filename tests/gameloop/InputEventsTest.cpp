// Keyboard and mouse input end to end: SDL events pushed between ticks reach the view, the
// step's input arrays and the keyboard and mouse events of a builder-made game, whose handlers
// log what ran.
#include "InputGame.h"

#include "gameloop/Event.h"
#include "gameloop/Instance.h"

namespace {

using InputEvents = InputGame;

// An object that listens to one key in all three ways. The logs below name the object, the event
// type and number, and the instance: type 5 is a key held, 9 pressed, 10 released and 6 the mouse.
// The first instance is 100001 and the next one made is 100002.
const std::string KEY_A_OBJECT = LoggingObject("obj_a", {{"keyboard", 65}, {"keypress", 65}, {"keyrelease", 65}});
constexpr const char* HELD = "obj_a event5.65 100001";
constexpr const char* HELD_AND_PRESSED = "obj_a event5.65 100001; obj_a event9.65 100001";
constexpr const char* RELEASED = "obj_a event10.65 100001";

TEST_F(InputEvents, AKeyHeldIsPressedInItsFirstStepAndReleasedInTheStepAfterItGoesUp)
{
    Start(OneObjectGame(KEY_A_OBJECT));
    Key(SDL_SCANCODE_A, true);
    EXPECT_EQ(Step(), HELD_AND_PRESSED);
    // The repeat is a second key-down without a release, and it must not count as a new press.
    Key(SDL_SCANCODE_A, true, true); // an auto-repeat
    EXPECT_EQ(Step(), HELD);
    EXPECT_EQ(Step(), HELD);
    Key(SDL_SCANCODE_A, false);
    EXPECT_EQ(Step(), RELEASED);
    EXPECT_EQ(Step(), "");
}

TEST_F(InputEvents, AKeyOrAClickBetweenTwoStepsIsPressedAndReleasedInOneStep)
{
    Start(OneObjectGame(
        LoggingObject("obj_a", {{"keyboard", 65}, {"keypress", 65}, {"keyrelease", 65}, {"mouse", 50}, {"mouse", 53},
                                {"mouse", 56}})));
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_A, false);
    // The key is already up when the step runs, yet the step still reports it as held, pressed and
    // released, so a quick tap is not lost.
    EXPECT_EQ(Step(), std::string(HELD_AND_PRESSED) + "; " + RELEASED);
    EXPECT_FALSE(IO_Key_Down(65));

    Button(SDL_BUTTON_LEFT, true, 5, 5);
    Button(SDL_BUTTON_LEFT, false, 5, 5);
    // For the mouse in the new format, pressed (53) comes before held (50), the reverse of the key
    // events above.
    EXPECT_EQ(Step(), "obj_a event6.53 100001; obj_a event6.50 100001; obj_a event6.56 100001");
    EXPECT_FALSE(IO_Button_Down(1, 0));
    EXPECT_EQ(Step(), "");
}

TEST_F(InputEvents, WheelUpAndDownInOneStepIsUpOnly)
{
    Start(OneObjectGame(LoggingObject("obj_a", {{"mouse", 60}, {"mouse", 61}})));
    Wheel(1);
    Wheel(-1);
    EXPECT_EQ(Step(), "obj_a event6.60 100001");
    // Two notches in one step still raise a single event.
    Wheel(-2);
    EXPECT_EQ(Step(), "obj_a event6.61 100001");
    EXPECT_EQ(Step(), "");
}

TEST_F(InputEvents, AStepWithoutKeysRaisesTheNoKeyEventsOnceEach)
{
    Start(OneObjectGame(
        LoggingObject("obj_a", {{"keyboard", 0}, {"keypress", 0}, {"keyrelease", 0}, {"keyboard", 1}})));
    EXPECT_EQ(Step(), "obj_a event5.0 100001; obj_a event9.0 100001; obj_a event10.0 100001");
    Key(SDL_SCANCODE_SPACE, true);
    // Space raises the any-key event (5.1) and stops the no-key held and pressed events. Nothing
    // was released in this step, so the no-key release event still runs.
    EXPECT_EQ(Step(), "obj_a event5.1 100001; obj_a event10.0 100001");
}

// A left press over the instance: the held events come after the pressed ones in the new
// format and before them in the older one.
TEST_F(InputEvents, ALeftPressRunsHeldAndPressedEventsInTheFormatsOrder)
{
    // Numbers 0 and 4 are the left button held and pressed over the instance, 50 and 53 the same
    // anywhere, and 12 is the press that other buttons share.
    const std::string object =
        LoggingObject("obj_a", {{"mouse", 0}, {"mouse", 4}, {"mouse", 12}, {"mouse", 50}, {"mouse", 53}});
    const struct {
        bool newFormat;
        const char* log;
    } cases[] = {
        {true, "obj_a event6.4 100001; obj_a event6.12 100001; obj_a event6.53 100001; obj_a event6.0 100001; "
               "obj_a event6.50 100001"},
        {false, "obj_a event6.0 100001; obj_a event6.50 100001; obj_a event6.4 100001; obj_a event6.12 100001; "
                "obj_a event6.53 100001"},
    };
    for (const auto& c : cases) {
        // The instance at (10, 10) needs a sprite to be hit: 32 x 32 reaches to 41, so the pointer
        // at (20, 20) is over it.
        Start(OneObjectGame(object, c.newFormat, 10, 10), [] { GiveSprite(0, 32, 32); });
        Button(SDL_BUTTON_LEFT, true, 20, 20);
        EXPECT_EQ(Step(), c.log) << (c.newFormat ? "new format" : "older format");
        // Held: the instance's left-button event and the global one, every step.
        EXPECT_EQ(Step(), "obj_a event6.0 100001; obj_a event6.50 100001");
        // The fixture tears down only once per test, so the first game and its input are ended
        // here, with the button up, before the second starts.
        Button(SDL_BUTTON_LEFT, false, 20, 20);
        End();
        IO_Quit();
        ResetInput();
    }
}

TEST_F(InputEvents, AControlClickIsTheRightButtonAndTheMiddleButtonNeverArrives)
{
    Start(OneObjectGame(LoggingObject("obj_a", {{"mouse", 53}, {"mouse", 54}, {"mouse", 55}})));
    Button(SDL_BUTTON_MIDDLE, true, 1, 1);
    EXPECT_EQ(Step(), "");
    Key(SDL_SCANCODE_LCTRL, true);
    // With Control held, the left click raises only the right button's press (54), not its own
    // (53).
    Button(SDL_BUTTON_LEFT, true, 1, 1);
    EXPECT_EQ(Step(), "obj_a event6.54 100001");
    EXPECT_TRUE(IO_Button_Down(2, 0));
    EXPECT_EQ(IO_Button_Current_Get(0), 2) << "mouse_button follows the button held";
    EXPECT_EQ(IO_Button_Last_Get(0), 2);
}

TEST_F(InputEvents, AnInstanceMadeByAKeyPressEventGetsNoKeyPressThatStep)
{
    Start(OneObjectGame(LoggingObject("obj_a", {{"keypress", 65}})));
    // Adds an instance while the first one handles its key press. The count check limits this to
    // one, or later presses would add more.
    g_RoomsHook = [](CInstance*, int type, int) {
        if (type == EVENT_KEYPRESS && Run_Room->m_Active.m_Count == 1)
            Run_Room->AddInstance(0, 0, 0);
    };
    Key(SDL_SCANCODE_A, true);
    EXPECT_EQ(Step(), "obj_a event9.65 100001");
    Key(SDL_SCANCODE_A, false);
    // Up and down again between two steps is a fresh press, and this time both instances receive
    // it.
    Key(SDL_SCANCODE_A, true);
    EXPECT_EQ(Step(), "obj_a event9.65 100001; obj_a event9.65 100002");
}

TEST_F(InputEvents, ANewInstanceUnderThePointerIsEnteredNotLeft)
{
    Start(OneObjectGame(LoggingObject("obj_a", {{"mouse", 10}, {"mouse", 11}}), true, 100, 100),
          [] { GiveSprite(0, 10, 10); });
    // The sprite covers 100 to 109 around the first instance, so (3, 3) misses it and (105, 105)
    // hits it.
    Move(3, 3);
    EXPECT_EQ(Step(), "") << "the first instance is not under the pointer: no leave";
    Run_Room->AddInstance(0, 0, 0);
    EXPECT_EQ(Step(), "obj_a event6.10 100002");
    EXPECT_EQ(Step(), "");
    Move(105, 105);
    // Enter (10) runs for one instance before leave (11) runs for the other, although the pointer
    // left the second one to reach the first.
    EXPECT_EQ(Step(), "obj_a event6.10 100001; obj_a event6.11 100002");
}

TEST_F(InputEvents, AHiddenWindowRaisesNoMouseEvents)
{
    Start(OneObjectGame(LoggingObject("obj_a", {{"mouse", 3}, {"keyboard", 0}})), [] { GiveSprite(0, 8, 8); });
    EXPECT_EQ(Step(), "obj_a event5.0 100001; obj_a event6.3 100001");
    Window(SDL_WINDOWEVENT_MINIMIZED);
    // The no-key event goes on, so the game still steps while minimised; only the mouse event
    // stops.
    EXPECT_EQ(Step(), "obj_a event5.0 100001");
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Step(), "obj_a event5.0 100001; obj_a event6.3 100001");
}

TEST_F(InputEvents, OutOfRangeKeysButtonsAndDevicesAreFalse)
{
    Start(OneObjectGame(LoggingObject("obj_a", {})));
    // A key and a button are really held, so the false results below come from the arguments and
    // not from idle input.
    Key(SDL_SCANCODE_A, true);
    Button(SDL_BUTTON_LEFT, true, 1, 1);
    Step();
    EXPECT_TRUE(IO_Key_Down(65));
    EXPECT_TRUE(IO_Button_Down(1, 0));
    EXPECT_FALSE(IO_Key_Down(256));
    EXPECT_FALSE(IO_Key_Down(-1));
    EXPECT_FALSE(IO_Button_Down(4, 0));
    EXPECT_FALSE(IO_Button_Down(1, 10));
    EXPECT_EQ(IO_Keymap_Get(300), 300);
    // A keymap beyond the arrays makes the key reach nothing.
    IO_Keymap_Set(66, 1000);
    Key(SDL_SCANCODE_B, true);
    Step();
    // The last key is still A's 65, since B's press went nowhere.
    EXPECT_EQ(IO_Key_Last_Get(), 65);
}

TEST_F(InputEvents, IoClearDuringAHeldKeyShowsItHeldAgainWithoutAPress)
{
    Start(OneObjectGame(KEY_A_OBJECT));
    Key(SDL_SCANCODE_A, true);
    EXPECT_EQ(Step(), HELD_AND_PRESSED);
    // Clears the game's input state, but the key is still down in the view, so the next step
    // reports it as held with no new press.
    IO_Clear();
    EXPECT_FALSE(IO_Key_Down(65));
    EXPECT_EQ(Step(), HELD);
}

// One character per press; after 1,023 the text starts again from its last character.
TEST_F(InputEvents, TypedTextKeepsOneCharacterPerPressAndStartsAgainWhenFull)
{
    Start(OneObjectGame(LoggingObject("obj_a", {})));
    Key(SDL_SCANCODE_A, true);
    Text("a");
    Key(SDL_SCANCODE_A, true, true);
    Text("a"); // the repeat's text is not typed
    Key(SDL_SCANCODE_A, false);
    Type(SDL_SCANCODE_9, "(");
    Type(SDL_SCANCODE_E, "\xc3\xa9"); // U+00E9 fits a unit of 32 to 255
    Type(SDL_SCANCODE_BACKSPACE, "");
    Step();
    // The two UTF-8 bytes of U+00E9 count as one character, so a single backspace removes it and
    // leaves "a(".
    EXPECT_STREQ(IO_String_Get(), "a(");
    EXPECT_EQ(IO_Char_Last_Get(), 0x7Fu);
    // Three deletes for two characters, so the last one meets an empty text.
    for (int i = 0; i < 3; ++i)
        Type(SDL_SCANCODE_BACKSPACE, "");
    Step();
    EXPECT_STREQ(IO_String_Get(), "") << "a delete on empty text adds nothing";

    std::string typed;
    for (int i = 0; i < 1023; ++i) {
        const char c[2] = {(char)('a' + i % 26), 0};
        Type(SDL_SCANCODE_A, c);
        typed += c;
    }
    Step();
    EXPECT_EQ(IO_String_Get(), typed);
    Type(SDL_SCANCODE_Z, "Z");
    Step();
    // Only the last of the 1,023 characters is kept: index 1022 is 'i' (1022 % 26 = 8), which
    // gives "iZ".
    EXPECT_EQ(IO_String_Get(), typed.substr(1022) + "Z");
}

TEST_F(InputEvents, KeyboardStringKeepsItsFirst1024CharactersAndTypingGoesOnFromThere)
{
    Start(OneObjectGame(LoggingObject("obj_a", {})));
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += (char)('a' + i % 26);
    IO_String_Set(text.c_str());
    EXPECT_EQ(IO_String_Get(), text.substr(0, 1024));
    // A step without typing must leave the assigned text alone.
    Step();
    EXPECT_EQ(IO_String_Get(), text.substr(0, 1024));
    Type(SDL_SCANCODE_Z, "Z");
    Step();
    // Here the kept character is index 1023 of the cut text, 'j', which gives "jZ".
    EXPECT_EQ(IO_String_Get(), text.substr(1023, 1) + "Z");
}

// Shift keys: each side has its own key, the generic shift follows both.
TEST_F(InputEvents, ReleasingOneShiftWhileTheOtherIsHeldReleasesThatShiftOnly)
{
    // Key 16 is the generic shift, 160 the left and 161 the right.
    Start(OneObjectGame(LoggingObject("obj_a", {{"keypress", 16}, {"keyrelease", 160}, {"keyrelease", 161},
                                                {"keyrelease", 16}, {"keypress", 160}, {"keypress", 161}})));
    Key(SDL_SCANCODE_LSHIFT, true);
    Key(SDL_SCANCODE_RSHIFT, true);
    EXPECT_EQ(Step(), "obj_a event9.16 100001; obj_a event9.160 100001; obj_a event9.161 100001");
    Key(SDL_SCANCODE_RSHIFT, false);
    // The left shift still holds the generic key down, so 16 is released only when the second side
    // goes up below.
    EXPECT_EQ(Step(), "obj_a event10.161 100001");
    EXPECT_TRUE(IO_Key_Down(16));
    EXPECT_TRUE(IO_Key_Down(160));
    Key(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(Step(), "obj_a event10.16 100001; obj_a event10.160 100001");
}

} // namespace
