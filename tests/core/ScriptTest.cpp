/*
 * Loads script chunks from data files built in memory, then checks lookup by name, binding to
 * compiled functions and calls with arguments. Load builds the file and runs Script_Load;
 * Script_Prepare then binds the scripts to s_code, and Script_Perform can call them. The compiled
 * functions write what they saw to s_log and s_argumentSeen, which the tests read afterwards. All
 * of this works on globals, so the fixture installs the code table before each test and clears the
 * script state after it.
 */
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/Script.h"
#include "platform/DataFile.h"
#include "gameloop/ScriptLoad.h"
#include "support/Values.h"
#include "tools/DataFileView.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What the compiled scripts saw.
std::string s_log;
// Holds the Argument global as sum saw it, to show that it pointed at the caller's own array and
// not at a copy.
RValue* s_argumentSeen = nullptr;

KZRValue& qsl_Script_sum(CInstance*, CInstance*, KZRValue& result, int argc, KZRValue** args)
{
    s_argumentSeen = Argument;
    // The count arrives both as a parameter and as a global; logging the two side by side shows
    // whether they agree.
    s_log += "sum(" + std::to_string(argc) + "," + std::to_string(g_ArgumentCount) + ")";
    double total = 0;
    // REAL_RValue also reads text, so the arguments 2 and "5" add up to 7.
    for (int i = 0; i < argc; ++i)
        total += REAL_RValue(args[i]);
    RV_SetReal(&result, total);
    return result;
}

KZRValue& qsl_Script_outer(CInstance* self, CInstance* other, KZRValue& result, int argc, KZRValue** args)
{
    // A nested call sees its own arguments; this one's are back afterwards.
    RValue inner[1];
    // The nested call consumes inner[0], so it is not freed here.
    RV_SetReal(&inner[0], 40);
    DynamicArrayOfRValue innerArgs = {1, inner};
    RValue* mine = Argument;
    // Calls the script in slot 0 by number, so a test using this function must load sum there. The
    // nested result, 40, stays in result and becomes that of the outer call.
    Script_Perform(0, self, other, 1, &result, &innerArgs);
    s_log += Argument == mine && g_ArgumentCount == argc ? " restored" : " lost";
    return result;
}

void qsl_GlobalInit(CInstance* self, CInstance* other)
{
    // A global initialiser runs with the global object as both self and other.
    s_log += self == reinterpret_cast<CInstance*>(g_pGlobal) && other == self ? "global" : "wrong self";
}

// The position in this table is the "code" number used in the JSON of the tests. Script functions
// have another signature than event functions, so their addresses are cast to the common entry
// type.
SCodeBinding s_code[] = {
    {"qsl_Script_sum", (PFUNC_KZCEvent)(void (*)())qsl_Script_sum},
    {"qsl_Script_outer", (PFUNC_KZCEvent)(void (*)())qsl_Script_outer},
    {"qsl_GlobalInit", qsl_GlobalInit},
};
SLLVMVars s_binding = {nullptr, 0, 0, 0, 3, nullptr, nullptr, s_code, nullptr};

class Scripts : public testing::Test {
protected:
    void SetUp() override
    {
        g_pLLVMVars = &s_binding;
        // Must equal the number of entries in s_code.
        g_nKZCode = 3;
        s_log.clear();
    }
    void TearDown() override
    {
        // The scripts are freed first, while the tables are still in place. The pointers are then
        // cleared because some of them lead to local arrays of the finished test or into m_file,
        // which goes away with the fixture.
        Script_Free();
        g_pLLVMVars = nullptr;
        g_nKZCode = 0;
        g_numGlobalScripts = 0;
        g_pGlobalScripts = nullptr;
        g_numSubFunctions = 0;
        g_pSubFunctions = nullptr;
        g_pWADBaseAddress = g_pWADEndAddress = nullptr;
    }

    // Builds a data file and loads its script chunk; the result of Script_Load.
    bool Load(const std::string& scriptsJson, const std::vector<std::pair<std::string, uint32_t>>& patches = {})
    {
        SDataBuilderLayout layout;
        m_file = BuildOrFail(R"({"header": {"projectName": "p"}, "scripts": )" + scriptsJson + "}", &layout);
        // Fields are overwritten in the finished bytes, so a test can store values that do not
        // match the file around them. An unknown field name fails the test instead of being passed
        // over.
        for (const auto& [field, value] : patches) {
            const SDataBuilderField* f = DataBuilder_FindField(layout, field);
            if (!f) {
                ADD_FAILURE() << "no field " << field;
                continue;
            }
            memcpy(&m_file[f->offset], &value, 4);
        }
        const SDataBuilderChunk* c = DataBuilder_FindChunk(layout, "SCPT");
        if (!c)
            return false;
        // Script_Load gets the chunk's size but not the file's, so the file limits have to be set
        // before the call.
        g_pWADBaseAddress = m_file.data();
        g_pWADEndAddress = m_file.data() + m_file.size();
        return Script_Load(m_file.data() + c->offset + 8, (int)c->size, m_file.data());
    }

    // Kept in the fixture because the file limits still point into it after Load has returned.
    std::vector<uint8_t> m_file;
};

TEST_F(Scripts, EmptySlotsStayEmptyAndTheHighestNameWins)
{
    // A null entry takes up a slot, so the scripts after it keep their numbers. The name "a" is in
    // slots 0 and 3, and the search returns 3.
    ASSERT_TRUE(Load(R"([{"name": "a", "code": 0}, null, {"name": "b", "code": 1}, {"name": "a", "code": 1}])"));
    EXPECT_EQ(Script_Number(), 4);
    EXPECT_EQ(Script_Main_items, 4);
    EXPECT_TRUE(Script_Exists(0));
    EXPECT_FALSE(Script_Exists(1));
    EXPECT_EQ(Script_Data(1), nullptr);
    EXPECT_STREQ(Script_Name(1), "<undefined>");
    EXPECT_STREQ(Script_Name(2), "b");
    EXPECT_STREQ(Script_Name(4), "<undefined>");
    EXPECT_STREQ(Script_Name(-1), "<undefined>");
    EXPECT_EQ(Script_Find("a"), 3);
    EXPECT_EQ(Script_Find("b"), 2);
    // The placeholder given for empty slots is no real name and cannot be searched for.
    EXPECT_EQ(Script_Find("<undefined>"), -1);
    EXPECT_EQ(Script_Data(2)->m_codeIndex, 1);
    char* text = Script_Data(0)->GetText();
    EXPECT_STREQ(text, "");
    // GetText returns an allocated string even when it is empty, and the caller frees it.
    MemoryManager::Free(text);
}

TEST_F(Scripts, SubFunctionsFollowTheChunksScripts)
{
    SSubFunction subs[] = {{"gml_sub", 2, 0x30001}};
    // The sub-functions must be registered before Load, which appends them: with one script in the
    // chunk, this one gets slot 1.
    g_numSubFunctions = 1;
    g_pSubFunctions = subs;
    ASSERT_TRUE(Load(R"([{"name": "a", "code": 0}])"));
    EXPECT_EQ(Script_Number(), 2);
    EXPECT_EQ(Script_Find("gml_sub"), 1);
    EXPECT_EQ(Script_Data(1)->m_argInfo, 0x30001);
    EXPECT_EQ(Script_Data(1)->m_codeIndex, 2);
}

TEST_F(Scripts, PrepareBindsScriptsAndRunsGlobalInitialisers)
{
    ASSERT_TRUE(Load(R"([{"name": "sum", "code": 0}])"));
    // The list holds code indices; 2 is qsl_GlobalInit.
    int32_t globals[] = {2};
    g_pGlobalScripts = globals;
    g_numGlobalScripts = 1;
    // The global object has to exist before Script_Prepare, which runs the initialiser with it.
    g_pGlobal = KZObjectBase::Alloc(1, KIND_UNSET, false);
    EXPECT_TRUE(Script_Prepare());
    EXPECT_EQ(Script_Data(0)->m_pBinding, &s_code[0]);
    EXPECT_EQ(s_log, "global");
    KZObjectBase::Free(g_pGlobal);
    g_pGlobal = nullptr;
}

TEST_F(Scripts, PerformConsumesItsArgumentsAndRestoresTheGlobals)
{
    ASSERT_TRUE(Load(R"([{"name": "sum", "code": 0}, {"name": "outer", "code": 1}])"));
    ASSERT_TRUE(Script_Prepare());
    RValue items[3];
    KZRValue text = Str("kept");
    RV_SetReal(&items[0], 2);
    KZSetString(&items[1], "5");
    // The array starts uninitialised, so the flags are given a value by hand.
    items[1].flags = 0;
    COPY_RValue(&items[2], &text);
    // The array has three items, but the call below passes only two, so the third shows what
    // happens to values beyond argc.
    DynamicArrayOfRValue args = {3, items};
    RValue outerArgs[1];
    RV_Clear(&outerArgs[0]);
    // Known values are put into the globals so that it can be seen whether the call puts them
    // back.
    Argument = outerArgs;
    g_ArgumentCount = 1;

    KZRValue result;
    EXPECT_TRUE(Script_Perform(0, nullptr, nullptr, 2, &result, &args));
    EXPECT_EQ(result.val, 7.0);
    EXPECT_EQ(s_argumentSeen, items);
    // The callee's arguments are released by the call and left undefined, so the caller must not
    // free them again.
    EXPECT_EQ(items[0].kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_EQ(items[1].kind, (uint32_t)KIND_UNDEFINED);
    EXPECT_EQ(items[2].pRefString, text.pRefString); // beyond argc: untouched
    EXPECT_EQ(Argument, outerArgs);
    EXPECT_EQ(g_ArgumentCount, 1);

    s_log.clear();
    DynamicArrayOfRValue none = {0, nullptr};
    EXPECT_TRUE(Script_Perform(1, nullptr, nullptr, 0, &result, &none));
    // The inner sum saw one argument. Back in outer, Argument and the count matched its own again,
    // here null and 0.
    EXPECT_EQ(s_log, "sum(1,1) restored");
    EXPECT_EQ(result.val, 40.0);

    // Bad calls change nothing.
    EXPECT_FALSE(Script_Perform(5, nullptr, nullptr, 0, &result, &none));
    testing::internal::CaptureStdout();
    // Three arguments are claimed but the array holds none, so the call is refused before sum
    // runs.
    EXPECT_FALSE(Script_Perform(0, nullptr, nullptr, 3, &result, &none));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: script sum called with 3 arguments of 0\n");
    EXPECT_EQ(Argument, outerArgs);
    Argument = nullptr;
    g_ArgumentCount = 0;
    // This item was not consumed, so its reference is still the test's to release.
    FREE_RValue(&items[2]);
}

TEST_F(Scripts, ACodeIndexOutsideTheCodeTableIsACompilationError)
{
    // Loading accepts code index 7; it is compared with the three-entry code table only in
    // Script_Prepare.
    ASSERT_TRUE(Load(R"([{"name": "fine", "code": 0}, {"name": "broken", "code": 7}])"));
    KZErrorCapture errors;
    EXPECT_FALSE(Script_Prepare());
    EXPECT_STREQ(errors.Text(), "COMPILATION ERROR in Script: broken\ncode index 7 is not in the code table");
}

TEST_F(Scripts, CorruptChunksAreRefusedWithoutReadingOutside)
{
    struct Case {
        const char* label;
        const char* field;
        uint32_t value;
        bool loads;
        const char* message;
    } cases[] = {
        {"count past the chunk", "SCPT.count", 1000, false, "ERROR: script count 1000 does not fit the script chunk\n"},
        {"negative count", "SCPT.count", 0xFFFFFFFF, false, "ERROR: script count -1 does not fit the script chunk\n"},
        {"record past the file", "SCPT[0]", 0x7FFFFFF0, false, "ERROR: script 0: record outside the data file\n"},
        {"name past the file", "SCPT[0].name", 0x7FFFFFF0, false, "ERROR: script 0: record outside the data file\n"},
    };
    // One fixture serves all rows, so TearDown does not run between them and each Load has to cope
    // with what the last one left.
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(Load(R"([{"name": "a", "code": 0}, {"name": "b", "code": 1}])", {{c.field, c.value}}), c.loads) << c.label;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.label;
        // One bad record rejects the whole chunk: "b" cannot be found even when only the record of
        // script 0 was changed.
        EXPECT_FALSE(Script_Exists(0)) << c.label;
        EXPECT_EQ(Script_Find("b"), c.loads ? 1 : -1) << c.label;
    }
}

} // namespace
