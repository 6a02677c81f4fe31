// The breakpoint table, the mapping of bytecode positions to source lines, the array-index
// check word and the source line in the error report of a builder-made bytecode game.
#include "BytecodeGame.h"

#include "core/MemoryManager.h"
#include "vm/VMDebug.h"

#include <string>
#include <vector>

namespace {

TEST(BreakpointTable, OneEntryPerAddressAndAtMost255)
{
    std::vector<uint8_t> code(4 * 300, 0x11);
    VM::ResetBreakpoints();
    VM::SetBreakpoint(&code[0]);
    VM::SetBreakpoint(&code[0]);
    EXPECT_EQ(VM::BreakpointCount(), 1);
    VM::SetBreakpoint(&code[4]);
    VM::ClearBreakpoint(&code[0]);
    EXPECT_EQ(VM::BreakpointCount(), 1);
    EXPECT_EQ(VM::m_breakpoints[0].address, nullptr);
    EXPECT_EQ(VM::m_breakpoints[1].address, &code[4]);

    for (int i = 0; i < 300; ++i)
        VM::SetBreakpoint(&code[4 * i]);
    EXPECT_EQ(VM::BreakpointCount(), VM_BREAKPOINT_USABLE);
    EXPECT_EQ(VM::m_breakpoints[255].address, nullptr);

    // The break words go in and the saved words come back out.
    VM::WriteBreakpointsToMemory();
    uint32_t word;
    memcpy(&word, &code[8], 4);
    EXPECT_EQ(word, VM_BREAK_WORD);
    VM::ClearBreakpointsFromMemory();
    EXPECT_EQ(code, std::vector<uint8_t>(4 * 300, 0x11));
    VM::ResetBreakpoints();
    EXPECT_EQ(VM::BreakpointCount(), 0);
}

TEST(DebugLines, LineNumbersFollowLineDirectives)
{
    const char* plain = "one\r\ntwo\r\nthree";
    const char* directed = "a\r\n#line scr_x 10\r\nb\r\nc";
    struct Case {
        const char* source;
        int position;
        int line;
        const char* name; // null: no directive
        const char* text;
    } cases[] = {
        {plain, 0, 1, nullptr, "one"},
        {plain, 12, 3, nullptr, "three"},
        {plain, 7, 2, nullptr, "two"},
        {plain, 1000, 3, nullptr, "three"},
        {directed, 22, 11, "scr_x", "c"},
        {directed, 19, 10, "scr_x", "b"},
        {directed, 1, 1, nullptr, "a"},
    };
    for (const Case& c : cases) {
        VMDebugInfo info = {0, c.position};
        char* name = nullptr;
        EXPECT_EQ(VM::DebugLineNumber(&info, c.source, &name), c.line) << c.position;
        EXPECT_STREQ(name, c.name) << c.position;
        MemoryManager::Free(name);
        EXPECT_STREQ(VM::DebugLine(&info, c.source), c.text) << c.position;
    }
    EXPECT_EQ(VM::DebugLineNumber(nullptr, plain, nullptr), -1);
    EXPECT_STREQ(VM::DebugLine(nullptr, plain), "<unknown source line>");
}

TEST(DebugLines, RecordForAnOffset)
{
    const int32_t words[] = {8, 100, 20, 200, 40, 300};
    VMBuffer table;
    table.m_pBuffer = (const uint8_t*)words;
    table.m_size = sizeof words;
    EXPECT_EQ(VM::DebugInfo(&table, 4), nullptr);
    EXPECT_EQ(VM::DebugInfo(&table, 8)->sourcePos, 100);
    EXPECT_EQ(VM::DebugInfo(&table, 39)->sourcePos, 200);
    EXPECT_EQ(VM::DebugInfo(&table, 5000)->sourcePos, 300);
    table.m_size = 4;
    EXPECT_EQ(VM::DebugInfo(&table, 8), nullptr);
    EXPECT_EQ(VM::DebugInfo(nullptr, 8), nullptr);
    table.m_pBuffer = nullptr; // not owned
}

class DebugReport : public BytecodeGame {};

// The check word for an array index: the index stays on the stack, out of range is an error.
constexpr uint32_t ARRAY_CHECK = 0xFF0FFFFFu;

TEST_F(DebugReport, ErrorsNameTheSourceLine)
{
    // c0: an index of 32000, c1: an index of -1, both checked; c0 has a source and a line table,
    // c1 has neither.
    CAsm tooLarge, negative;
    tooLarge.PushI(32000).W(ARRAY_CHECK).Exit();
    tooLarge.m_source = "a\\r\\n#line scr_x 10\\r\\nb\\r\\nc";
    tooLarge.m_lines = {{0, 1}, {4, 22}};
    negative.PushI(-1).W(ARRAY_CHECK).Exit();
    Load(RoomGame({tooLarge, negative}));

    CCode code0(0, false), code1(1, false);
    ASSERT_NE(code0.m_pVMDebugInfo, nullptr);
    EXPECT_STREQ(code0.m_pSource, "a\r\n#line scr_x 10\r\nb\r\nc");
    EXPECT_EQ(code1.m_pVMDebugInfo, nullptr);

    struct Case {
        CCode* code;
        std::string message, at;
    } cases[] = {
        {&code0, "Array index must be < 32000", " at scr_x (line 11) - c\n"},
        {&code1, "Array index must be positive", "at c1\n"},
    };
    for (const Case& c : cases) {
        KZErrorCapture capture;
        // The report itself, as a game launched from the player shows it (no exit).
        g_fSuppressErrors = false;
        bool launched = g_bLaunchedFromPlayer;
        g_bLaunchedFromPlayer = true;
        KZRValue result;
        testing::internal::CaptureStdout();
        Code_Execute(nullptr, nullptr, c.code, &result, 0);
        testing::internal::GetCapturedStdout();
        g_bLaunchedFromPlayer = launched;
        std::string text = capture.Text();
        EXPECT_NE(text.find(c.message + "\n" + c.at), std::string::npos) << text;
    }
}

} // namespace
