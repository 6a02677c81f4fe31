// Binding the compiled project (its code, variable and function tables) and the bytecode
// chunks (variable and function ids written along their reference chains, the old opcode
// rewrite).
#include "GameLoader.h"
#include "TestProject.h"

#include "core/Code.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/ObjectBase.h"
#include "core/Script.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/CodeChunks.h"
#include "gameloop/PrepareGame.h"

namespace {

class CodeBinding : public testing::Test {
protected:
    void TearDown() override { UnloadGame(); }

    // Absolute start of code entry i's bytecode (format 15: relative to its own field).
    uint32_t Bytecode(int entry) const
    {
        uint32_t at = FieldAt(layout, "CODE[" + std::to_string(entry) + "].bytecode");
        return at + ImageWord(bytes, at);
    }
    // The loaded (patched) word at a file offset.
    static uint32_t Loaded(uint32_t at) { return (uint32_t)WAD_Int(g_pWADBaseAddress + at); }

    SDataBuilderLayout layout;
    std::vector<uint8_t> bytes;
    std::string out;
};

TEST_F(CodeBinding, TheProjectsCodeBlocksVariablesAndFunctionsAreBound)
{
    bytes = BuildGame(R"({"header": {"projectName": "p"}, "scripts": [{"name": "scr_twice", "code": 1}]})");
    ASSERT_TRUE(LoadGameQuietly(bytes, out, TestProject_InitLLVM));
    // Exactly one line for the function the runner does not provide.
    EXPECT_EQ(out, "ERROR: the game calls function no_such_function, which this runner does not provide\n");
    EXPECT_EQ(CodeBinding_UnresolvedCount(), 1);
    EXPECT_EQ(g_nKZCode, 3);

    // Variables: user names get their run-time ids, the id -1 entry its built-in index.
    EXPECT_EQ(g_TestVarScore.id, Code_Variable_Find("shape_count"));
    EXPECT_GE(g_TestVarScore.id, VARIABLE_ID_USER);
    EXPECT_STREQ(Variable_GetName(g_TestVarLives.id), "frame_total");
    EXPECT_EQ(g_TestVarX.id, Variable_BuiltIn_Find("x"));
    EXPECT_STREQ(g_VarNamesInstance.Get(1), "frame_total");
    EXPECT_STREQ(g_VarNamesGlobal.Get(0), "shape_count");
    ASSERT_NE(g_pGlobal, nullptr);

    // Functions: the call index by name; the missing one stays -1 and calling it is an error.
    int index = -1;
    ASSERT_TRUE(Code_Function_Find("string_length", &index));
    EXPECT_EQ(g_TestFuncStringLength.index, index);
    EXPECT_EQ(g_TestFuncMissing.index, -1);
    {
        KZErrorCapture errors;
        KZRValue result;
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, 0, g_TestFuncMissing.index, nullptr);
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_STREQ(errors.Text(), "unknown built-in function index -1");
    }

    // Code: a code block runs the project's function of its index; the script binds to its own.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(PrepareGame());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(Script_Data(0), nullptr);
    ASSERT_NE(Script_Data(0)->m_pBinding, nullptr);
    EXPECT_EQ(Script_Data(0)->m_pBinding, &g_TestQSLFuncs[1]);
    int entry = Code_CreateEntry(0, false);
    ASSERT_TRUE(Code_Execute(nullptr, nullptr, Code_GetEntry(entry), nullptr, 0));
    EXPECT_EQ(g_TestProjectCreateCalls, 1);
}

TEST_F(CodeBinding, GlobalScriptsMustNameACodeEntry)
{
    bytes = BuildGame(R"({"header": {"projectName": "p"}, "globalScripts": [2, 3]})");
    EXPECT_FALSE(LoadGameQuietly(bytes, out, TestProject_InitLLVM));
    EXPECT_NE(out.find("ERROR: data file chunk GLOB: global script 1: code index 3 is not below the code count 3\n"),
              std::string::npos)
        << out;
}

TEST_F(CodeBinding, VariableAndFunctionIdsAreWrittenAlongTheirChains)
{
    bytes = BuildGame(R"({"header": {"projectName": "p"},
        "code": [ { "name": "c0", "bytecode": ["0x40050000", "0xA0000000", "0x45000000", "0xFFFFFFFF", 0] },
                  { "name": "c1", "bytecode": ["0x59020000", "0x12345678", "0x55000000", "0xA0000000", 0] } ],
        "variables": { "globalCount": 1, "instanceCount": 0, "localCount": 3,
          "entries": [ { "name": "score", "scope": -5, "id": 0, "references": [ { "code": 0, "at": 0 }, { "code": 1, "at": 8 } ] },
                       { "name": "y", "scope": -1, "id": -6, "references": [ { "code": 1, "at": 12 } ] } ] },
        "functions": { "entries": [ { "name": "string_length", "references": [ { "code": 1, "at": 0 }, { "code": 0, "at": 8 } ] } ],
                       "locals": [ { "function": "c1", "names": ["i", "j"] } ] }})",
                      &layout);
    ASSERT_TRUE(LoadGameQuietly(bytes, out)) << out;
    EXPECT_EQ(g_nGlobalVariables, 1);
    EXPECT_EQ(g_nInstanceVariables, 2) << "an instance count of 0 stands for 2";
    EXPECT_EQ(g_nLocalVariables, 3);
    // A global in slot 0: 100000; the top four bits of each operand stay.
    EXPECT_EQ(Loaded(Bytecode(0) + 4), 0xA0000000u | 100000u);
    EXPECT_EQ(Loaded(Bytecode(1) + 8 + 4), 0xA0000000u | 100000u);
    // An id of -6 names a built-in variable.
    EXPECT_EQ(Loaded(Bytecode(1) + 12 + 4) & 0x0FFFFFFFu, (uint32_t)Variable_BuiltIn_Find("y"));
    int index = -1;
    ASSERT_TRUE(Code_Function_Find("string_length", &index));
    EXPECT_EQ(Loaded(Bytecode(1) + 4), (uint32_t)index);
    EXPECT_EQ(Loaded(Bytecode(0) + 8 + 4), (uint32_t)index);
    ASSERT_EQ(g_numFunctionsForLocalVars, 1);
    EXPECT_STREQ(g_localVariableNamesForFunctions[0].m_ppNames[1], "j");
}

TEST_F(CodeBinding, ANameTheRunnerCannotResolveFailsTheLoad)
{
    bytes = BuildGame(R"({"header": {"projectName": "p"},
        "code": [ { "name": "c0", "bytecode": ["0x45000000", 0] } ],
        "functions": { "entries": [ { "name": "nothing_here", "references": [ { "code": 0, "at": 0 } ] } ] }})");
    KZErrorCapture errors;
    EXPECT_FALSE(LoadGameQuietly(bytes, out));
    EXPECT_STREQ(errors.Text(), "Error on load\nUnable to find function nothing_here\n");
}

TEST_F(CodeBinding, OldFormatOpcodesAreRewrittenAndOldChainsFollowed)
{
    bytes = BuildGame(R"({"header": {"projectName": "p", "formatVersion": 14},
        "code": [ { "name": "c0", "bytecode": ["0x12000000", "0x41000000", "0x05000000", "0x05000000",
                                               "0x05000000", "0x17000000", "0x44050000", "0xE0000000", "0x1F000000"] } ],
        "variables": { "entries": [ { "name": "old", "references": [ { "code": 0, "at": 24 } ] } ] }})",
                      &layout);
    ASSERT_TRUE(LoadGameQuietly(bytes, out)) << out;
    uint32_t code = ImageWord(bytes, FieldAt(layout, "CODE[0]")) + 8;
    // 18 becomes 21, the comparison kind 18 - 16 = 2 in bits 8..15.
    EXPECT_EQ(Loaded(code), 0x15000200u);
    // 1 with a double operand becomes 5; its 8-byte operand is left alone.
    EXPECT_EQ(Loaded(code + 4), 0x45000000u);
    EXPECT_EQ(Loaded(code + 8), 0x05000000u);
    EXPECT_EQ(Loaded(code + 12), 0x05000000u);
    EXPECT_EQ(Loaded(code + 16), 0x09000000u);
    EXPECT_EQ(Loaded(code + 20), 0x16000000u) << "23..30 lose one";
    // A variable reference: opcode 4 becomes 8; its operand holds the id under the top three bits.
    EXPECT_EQ(Loaded(code + 24), 0x48050000u);
    EXPECT_EQ(Loaded(code + 28), 0xE0000000u | (uint32_t)Code_Variable_Find("old"));
    EXPECT_EQ(Loaded(code + 32), 0x1F000000u);
}

TEST_F(CodeBinding, AnOldOperandRunningPastItsBlockFailsTheLoad)
{
    bytes = BuildGame(R"({"header": {"projectName": "p", "formatVersion": 14},
        "code": [ { "name": "c0", "bytecode": ["0x05000000", "0x41000000", 0] } ]})");
    EXPECT_FALSE(LoadGameQuietly(bytes, out));
    EXPECT_EQ(out, "ERROR: data file chunk CODE: code entry 0: the operand at byte 4 runs past its bytecode\n"
                   "ERROR: data file chunk CODE could not be read; the game is not loaded\n");
}

TEST_F(CodeBinding, AChainRewritingACheckedCodeEntryFailsTheLoad)
{
    // A reference chain may point anywhere in the file. This one lands on the length word of
    // the code entry that the first pass checked before the chain was followed.
    bytes = BuildGame(R"({"header": {"projectName": "p", "formatVersion": 14},
        "code": [ { "name": "c0", "bytecode": ["0x05000000", "0x05000000"] } ],
        "variables": { "entries": [ { "name": "old", "references": [ { "code": 0, "at": 0 } ] } ] }})",
                      &layout);
    SetImageWord(bytes, FieldAt(layout, "VARI[0].references"), FieldAt(layout, "CODE[0].length") - 4);
    EXPECT_FALSE(LoadGameQuietly(bytes, out));
    EXPECT_NE(out.find("ERROR: data file chunk CODE: code entry 0: "), std::string::npos) << out;
    EXPECT_NE(out.find("lie outside the file"), std::string::npos) << out;
}

TEST_F(CodeBinding, AChainRewritingTablesKeptFromTheFileIsCaughtWhereTheyAreUsed)
{
    // The function chain runs in the second pass, after the string and texture-page tables
    // were checked; redirected, it writes the script's call index (100000) over a word of one.
    const std::string json = R"({"header": {"projectName": "p"}, "scripts": [{"name": "scr_big", "code": 0}],
        "code": [ { "name": "c0", "bytecode": ["0x59020000", 0] } ],
        "functions": { "entries": [ { "name": "scr_big", "references": [ { "code": 0, "at": 0 } ] } ] },
        "extraChunks": [{"tag": "TPAG", "after": "GEN8", "hex": "00000000"},
                        {"tag": "TXTR", "after": "STRG", "hex": "00000000"}]})";
    // The first string's offset in the string table: the string is then outside the file.
    bytes = BuildGame(json, &layout);
    SetImageWord(bytes, FieldAt(layout, "FUNC[0].references"), FieldAt(layout, "STRG[0]") - 4);
    ASSERT_TRUE(LoadGameQuietly(bytes, out)) << out;
    EXPECT_EQ(Code_String(0, nullptr), nullptr);
    int length = -1;
    EXPECT_NE(Code_String(1, &length), nullptr);
    EXPECT_GE(length, 0);
    UnloadGame();
    // The texture-page entry count: the texture reader must not walk 100000 entries.
    layout = SDataBuilderLayout();
    bytes = BuildGame(json, &layout);
    SetImageWord(bytes, FieldAt(layout, "FUNC[0].references"), DataBuilder_FindChunk(layout, "TPAG")->offset + 4);
    EXPECT_FALSE(LoadGameQuietly(bytes, out));
    EXPECT_NE(out.find("ERROR: data file chunk TXTR: "), std::string::npos) << out;
}

} // namespace
