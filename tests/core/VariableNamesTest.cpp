/*
 * Checks how variable names map to ids and back. Built-in variables have ids from 0, and other
 * names have ids from 100000, either in order of first use or by a slot in the instance or global
 * name table. Names of local variables come from a block in the data file, found through offsets
 * that must lie between the two global file addresses. These tables are global state, so the
 * fixture empties them around each test.
 */
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/CodeChunks.h"
#include "platform/DataFile.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Gives the built-in x a getter to register with; these tests look at its name and id, not at its
// value.
bool GetX(CInstance*, int, RValue* out)
{
    RV_SetReal(out, 1);
    return true;
}

class VariableNames : public testing::Test {
protected:
    void SetUp() override
    {
        // Capacity 0 drops names left by other tests, which would shift the slot numbers expected
        // here.
        g_VarNamesInstance.SetCapacity(0);
        g_VarNamesGlobal.SetCapacity(0);
    }
    void TearDown() override
    {
        g_VarNamesInstance.SetCapacity(0);
        g_VarNamesGlobal.SetCapacity(0);
        g_subFunctionsOption = false;
        FINALIZE_Variable_Main();
        // The addresses point into a vector local to the test, which is gone by now.
        g_pWADBaseAddress = g_pWADEndAddress = nullptr;
    }
};

TEST_F(VariableNames, BuiltInsFirstThenRunTimeNames)
{
    Variable_BuiltIn_Add("x", GetX, nullptr, false);
    int before = VarNumb;
    EXPECT_EQ(Code_Variable_Find("x"), 0);
    EXPECT_EQ(VarNumb, before);
    // This lookup reports a missing name with -1 and leaves the table alone, whereas
    // Code_Variable_Find adds it.
    EXPECT_EQ(Variable_FindNameNoAlloc("names_test_fresh"), -1);
    EXPECT_EQ(VarNumb, before);
    int id = Code_Variable_Find("names_test_fresh");
    // The id is 100000 plus the index of the new entry, which is the count before it was added.
    EXPECT_EQ(id, 100000 + before);
    EXPECT_EQ(Code_Variable_Find("names_test_fresh"), id);
    EXPECT_STREQ(Variable_GetName(id), "names_test_fresh");
    EXPECT_STREQ(Variable_GetName(id + 1), "<unknown variable>");
    EXPECT_STREQ(Variable_GetName(99999), "<unknown variable>");
    EXPECT_STREQ(Code_Variable_Find_Name(nullptr, -1, 0), "x");
    EXPECT_STREQ(Code_Variable_Find_Name(nullptr, -1, 7), "<unknown built-in variable>");
}

TEST_F(VariableNames, SlotTablesFillHolesAndGrowToTheSlot)
{
    // Naming slot 10 in an empty table makes 11 slots used, with 0 to 9 left as null holes.
    EXPECT_EQ(Code_Variable_Find_Set("tenth", VARIABLE_SCOPE_SELF, 10), 100010);
    EXPECT_EQ(g_VarNamesInstance.m_used, 11);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(g_VarNamesInstance.Get(i), nullptr);
    // A new name takes the lowest hole, so the used count does not change.
    EXPECT_EQ(g_VarNamesInstance.AddPointer(KZStrDup("first_hole")), 0);
    EXPECT_EQ(g_VarNamesInstance.m_used, 11);
    EXPECT_EQ(Code_Variable_Find_Slot_From_Local_Name("tenth"), 10);
    EXPECT_EQ(Code_Variable_Find_Slot_From_Local_Name("first_hole"), 0);
    EXPECT_EQ(Code_Variable_Find_Slot_From_Global_Name("tenth"), -1);
    KZObjectBase* instanceLike = KZObjectBase::Alloc(0, KIND_UNSET, false);
    // Slots 0 and 10 are taken, which makes 1 the next hole.
    EXPECT_EQ(Code_Variable_FindAlloc_Slot_From_Name(instanceLike, "added"), 1);
    KZObjectBase::Free(instanceLike);

    EXPECT_EQ(Code_Variable_Find_Set("score", VARIABLE_SCOPE_GLOBAL, 2), 100002);
    EXPECT_EQ(Code_Variable_Find_Slot_From_Global_Name("score"), 2);
    EXPECT_EQ(Code_Variable_Find_Set("anything", -7, 4), 100004);
    // In the built-in scope the name decides and the slot is ignored, so an unregistered name
    // gives -1.
    EXPECT_EQ(Code_Variable_Find_Set("not_builtin", VARIABLE_SCOPE_BUILTIN, 4), -1);
    // Slots from a data file are checked before anything is stored.
    EXPECT_EQ(Code_Variable_Find_Set("bad", VARIABLE_SCOPE_SELF, -1), -1);
    // The limit itself is already out of range: the highest slot is one below it.
    EXPECT_EQ(Code_Variable_Find_Set("bad", VARIABLE_SCOPE_GLOBAL, VARIABLE_SLOT_LIMIT), -1);
    EXPECT_EQ(Code_Variable_Find_Set("bad", -7, -5), -1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Code_Variable_Init(-1, 4, 0));
    EXPECT_FALSE(Code_Variable_Init(4, VARIABLE_SLOT_LIMIT + 1, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR: variable counts -1 and 4 are out of range\n"
                                                      "ERROR: variable counts 4 and 1048577 are out of range\n");
    // The refused calls must not have grown or cleared the table.
    EXPECT_EQ(g_VarNamesInstance.m_used, 11);
}

TEST_F(VariableNames, NamesByScope)
{
    g_subFunctionsOption = true;
    Code_Variable_Find_Set("hp", VARIABLE_SCOPE_SELF, 0);
    Code_Variable_Find_Set("lives", VARIABLE_SCOPE_GLOBAL, 0);
    struct Case {
        int scope, id;
        const char* name;
    } cases[] = {
        {-1, 100000, "hp"},   {-9, 100000, "hp"},    {-11, 100000, "hp"},  {100123, 100000, "hp"},
        {-5, 100000, "lives"}, {-5, 100001, "<unknown variable>"}, {-2, 100000, "<unknown variable>"},
        {-1, 99999, "<unknown variable>"}, {-7, 100000, "<unknown variable>"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Variable_GetName_Scope("fn", c.scope, c.id), c.name) << c.scope << " " << c.id;
}

// A file image holding a local-names block at offset 8 and names after it.
std::vector<uint8_t> LocalNamesFile(std::vector<int32_t> block, const char* names, size_t namesAt)
{
    // The extra byte holds the terminator of the last name. A bar in the names stands for a zero
    // byte, so one literal can carry several strings.
    std::vector<uint8_t> file(namesAt + strlen(names) + 1, 0);
    memcpy(file.data() + 8, block.data(), block.size() * 4);
    memcpy(file.data() + namesAt, names, strlen(names));
    for (size_t i = namesAt; i < file.size(); ++i)
        if (file[i] == '|')
            file[i] = 0;
    // The pointers stay valid after the return, because moving a vector hands over its heap block.
    g_pWADBaseAddress = file.data();
    g_pWADEndAddress = file.data() + file.size();
    return file;
}

TEST_F(VariableNames, LocalNamesBlock)
{
    {
        std::vector<uint8_t> file = LocalNamesFile({0}, "", 64);
        // With no functions the block is just its count, so reading ends 4 bytes on, at offset 12.
        EXPECT_EQ(Code_Variable_Read_Local_Names(file.data() + 8), file.data() + 12);
        EXPECT_EQ(g_numFunctionsForLocalVars, 0);
    }
    // One function "scr" with locals "i" and (no name) and "j".
    std::vector<uint8_t> file = LocalNamesFile({1, 3, 64, 0, 68, 0, 0, 0, 70}, "scr|i|j", 64);
    g_pWADBaseAddress = file.data();
    g_pWADEndAddress = file.data() + file.size();
    // Nine 32-bit numbers were read, so the result is 36 bytes past the start of the block.
    EXPECT_EQ(Code_Variable_Read_Local_Names(file.data() + 8), file.data() + 8 + 36);
    ASSERT_EQ(g_numFunctionsForLocalVars, 1);
    g_subFunctionsOption = true;
    EXPECT_STREQ(Variable_GetName_Scope("scr", -7, 100000), "i");
    // A local without a name gives null, while an index past the three locals gives the unknown
    // text.
    EXPECT_EQ(Variable_GetName_Scope("scr", -12, 100001), nullptr);
    EXPECT_STREQ(Variable_GetName_Scope("scr", -7, 100002), "j");
    EXPECT_STREQ(Variable_GetName_Scope("scr", -7, 100003), "<unknown variable>");
    EXPECT_STREQ(Variable_GetName_Scope("other", -7, 100000), "<unknown variable>");
}

TEST_F(VariableNames, CorruptLocalNamesBlockIsRefused)
{
    struct Case {
        const char* label;
        std::vector<int32_t> block;
    } cases[] = {
        {"count past the end", {1000000}},
        {"negative local count", {1, -1, 64}},
        {"local count past the end", {1, 100000, 64}},
        {"name outside the file", {1, 0, 1 << 20}},
        {"local name outside the file", {1, 1, 64, 0, 99999}},
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        std::vector<uint8_t> file = LocalNamesFile(c.block, "scr", 64);
        EXPECT_EQ(Code_Variable_Read_Local_Names(file.data() + 8), nullptr) << c.label;
        // A refused block must leave no functions behind, even when the fault lies in a later
        // entry than the first.
        EXPECT_EQ(g_numFunctionsForLocalVars, 0) << c.label;
    }
    std::string out = testing::internal::GetCapturedStdout();
    // The output of the five cases is collected together, and the message looked for belongs to
    // the last one, whose second local number points outside the image.
    EXPECT_NE(out.find("ERROR: local variable names: local name outside the data file"), std::string::npos) << out;
}

} // namespace
