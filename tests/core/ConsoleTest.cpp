/*
 * These tests check where formatted console text ends up: on standard output, nowhere while
 * start-up output is switched off, or in the growing memory buffer of TErrStreamConsole.
 */
#include "core/Console.h"

#include <gtest/gtest.h>

#include <string>

TEST(Console, DebugAndReleaseConsolesWriteToStandardOutput)
{
    ASSERT_FALSE(g_bSendDebuggerOutput);
    EXPECT_EQ(dbg_csol, rel_csol);
    testing::internal::CaptureStdout();
    dbg_csol->Output("x=%d %s\n", 42, "ok");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "x=42 ok\n");
}

TEST(Console, StartUpConsoleIsSilentUnlessAskedFor)
{
    testing::internal::CaptureStdout();
    init_csol->Output("hidden\n");
    Console_SetInitOutput(true);
    init_csol->Output("shown %d\n", 1);
    // The switch is global, so it is turned off again, which also shows that silence returns.
    Console_SetInitOutput(false);
    init_csol->Output("hidden again\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown 1\n");
}

TEST(TErrStreamConsole, GrowsAndKeepsEverythingInOrder)
{
    TErrStreamConsole console;
    EXPECT_EQ(console.m_capacity, 102400);
    EXPECT_STREQ(console.m_pText, "");
    std::string expected;
    // Lengths vary from line to line, and the 200000-byte total forces growth past the initial
    // 102400.
    for (int i = 0; expected.size() < 200000; ++i) {
        std::string piece(i % 97, (char)('a' + i % 26));
        console.Output("%06d:%s\n", i, piece.c_str());
        char head[16];
        snprintf(head, sizeof head, "%06d:", i);
        expected += head + piece + "\n";
    }
    EXPECT_EQ(std::string(console.m_pText), expected);
    // The capacity must exceed the text length to leave room for the terminating null.
    EXPECT_GT(console.m_capacity, (int)expected.size());
}

TEST(TErrStreamConsole, OneOutputIsCutAt16383Bytes)
{
    TErrStreamConsole console;
    std::string longText(20000, 'q');
    console.Output("%s", longText.c_str());
    EXPECT_EQ(std::string(console.m_pText), std::string(16383, 'q'));
}
