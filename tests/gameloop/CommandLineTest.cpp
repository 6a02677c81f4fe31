// The command line: tokens, switches and their arguments, and the headless exit.
#include "support/ChildProcess.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/CommandLine.h"
#include "platform/DataFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the tokens recorded in g_pArgV into strings, so a test can compare them with a list by
// value rather than by pointer.
std::vector<std::string> Args()
{
    std::vector<std::string> out;
    for (int i = 0; i < g_nArgC; ++i)
        out.emplace_back(g_pArgV[i]);
    return out;
}

// The command line writes its results to globals, so the tests would see each other's switches.
// The game name is dropped before a test as well as after it, because a name already set changes
// how -debug is taken.
class CommandLine : public testing::Test {
protected:
    void SetUp() override { ForgetGame(); }
    void TearDown() override
    {
        ForgetGame();
        CommandLine_Free();
        Console_SetInitOutput(false);
        g_fHeadless = g_fExitAfterFirstRoomCreationCode = g_fInhibitDefaultOutput = g_fDisableWindow = false;
        g_fNoErrorWindow = false;
        option_displayerrors = true;
    }
    static void ForgetGame()
    {
        MemoryManager::Free(g_pGameName);
        // TearDown and the next SetUp both come through here, so the pointer must not keep the
        // freed block.
        g_pGameName = nullptr;
    }
};

// Quotes group blanks but do not end a token: x"y z"w is the single token "xy zw". An empty pair
// of quotes still gives an empty token, an open quote runs to the end of the text, and bytes above
// 127 pass unchanged.
TEST_F(CommandLine, TokensAreCutAtBlanksAndGroupedByQuotes)
{
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    } cases[] = {
        {R"(-game "my game.ios" -debug)", {"-game", "my game.ios", "-debug"}},
        {"  \t-a\n\r-b  ", {"-a", "-b"}},
        {R"(x"y z"w "" q)", {"xy zw", "", "q"}},
        {"unterminated \"quote here", {"unterminated", "quote here"}},
        {"caf\xC3\xA9 na\xC3\xAFve", {"caf\xC3\xA9", "na\xC3\xAFve"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        ProcessCommandLine(c.text);
        EXPECT_EQ(Args(), c.tokens) << c.text;
    }
}

TEST_F(CommandLine, NoLengthLimitOnTokensOrTheirNumber)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::string(5000, (char)('a' + i % 26)) + " ";
    ProcessCommandLine(text.c_str());
    ASSERT_EQ(g_nArgC, 300);
    // The last token shows that nothing was cut or overwritten: 299 % 26 is 13, so it must be 5000
    // times the letter n.
    EXPECT_EQ(std::string(g_pArgV[299]), std::string(5000, (char)('a' + 299 % 26)));
}

TEST_F(CommandLine, GetNextCmdReadsOneTokenAndRecordsIt)
{
    // An empty command line clears the recorded tokens, so Args() below shows only what GetNextCmd
    // adds.
    ProcessCommandLine("");
    const char* text = R"( "a b" c)";
    int pos = GetNextCmd(0, text);
    // The token starts after the leading blank and its closing quote is at index 5, so reading
    // resumes at 6.
    EXPECT_EQ(pos, 6);
    pos = GetNextCmd(pos, text);
    EXPECT_EQ(Args(), (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(GetNextCmd(pos, text), pos) << "nothing left";
}

TEST_F(CommandLine, SwitchesAndTheirArguments)
{
    ProcessCommandLine(R"(-game "my game.ios" -profiledump prof.txt 30 -exit next.ios -sleepmargin 7 -record in.rec)");
    EXPECT_STREQ(g_pGameName, "my game.ios");
    EXPECT_STREQ(g_ProfileDumpFileName, "prof.txt");
    EXPECT_EQ(g_ProfileDumpInterval, 30);
    EXPECT_STREQ(g_pExitGame_CMD, "next.ios");
    EXPECT_EQ(g_SleepMargin, 7);
    EXPECT_TRUE(g_OverrideSleepMargin);
    EXPECT_TRUE(g_IO_Record);
    EXPECT_STREQ(g_pIO_RecordFileName, "in.rec");
    EXPECT_EQ(g_nArgC, 11) << "switches and their arguments are all recorded";

    // The earlier run left the interval at 30, so the 0 shows that it is reset and not carried
    // over.
    ProcessCommandLine("-profiledump prof.txt");
    EXPECT_EQ(g_ProfileDumpInterval, 0) << "a missing interval";
    ProcessCommandLine("-noerrors -inawindow");
    EXPECT_FALSE(option_displayerrors);
    EXPECT_TRUE(g_fInAWindow);
    ProcessCommandLine("-record");
    EXPECT_TRUE(g_IO_Record);
    EXPECT_EQ(g_pIO_RecordFileName, nullptr) << "a missing argument";
    EXPECT_FALSE(g_fInAWindow) << "each command line starts from the defaults";
}

TEST_F(CommandLine, DebugOnlyBeforeAGameIsNamed)
{
    ProcessCommandLine("-debug -game a.ios");
    EXPECT_TRUE(DebugMode);
    // The first command line left a game name behind. Without dropping it, the second would not
    // show that the order inside one line matters.
    ForgetGame();
    ProcessCommandLine("-game a.ios -debug");
    EXPECT_FALSE(DebugMode);
}

TEST_F(CommandLine, PlayerLinksKeepTheWordAfterTheScheme)
{
    for (const char* link : {"wzplayer://word/", "wzplayer:word", "wzplayer://word"}) {
        ProcessCommandLine(link);
        EXPECT_STREQ(g_pPlayerLaunchArg, "word") << link;
    }
}

TEST_F(CommandLine, DebugOutputTurnsOnTheStartUpConsole)
{
    ProcessCommandLine("-debugoutput log.txt");
    EXPECT_TRUE(g_DebugConsoleOutput);
    EXPECT_STREQ(g_DebugConsoleOutputFileName, "log.txt");
    EXPECT_EQ(init_csol, dbg_csol);
}

TEST_F(CommandLine, HeadlessSetsItsFlagsAndEndsTheProcessAfterTheFirstRoomCreationCode)
{
    ProcessCommandLine("-headless");
    EXPECT_TRUE(g_fHeadless);
    EXPECT_TRUE(g_fExitAfterFirstRoomCreationCode);
    EXPECT_TRUE(g_fInhibitDefaultOutput);
    EXPECT_TRUE(g_fNoErrorWindow);
    EXPECT_TRUE(g_fDisableWindow);
    // The call is expected to end the process, so it runs in a child. Exit code 0 tells this apart
    // from a return, which would reach _exit(3).
    ChildResult headless = RunInChild([] {
        CommandLine_AfterFirstRoomCreationCode();
        printf("not reached\n");
        _exit(3);
    });
    EXPECT_EQ(headless.exitCode, 0);
    EXPECT_EQ(headless.out, "");

    // The other headless flags stay set, so the second child shows that this one alone decides
    // whether the process ends.
    g_fExitAfterFirstRoomCreationCode = false;
    ChildResult windowed = RunInChild([] {
        CommandLine_AfterFirstRoomCreationCode();
        printf("went on\n");
        // _exit does not flush stdio buffers, so without this the line could be lost before the
        // parent reads it.
        fflush(stdout);
        _exit(3);
    });
    EXPECT_EQ(windowed.exitCode, 3);
    EXPECT_EQ(windowed.out, "went on\n");
}

} // namespace
