/*
 * These tests drive CCode blocks through construction, execution and error reporting, in native
 * and in bytecode mode. The mode is chosen by globals that the CCode constructor reads, so the
 * fixture or the test sets them before a block is created. Code_Execute then runs a bound
 * function, hands out a constant or interprets bytecode from an in-memory file. Teardown puts the
 * shared globals back to native mode with an empty entry table, because later tests build on that
 * state.
 */
#include "core/Code.h"
#include "vm/VM.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "support/Values.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CInstance* s_self = nullptr;
CInstance* s_other = nullptr;
int s_runs = 0;
void qsl_Object_obj_Test_Create_0(CInstance* self, CInstance* other)
{
    s_self = self;
    s_other = other;
    ++s_runs;
}

SCodeBinding s_code[] = {
    {"qsl_Object_obj_Test_Create_0", qsl_Object_obj_Test_Create_0},
    {"qsl_Script_empty", nullptr},
};
SLLVMVars s_binding = {nullptr, 0, 0, 0, 2, nullptr, nullptr, s_code, nullptr};

// Native mode with a two-entry code table and an empty code-entry table.
class CodeBlocks : public testing::Test {
protected:
    void SetUp() override
    {
        g_pLLVMVars = &s_binding;
        g_nKZCode = 2;
        s_runs = 0;
    }
    void TearDown() override
    {
        // The entries are separate objects, so they go before the table that points to them;
        // delete accepts a null slot.
        for (int i = 0; i < g_nCodeCurrEntry; ++i)
            delete g_ppCodeEntries[i];
        MemoryManager::Free(g_ppCodeEntries);
        g_ppCodeEntries = nullptr;
        g_nCodeCurrEntry = g_nCodeEntries = 0;
        g_pLLVMVars = nullptr;
        g_nKZCode = 0;
        g_fKZC = true;
        g_fCompiledToVM = false;
        g_ppKZCode = nullptr;
        g_pWADBaseAddress = g_pWADEndAddress = nullptr;
    }
};

TEST_F(CodeBlocks, NativeBlockRunsItsCompiledFunction)
{
    int before = g_TotalCodeBlocks;
    {
        // The inner scope destroys both blocks before the count is compared with its starting
        // value again.
        CCode code(0, false);
        EXPECT_EQ(g_TotalCodeBlocks, before + 1);
        // A new block becomes the head of the global list.
        EXPECT_EQ(g_pFirstCode, &code);
        EXPECT_STREQ(code.m_pName, "qsl_Object_obj_Test_Create_0");
        EXPECT_STREQ(code.GetText(), "");
        EXPECT_EQ(code.m_kind, 1);
        KZRValue result;
        // Made-up addresses are enough, since the bound function stores the pointers without
        // reading through them.
        auto* self = reinterpret_cast<CInstance*>(0x10);
        auto* other = reinterpret_cast<CInstance*>(0x20);
        EXPECT_TRUE(Code_Execute(self, other, &code, &result, 0));
        EXPECT_EQ(s_self, self);
        EXPECT_EQ(s_other, other);
        EXPECT_EQ(result.kind, (uint32_t)KIND_UNDEFINED); // compiled events return nothing
        CCode empty(1, true);
        EXPECT_EQ(empty.m_kind, 2);
        EXPECT_TRUE(Code_Execute(self, other, &empty, &result, 0)); // no function: nothing runs
        EXPECT_EQ(s_runs, 1);
    }
    EXPECT_EQ(g_TotalCodeBlocks, before);
    // Index 2 is the first one past the two-entry table, so the block exists but has no binding.
    CCode outside(2, false);
    EXPECT_EQ(outside.m_pBinding, nullptr);
    EXPECT_FALSE(Code_Execute(nullptr, nullptr, nullptr, nullptr, 0));
}

TEST_F(CodeBlocks, EntryTableGrowsToTheCodeCountThenByHalf)
{
    g_nKZCode = 10;
    // Index -1 leaves a null entry yet still uses up slot 0, which is why the loop below starts at
    // 1.
    EXPECT_EQ(Code_CreateEntry(-1, false), 0);
    EXPECT_EQ(g_nCodeEntries, 10);
    EXPECT_EQ(Code_GetEntry(0), nullptr);
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(Code_CreateEntry(i % 2, false), i);
    // The eleventh entry finds the 10 slots full, and growth by half gives 10 + 5 = 15.
    EXPECT_EQ(Code_CreateEntry(0, false), 10);
    EXPECT_EQ(g_nCodeEntries, 15);
    ASSERT_NE(Code_GetEntry(10), nullptr);
    EXPECT_EQ(Code_GetEntry(10)->m_CodeIndex, 0);
    // Slot 11 lies within the capacity of 15 but past the 11 entries in use, so the lookup gives
    // null.
    EXPECT_EQ(Code_GetEntry(11), nullptr);
    EXPECT_EQ(Code_GetEntry(-1), nullptr);
}

TEST_F(CodeBlocks, EntryTableWithoutCodeCountStillTakesEntries)
{
    // With a capacity of 0, adding half would add nothing, so growth has to make room for at least
    // the new entry.
    g_nKZCode = 0;
    EXPECT_EQ(Code_CreateEntry(-1, false), 0);
    EXPECT_EQ(Code_CreateEntry(-1, false), 1);
    EXPECT_EQ(g_nCodeEntries, 2);
}

TEST_F(CodeBlocks, ConstantBlockSharesItsString)
{
    CCode constant(-1, false);
    constant.m_kind = 3;
    KZRValue text = Str("constant");
    COPY_RValue(&constant.m_value, &text);
    // One target already holds a string and the other is unset, so both replacing and first
    // filling a result are covered.
    KZRValue a = Str("old"), b;
    Code_Execute(nullptr, nullptr, &constant, &a, 0);
    Code_Execute(nullptr, nullptr, &constant, &b, 0);
    EXPECT_EQ(a.pRefString, text.pRefString);
    EXPECT_EQ(b.pRefString, text.pRefString);
    // The four references are text, the block's m_value, a and b.
    EXPECT_EQ(text.pRefString->m_refCount, 4);
}

TEST_F(CodeBlocks, ArgumentRelativeTakesOnlyOne)
{
    Code_Main_SET_Argument_Relative(1);
    EXPECT_TRUE(Code_Main_GET_Argument_Relative());
    Code_Main_SET_Argument_Relative(2);
    EXPECT_FALSE(Code_Main_GET_Argument_Relative());
}

TEST_F(CodeBlocks, BytecodeRecordsAreReadInsideTheFileOnly)
{
    // A file with two code entries (sub-function form): a good one and one whose bytecode
    // offset points past the end.
    std::vector<uint8_t> file(96, 0);
    auto put = [&](size_t at, int32_t w) { memcpy(&file[at], &w, 4); };
    memcpy(&file[80], "scr_a", 6);
    put(16, 80);        // record 0: name
    put(20, 8);         // length
    put(24, 0x00020003); // 3 locals, 2 arguments
    put(28, 24);        // bytecode at 28 + 24 = 52
    put(32, 0);         // record word
    put(40, 0);
    put(44, 8);
    put(48, 0);
    // The offset counts from its own field, so this one leads to 52 + 4000 = 4056 - 4, or 4052, in
    // a file of 96 bytes.
    put(52, 4000);      // record 1: bytecode far outside
    // These are the positions of the two records from the file base; the second starts 24 bytes
    // after the first.
    int32_t offsets[] = {16, 40};
    g_pWADBaseAddress = file.data();
    g_pWADEndAddress = file.data() + file.size();
    g_ppKZCode = offsets;
    g_fKZC = false;
    g_fCompiledToVM = true;
    g_subFunctionsOption = true;

    CCode good(0, false);
    ASSERT_NE(good.m_pVM, nullptr);
    EXPECT_STREQ(good.m_pName, "scr_a");
    EXPECT_EQ(good.m_pVM->m_size, 8);
    EXPECT_EQ(good.m_pVM->m_pBuffer, file.data() + 52);
    EXPECT_EQ(good.m_locals, 3);
    EXPECT_EQ(good.m_args, 2);
    // Capture starts before the block is built because the constructor itself prints the message.
    testing::internal::CaptureStdout();
    CCode bad(1, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: code entry 1 lies outside the data file\n");
    EXPECT_EQ(bad.m_pVM, nullptr);
    CCode none(5, false); // past the code count: no code, quietly
    EXPECT_EQ(none.m_pVM, nullptr);
    {
        KZErrorCapture errors;
        KZRValue result;
        // The 8 bytes of bytecode at 52 to 59 overlap record 1, so the first word run is its
        // offset 4000, and execution stops there with an error.
        Code_Execute(nullptr, nullptr, &good, &result, 0);
        EXPECT_STREQ(errors.Text(), "bytecode of scr_a cannot run: the instruction needs an operand and has none (byte 0)");
    }
    g_subFunctionsOption = false;
}

TEST_F(CodeBlocks, CodeErrorsNameLineAndColumn)
{
    CCode code(-1, false);
    code.m_pText = "a = 1;\r\nb = ;\nc";
    Code_Error_Occured = false;
    Code_Report_Error(&code, 12, "unexpected symbol");
    ASSERT_NE(Code_Error_String, nullptr);
    EXPECT_STREQ(Code_Error_String->m_thing, "Error in code at line 2:\n   b = ;\n\nat position 5: unexpected symbol");
    // While the flag is set a further report is dropped and the first message stays, so the flag
    // is cleared before the next case.
    Code_Report_Error(&code, 0, "ignored while an error is flagged");
    EXPECT_STREQ(Code_Error_String->m_thing, "Error in code at line 2:\n   b = ;\n\nat position 5: unexpected symbol");
    Code_Error_Occured = false;
    code.m_kind = 2;
    code.m_pText = "x +";
    // Position 99 is past the 3-character text, so it is limited to 3 and shown counting from one,
    // as 4.
    Code_Report_Error(&code, 99, "end of expression");
    EXPECT_STREQ(Code_Error_String->m_thing, "Error in expression: x +\n position 4: end of expression");
    Code_Error_Occured = false;
}

} // namespace
