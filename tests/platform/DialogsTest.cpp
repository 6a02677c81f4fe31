// Asynchronous dialogs answered from a script in a running game: one shows at a time, oldest
// first; each answer raises the dialog event with its map. A modal question's answer, and the
// in-window message refused while the game is not running.
#include "HttpGame.h"

#include "core/Console.h"
#include "gameloop/Run.h"

#include <set>

namespace {

class Dialogs : public HttpGame {
protected:
    static int Start(const char* name, const std::vector<KZRValue>& args)
    {
        KZRValue r = Call(name, args);
        return (int)REAL_RValue(&r);
    }
    static std::set<std::string> Keys(const SAsyncSeen& s)
    {
        std::set<std::string> keys;
        for (const auto& [k, v] : s.entries)
            keys.insert(k);
        return keys;
    }
};

TEST_F(Dialogs, TheSecondInputWaitsForTheFirst)
{
    const int first = Start("get_string_async", {Str("First"), Str("d1")});
    const int second = Start("get_integer_async", {Str("Second"), Num(5)});
    ASSERT_GE(first, 0);
    ASSERT_NE(first, second);
    EXPECT_EQ(g_idDialog, first);
    EXPECT_STREQ(Dialog_LastText(), "First");
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_TRUE(g_asyncSeen.empty()) << "no answer yet";

    Dialog_QueueAnswer("12"); // OK with 12
    Tick();
    ASSERT_EQ(g_asyncSeen.size(), 1u);
    EXPECT_EQ(g_asyncSeen[0].sub, 63);
    EXPECT_EQ(g_asyncSeen[0].entries,
              (std::map<std::string, std::string>{
                  {"id", std::to_string(first)}, {"result", "12"}, {"value", "12"}, {"status", "1"}}));
    EXPECT_EQ(g_idDialog, second) << "the second shows once the first is done";
    EXPECT_STREQ(Dialog_LastText(), "Second");

    Dialog_QueueAnswer(nullptr); // Exit
    Tick();
    ASSERT_EQ(g_asyncSeen.size(), 2u);
    EXPECT_EQ(g_asyncSeen[1].entries,
              (std::map<std::string, std::string>{
                  {"id", std::to_string(second)}, {"result", ""}, {"value", "0"}, {"status", "0"}}));
    EXPECT_EQ(g_idDialog, -1);
    EXPECT_EQ(g_pFirstDialog, nullptr);
    EXPECT_EQ(g_pHttpHead, nullptr);
}

TEST_F(Dialogs, QuestionsMessagesAndLoginsAnswer)
{
    const struct {
        const char* name;
        std::vector<KZRValue> args;
        const char* answer;
        std::map<std::string, std::string> map; // without "id"
    } cases[] = {
        {"show_question_async", {Str("Sure?")}, "0", {{"result", "0"}, {"value", "0"}, {"status", "0"}}},
        {"show_question_async", {Str("Sure?")}, "1", {{"result", "1"}, {"value", "1"}, {"status", "1"}}},
        {"show_message_async", {Str("Saved")}, "OK", {{"status", "1"}}},
        {"get_login_async", {Str("user"), Str("pass")}, "ab\nsecret",
         {{"username", "ab"}, {"password", "secret"}, {"status", "3"}}},
        {"get_login_async", {Str("user"), Str("pass")}, nullptr, {{"username", ""}, {"password", ""}, {"status", "0"}}},
    };
    for (const auto& c : cases) {
        g_asyncSeen.clear();
        Dialog_QueueAnswer(c.answer);
        const int id = Start(c.name, c.args);
        Tick();
        ASSERT_EQ(g_asyncSeen.size(), 1u) << c.name;
        auto expected = c.map;
        expected["id"] = std::to_string(id);
        EXPECT_EQ(g_asyncSeen[0].entries, expected) << c.name << " " << (c.answer ? c.answer : "(cancelled)");
    }
}

TEST_F(Dialogs, AModalQuestionAnswersOKOrNoElseTheLastAnswer)
{
    // No panel exists here: a question without an answer of its own answers the last one given,
    // to a modal question or to an asynchronous one.
    const struct {
        const char* asked; // "async" first answers an asynchronous question
        const char* answer;
        double result;
    } cases[] = {
        {"modal", "1", 1}, {"modal", "0", 0}, {"modal", nullptr, 0},
        {"async", "1", 1}, {"async", "0", 0}, {"modal", "1", 1},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.asked) + " " + (c.answer ? c.answer : "(none)");
        if (std::string(c.asked) == "async") {
            Start("show_question_async", {Str("Sure?")});
            Dialog_QueueAnswer(c.answer);
            EXPECT_EQ(g_idDialog, -1) << what;
            Tick(); // its event is raised and it leaves the dialog list
        } else if (c.answer) {
            Dialog_QueueAnswer(c.answer);
        }
        EXPECT_EQ(Start("show_question", {Str("Sure?")}), c.result) << what;
    }
}

TEST_F(Dialogs, NoMessageInTheWindowWhileTheGameIsNotRunning)
{
    TErrStreamConsole text;
    tagIConsole* saved = dbg_csol;
    dbg_csol = &text;
    Run_Running = false;
    const int answer = Message_ShowMessage("Bye", "OK", "", "");
    Run_Running = true;
    dbg_csol = saved;
    EXPECT_EQ(answer, 0);
    EXPECT_STREQ(text.m_pText, "Messages are disabled whilst game is quitting on Mac (Bye)\n");
}

} // namespace
