// Dialog, high-score and splash functions in a builder game run tick by tick, the dialogs
// answered from a queue: message texts in the old format, modal input answers and
// cancellations, input cleared after a modal dialog, the table of high scores and its drawing,
// and the debug-console lines of what this platform does not have.
#include "gameloop/InputGame.h"

#include "GameplayGame.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "gameloop/Event.h"
#include "gameloop/HighScore.h"
#include "gameloop/CommandLine.h"
#include "gameloop/Run.h"
#include "gameplay/SplashFunctions.h"
#include "platform/Dialogs.h"
#include "platform/GLHost.h"
#include "platform/Platform.h"
#include "platform/Whitelist.h"
#include "assets/GraphicsText.h"
#include "support/ErrorLines.h"
#include "support/FakeGL.h"
#include "support/RenderCore.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::HasSubstr;

// The top-left corners of the glyph quads drawn, as "x,y" (one quad of six vertices per
// character).
std::vector<std::string> GlyphCorners(FakeGL& gl)
{
    // Text is batched before it is drawn, so without the flush the last glyphs could be absent
    // from the recorded draws.
    Graphics::Flush();
    std::vector<std::string> corners;
    for (const FakeGL::Draw& d : gl.draws)
        for (int i = 0; i < d.count; i += 6)
            corners.push_back(std::to_string(d.Float(i, 0)) + "," + std::to_string(d.Float(i, 1)));
    // Drops the recorded draws, so that the next call returns only what was drawn after this one.
    gl.Clear();
    return corners;
}

class DialogFunctions : public InputGame {
protected:
    // Queued answers and high scores are globals that outlive a game, so they are emptied both
    // here and in TearDown.
    void SetUp() override
    {
        InputGame::SetUp();
        Start(OneObjectGame(LoggingObject("obj_a", {{"step", 0}}), false));
        Dialog_ClearAnswers();
        HighScore_Clear();
    }
    void TearDown() override
    {
        // The hook goes first, so that no test's checks run while the game is being taken down.
        g_RoomsHook = nullptr;
        Dialog_ClearAnswers();
        HighScore_Clear();
        // Adding a score sets this flag, and it would otherwise still be set in the next test.
        g_HighScore_Changed = false;
        InputGame::TearDown();
    }
    // What a message function wrote on standard error, where a run without a window shows it.
    static std::string Shown(const KZRValue& value, const char* function = "show_message")
    {
        // The capture encloses just the one call. Only one capture of standard error can be open
        // at a time, so a test must not call this within a capture of its own.
        testing::internal::CaptureStderr();
        Call(function, {value});
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(DialogFunctions, MessageTextsAreAnyValuesTextWithHashLineBreaks)
{
    EXPECT_EQ(Shown(Num(12)), "Craftloom: 12\n");
    // A # becomes a carriage return, not a line feed. With a backslash before it, as in the next
    // check, it stays a # and the backslash goes.
    EXPECT_EQ(Shown(Str("a#b")), "Craftloom: a\rb\n");
    EXPECT_EQ(Shown(Str("a\\#b")), "Craftloom: a#b\n");
    // The answer has to be queued before the call, which takes it instead of waiting for a click.
    // Dialog_LastText then holds the text after its conversion.
    Dialog_QueueAnswer("1");
    EXPECT_EQ(GameNumber(nullptr, "show_question", {Str("Quit#now?")}), 1);
    EXPECT_STREQ(Dialog_LastText(), "Quit\rnow?");
    Dialog_QueueAnswer("0");
    EXPECT_EQ(GameNumber(nullptr, "show_question", {Num(3)}), 0);
    EXPECT_STREQ(Dialog_LastText(), "3");
}

TEST_F(DialogFunctions, ActionMessageWithoutAWindowReturnsAndWritesTheTextToStandardError)
{
    const struct {
        KZRValue value;
        const char* written;
    } cases[] = {{Str("Level done"), "Craftloom: Level done\n"}, {Str("a#b"), "Craftloom: a\rb\n"},
                 {Num(7), "Craftloom: 7\n"}};
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.value, "action_message"), c.written);
}

// A headless run has a context but shows no window: no button of the message can be clicked.
TEST_F(DialogFunctions, ShowMessageExtWithoutAWindowReturnsAndWritesTheTextToStandardError)
{
    // A context is opened only if there is none, and only one opened here is closed again below,
    // so a context that others use stays as it was.
    const bool opened = !Platform_HasContext();
    if (opened) {
        ASSERT_TRUE(GLHost_Open("test", kHeadlessWidth, kHeadlessHeight, ePlatformSurface_Headless));
    }
    // The flag is global, so its old value is kept and put back before anything is checked.
    const bool headless = g_fHeadless;
    g_fHeadless = true;
    testing::internal::CaptureStderr();
    // With no window to click in, the call has to return at once with 0, and the game goes on
    // running.
    const double answer = GameNumber(nullptr, "show_message_ext", {Str("Go on?"), Str("Yes"), Str(""), Str("No")});
    const std::string written = testing::internal::GetCapturedStderr();
    g_fHeadless = headless;
    if (opened)
        GLHost_Close();
    EXPECT_EQ(written, "Craftloom: Go on?\n");
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(Run_Running);
}

TEST_F(DialogFunctions, ModalInputAnswersAndCancellations)
{
    // get_integer keeps fractions, reads the number at the start of a text, so "12kg" is 12, and
    // gives 0 where there is none. Cancelling gives undefined for a number but an empty string for
    // a text.
    const struct {
        const char* name;
        const char* answer; // null: cancelled
        const char* kind;
        const char* result;
    } cases[] = {
        {"get_integer", "3.5", "number", "3.5"},   {"get_integer", "abc", "number", "0"},
        {"get_integer", "12kg", "number", "12"},   {"get_integer", nullptr, "undefined", ""},
        {"get_string", "Ann", "string", "Ann"},    {"get_string", nullptr, "string", ""},
    };
    for (const auto& c : cases) {
        // A queued null is a cancellation. That differs from an empty queue, where the input gives
        // its default.
        Dialog_QueueAnswer(c.answer);
        KZRValue r = Call(c.name, {Str("Name#?"), Num(7)});
        EXPECT_STREQ(KindName(&r), c.kind) << c.name << " " << (c.answer ? c.answer : "(cancelled)");
        // Only the value that fits the kind is compared, so the cancelled get_integer is checked
        // by its kind alone.
        if ((r.kind & KIND_MASK) == KIND_NUMBER) {
            EXPECT_DOUBLE_EQ(r.val, atof(c.result)) << c.name << " " << c.answer;
        } else if ((r.kind & KIND_MASK) == KIND_STRING) {
            EXPECT_EQ(TextResult(r), c.result) << c.name;
        }
    }
    EXPECT_STREQ(Dialog_LastText(), "Name#?") << "the prompt is shown as it is";
    // Unanswered, the input gives its default, made as a message text.
    EXPECT_EQ(TextResult(Call("get_string", {Str("p"), Str("x#y")})), "x\ry");
}

TEST_F(DialogFunctions, TheKeyThatClosesAModalDialogDoesNotReachTheGame)
{
    // The key goes down before the frame and is released only after it, so it is held during the
    // whole step.
    Key(SDL_SCANCODE_RETURN, true);
    g_RoomsHook = [](CInstance*, int type, int) {
        if (type != EVENT_STEP)
            return;
        // 13 is the code of the Enter key. This check shows that the press did reach the game
        // before the dialog, without which the zeros below would prove nothing.
        EXPECT_EQ(GameNumber(nullptr, "keyboard_check_pressed", {Num(13)}), 1);
        // Keeps the message out of the test's own output.
        testing::internal::CaptureStderr();
        Call("show_message", {Str("Saved")});
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(GameNumber(nullptr, "keyboard_check_pressed", {Num(13)}), 0);
        // Key 1 stands for any key. It reads 0 although Enter has not been released, so the dialog
        // clears held keys as well as fresh presses.
        EXPECT_EQ(GameNumber(nullptr, "keyboard_check", {Num(1)}), 0);
    };
    Step();
    g_RoomsHook = nullptr;
    // Releases the key, so that it does not count as held in what runs next.
    Key(SDL_SCANCODE_RETURN, false);
}

TEST_F(DialogFunctions, HighScores)
{
    Score = 250;
    // The current score is entered under the name "DEFAULT".
    Call("highscore_add_current", {});
    Call("highscore_add", {Str("Bo"), Num(300)});
    Call("highscore_add", {Str("Cy"), Num(250)});
    EXPECT_TRUE(g_HighScore_Changed);
    // Higher scores come first, and of two equal ones the earlier stays above, so Cy's 250 is
    // third. A place not yet filled reads "<nobody>" with 0, while 0 and 11 lie outside the ten
    // places and give an empty name.
    const struct {
        int place;
        const char* name;
        double score;
    } places[] = {{1, "Bo", 300}, {2, "DEFAULT", 250}, {3, "Cy", 250}, {4, "<nobody>", 0}, {11, "", 0}, {0, "", 0}};
    for (const auto& p : places) {
        EXPECT_EQ(TextResult(Call("highscore_name", {Num(p.place)})), p.name) << p.place;
        EXPECT_EQ(GameNumber(nullptr, "highscore_value", {Num(p.place)}), p.score) << p.place;
    }
    Call("highscore_set_strings", {Str("Best"), Str("-"), Str("Esc")});
    // The clear comes after the new strings are set, so the emptied places read "-".
    Call("highscore_clear", {});
    EXPECT_EQ(TextResult(Call("highscore_name", {Num(1)})), "-");
    EXPECT_STREQ(HighScore_Caption->m_thing, "Best");
    Call("highscore_set_font", {Str("Mono"), Num(14), Num(0)});
    EXPECT_STREQ(HighScore_Fontname->m_thing, "Mono");
    EXPECT_EQ(HighScore_Fontsize, 14);
    // The font given here replaces the one set by highscore_set_font above.
    Call("highscore_show_ext", {Num(1), Num(2), Num(0), Num(255), Num(65280), Str("Sans"), Num(9)});
    EXPECT_EQ(HighScore_Background, 2);
    EXPECT_FALSE(HighScore_Border);
    EXPECT_EQ(HighScore_Color2, 65280);
    EXPECT_STREQ(HighScore_Fontname->m_thing, "Sans");
    // TearDown does not put this text back, and the drawing test counts on the eight letters of
    // "<nobody>".
    HighScore_SetText(HighScore_Nobody, "<nobody>");
}

TEST_F(DialogFunctions, DrawingTheTableStepsATenthOfTheHeight)
{
    Call("highscore_add", {Str("Ann"), Num(42)});
    FakeGL gl;
    StartRenderCore();
    // The built-in font's quads reach half a pixel above and left of the pen; scores are
    // right-aligned at x2 by their width.
    auto at = [](float x, float y) { return std::to_string(x - 0.5f) + "," + std::to_string(y - 0.5f); };
    // The widths are measured instead of written down, so the expected positions follow the font.
    const float w42 = (float)GR_Text_Width("42", -1, -1), w0 = (float)GR_Text_Width("0", -1, -1);
    // With a width of 0 the checks of right alignment would hold for left-aligned scores too.
    ASSERT_GT(w0, 0);
    Call("draw_highscore", {Num(10), Num(100), Num(200), Num(205)});
    std::vector<std::string> quads = GlyphCorners(gl);
    // "Ann", "42", then nine times "<nobody>" and "0".
    ASSERT_EQ(quads.size(), 3u + 2u + 9u * (8u + 1u));
    // Quads 0 to 2 are "Ann", 3 and 4 are "42", and 5 begins the second row. The step is (205 -
    // 100) / 10 = 10 in whole numbers, so the rows are at 100, 110 and so on, the tenth at 100 + 9
    // * 10 = 190.
    EXPECT_EQ(quads[0], at(10, 100));
    EXPECT_EQ(quads[3], at(200 - w42, 100));
    EXPECT_EQ(quads[5], at(10, 110));
    EXPECT_EQ(quads.back(), at(200 - w0, 190));
    // (105 - 100) / 10 is 0 in whole numbers, so the ten rows lie on top of each other at 100.
    Call("draw_highscore", {Num(10), Num(100), Num(200), Num(105)});
    EXPECT_EQ(GlyphCorners(gl).back(), at(200 - w0, 100)) << "a step of 0";
    // (0 - 100) / 10 is -10, which puts the tenth row at 100 - 90 = 10.
    Call("draw_highscore", {Num(10), Num(100), Num(200), Num(0)});
    EXPECT_EQ(GlyphCorners(gl).back(), at(200 - w0, 10)) << "upwards";
    // 2^31 reads as the lowest int; the scores end there, less their width, without overflow.
    Call("draw_highscore", {Num(10), Num(100), Num(2147483648.0), Num(0)});
    // The expected value is worked out in 64 bits, because INT32_MIN less a width does not fit
    // into an int.
    EXPECT_EQ(GlyphCorners(gl).back(), at((float)(INT32_MIN - (int64_t)w0), 10)) << "x2 of 2^31";
    // The render core is stopped while the fake GL it draws to still exists.
    StopRenderCore();
}

TEST_F(DialogFunctions, WhatThisPlatformDoesNotHaveWritesALine)
{
    // The lines are compared whole, so each has to match what the function writes to the letter,
    // including its spaces and the line feed.
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        const char* line;
        const char* result; // the result's kind and value, "undefined" for none
    } cases[] = {
        {"show_menu", {Str("a|b"), Num(0)}, "show_menu(str,default) not implemented.\n", "0"},
        {"show_menu_pos", {Num(0), Num(0), Str("a|b"), Num(0)}, "show_menu_pos(X,Y,str,default) not implemented.\n", "0"},
        {"get_color", {Num(255)}, "get_color(def) is not implemented\n", "0"},
        {"get_directory", {Str("")}, "get_directory(dname) not implemented.\n", "\"\""},
        {"get_directory_alt", {Str(""), Str("")}, "get_directory_alt(capt,root) not implemented.\n", "\"\""},
        {"show_info", {}, "show_info(str) not supported\n", "undefined"},
        {"load_info", {Str("f")}, "load_info(str) not supported\n", "0"},
        {"message_alpha", {Num(1)}, "message_alpha(alpha) not impleneted\n", "undefined"},
        {"message_size", {Num(1), Num(1)}, "message_size(w,h)not impleneted\n", "undefined"},
        {"message_caption", {Num(1), Str("c")}, "message_caption(show,str) not impleneted\n", "undefined"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that its text holds the line of that call alone.
        ErrorLines out(dbg_csol);
        KZRValue r = Call(c.name, c.args);
        EXPECT_EQ(out.Text(), c.line) << c.name;
        // Strings are put in quotes, so that an empty one, "", can be told from no result,
        // "undefined".
        std::string result = (r.kind & KIND_MASK) == KIND_UNDEFINED ? "undefined"
                             : (r.kind & KIND_MASK) == KIND_STRING  ? "\"" + TextResult(r) + "\""
                                                                    : std::to_string((int)r.val);
        EXPECT_EQ(result, c.result) << c.name;
    }
}

TEST_F(DialogFunctions, PickersFindNothingAndTheInWindowMessageAnswersZero)
{
    const KZWhitelistFilename* before = g_pLoadWhitelist;
    for (const char* name : {"get_open_filename", "get_save_filename"})
        EXPECT_EQ(TextResult(Call(name, {Str("*.txt"), Str("a.txt")})), "") << name;
    EXPECT_EQ(TextResult(Call("get_open_filename_ext", {Str("*.txt"), Str("a"), Str("/"), Str("Open")})), "");
    // Compared as a pointer: when no file is picked, nothing may be put in front of the list of
    // files the game may load.
    EXPECT_EQ(g_pLoadWhitelist, before);
    EXPECT_EQ(GameNumber(nullptr, "show_message_ext", {Str("Go?"), Str("Yes"), Str(""), Str("No")}), 0);
    EXPECT_STREQ(Dialog_LastText(), "Go?");
    KZErrorCapture errors;
    // With 0 as its second argument, the error is reported but the game goes on.
    Call("show_error", {Str("custom"), Num(0)});
    EXPECT_THAT(errors.Text(), HasSubstr("custom"));
    EXPECT_TRUE(Run_Running);
}

TEST_F(DialogFunctions, SplashSettingsAreKept)
{
    Call("splash_set_size", {Num(320), Num(200)});
    Call("splash_set_caption", {Str("Intro")});
    // An interrupt setting of 0 shows up as splash_opt_modal being false.
    Call("splash_set_interrupt", {Num(0)});
    Call("show_text", {Str("intro.txt"), Num(1), Num(255), Num(10)});
    EXPECT_EQ(splash_opt_width, 320);
    EXPECT_STREQ(splash_opt_caption, "Intro");
    EXPECT_FALSE(splash_opt_modal);
    EXPECT_TRUE(splash_opt_fullscreen);
    // Still false after show_text, and true after the image and the video below.
    EXPECT_FALSE(splash_opt_inmain);
    EXPECT_EQ(splash_opt_backcol, 255);
    KZErrorCapture errors;
    Call("splash_show_image", {Str("logo.png"), Num(5)});
    Call("show_video", {Str("a.mp4"), Num(0), Num(1)});
    EXPECT_EQ(errors.Count(), 0) << "the shows succeed at once";
    EXPECT_TRUE(splash_opt_inmain);
    // The splash settings are globals that TearDown does not reset, so interrupting is switched on
    // again.
    Call("splash_set_interrupt", {Num(1)});
}

} // namespace
