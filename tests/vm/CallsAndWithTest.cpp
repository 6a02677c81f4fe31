// Calls, with-environments and returns in running games: script_execute by call index, deep
// script nesting with the stack's growth, the visiting order of with-bodies, leaving a body
// early, and instances that are not active.
#include "BytecodeGame.h"

#include "containers/DsList.h"
#include "containers/DsTables.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/Variables.h"

namespace {

using bc::Ref;
using bc::USER;

// Assembles small bytecode games by hand, runs chosen code blocks and reads the outcome back
// through global variables. Blocks report either by storing into global slots or by appending to a
// list whose id they fetch from global 0, so the tests make that list after Load and before Run.
// Script errors are captured and expected to be empty, which keeps a failed run from passing for a
// quiet one.
class CallsAndWith : public BytecodeGame {
protected:
    // A new ds_list whose id global 0 holds.
    CDS_List* LogList()
    {
        auto* list = new CDS_List();
        KZRValue id(DS_AddList(list));
        Variable_Global_SetVar(USER, ARRAY_INDEX_NONE, &id);
        return list;
    }
    // Values at or above USER are printed relative to it, so instance id USER + 6 reads as 6 while
    // small numbers stay as they are. An empty list gives an empty string.
    static std::string Text(CDS_List* list)
    {
        std::string s;
        for (int i = 0; i < list->Size(); ++i)
            s += std::to_string((int)REAL_RValue(list->GetValue(i)) - (list->GetValue(i)->val >= USER ? USER : 0)) + " ";
        return s;
    }
    // A value of any other kind gives -1, which no test expects, so a slot that was never stored
    // cannot pass for a result.
    double Global(int slot)
    {
        KZRValue v;
        Variable_Global_GetVar(USER + slot, ARRAY_INDEX_NONE, &v);
        return RV_Kind(&v) == KIND_NUMBER ? v.val : -1;
    }
};

TEST_F(CallsAndWith, ScriptExecuteByIndexPassesTheRemainingArguments)
{
    std::vector<CAsm> blocks(2);
    // Arguments are pushed last first: 7 is on top and picks the script, 21 becomes its argument0
    // and 22 its argument1.
    blocks[0].PushNumber(22).PushNumber(21).PushNumber(7).Call(CALL_INDEX_SCRIPT_EXECUTE, 3).PopV(-5, Ref(USER + 2));
    blocks[1].PushBuiltin("argument0").PopV(-5, Ref(USER)).PushBuiltin("argument1").PopV(-5, Ref(USER + 1));
    blocks[1].PushNumber(3).Ret();
    std::string scripts = R"(, "scripts": [)";
    // Only script 7 points at block 1; the others point back at block 0, so picking a wrong index
    // cannot produce the expected globals.
    for (int i = 0; i < 8; ++i)
        scripts += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) + R"(", "code": )" + (i == 7 ? "1" : "0") + "}";
    Load(RoomGame(blocks, scripts + "]"));
    KZErrorCapture errors;
    Run(0);
    EXPECT_STREQ(errors.Text(), "");
    EXPECT_EQ(Global(0), 21);
    EXPECT_EQ(Global(1), 22);
    EXPECT_EQ(Global(2), 3) << "the script's return value";
}

TEST_F(CallsAndWith, TwoThousandNestedCallsKeepEveryValueAsTheStackGrows)
{
    constexpr int DEPTH = 2000;
    std::vector<CAsm> blocks(DEPTH);
    std::string scripts = R"(, "scripts": [)";
    for (int i = 0; i < DEPTH; ++i) {
        // Keeps i on the stack across the call of the next script, then logs it.
        blocks[i].PushNumber(i);
        // The innermost script has nothing left to call. The others drop the call's result, which
        // puts their own i back on top as the value to log.
        if (i + 1 < DEPTH)
            blocks[i].Call(CALL_INDEX_SCRIPT + i + 1, 0).PopNull();
        blocks[i].PushGlobal(USER).Call("ds_list_add", 2).PopNull().Exit();
        scripts += std::string(i ? ", " : "") + R"({"name": "s)" + std::to_string(i) + R"(", "code": )" + std::to_string(i) + "}";
    }
    Load(RoomGame(blocks, scripts + "]"));
    CDS_List* list = LogList();
    KZErrorCapture errors;
    Run(0);
    EXPECT_STREQ(errors.Text(), "");
    ASSERT_EQ(list->Size(), DEPTH);
    // Logging happens while the calls unwind, so the deepest script comes first: entry 0 is 1999
    // and entry 1999 is 0.
    for (int i = 0; i < DEPTH; ++i)
        ASSERT_EQ(list->GetValue(i)->val, DEPTH - 1 - i) << i;
}

TEST_F(CallsAndWith, WithBodiesVisitInstancesInTheirOrderAndSkipInactiveOnes)
{
    // Objects 0 to 3 with 2, 4, 3 and 2 instances (ids 1-2, 3-6, 7-9, 10-11).
    std::string instances;
    const int counts[] = {2, 4, 3, 2};
    for (int obj = 0; obj < 4; ++obj)
        for (int k = 0; k < counts[obj]; ++k)
            instances += std::string(instances.empty() ? "" : ", ") + R"({"x": 0, "y": 0, "object": )" + std::to_string(obj) + "}";
    std::vector<CAsm> blocks(5);
    for (int obj : {0, 1, 3}) {
        CAsm& a = blocks[obj == 3 ? 2 : obj];
        // Offsets count words from the instruction itself. The body takes 2 + 2 + 2 + 1 = 7 words,
        // so 8 leads from the start to the closing PopEnv and -7 leads from there back to the
        // first body word. Changing the body means changing both.
        a.PushI(obj).PushEnv(8);
        a.PushV(-1, "id").PushGlobal(USER).Call("ds_list_add", 2).PopNull();
        a.PopEnv(-7);
    }
    // Leaves a three-instance body at once, then records self.
    blocks[3].PushI(2).PushEnv(3).PopEnvLeave().W(bc::Jump(22, 2)).PopEnv(-2);
    blocks[3].PushV(-1, "id").PopV(-5, Ref(USER + 1));
    Load(R"({"header": {"projectName": "vm"},
        "objects": [{"name": "obj_a"}, {"name": "obj_b"}, {"name": "obj_c"}, {"name": "obj_d"}],
        "rooms": [{"name": "rm", "instances": [)" + instances + "]}], " + CodeSections(blocks) + "}");
    CInstance* first = Instance_Find(USER + 1);
    ASSERT_NE(first, nullptr);
    KZErrorCapture errors;
    const char* expected[] = {"1 2 ", "6 5 4 3 ", "10 "};
    for (int n = 0; n < 3; ++n) {
        // A new list for each run replaces the id in global 0, so the text compared holds the
        // visits of that run alone.
        CDS_List* list = LogList();
        if (n == 2)
            Instance_Find(USER + 11)->i_deactivated = true;
        Run(n, first, nullptr);
        EXPECT_EQ(Text(list), expected[n]) << n;
    }
    // Taken directly before the run, so the lists made above are already counted and only what
    // this run leaves behind could change it.
    int64_t before = MemoryManager::m_InUse;
    Run(3, first, nullptr);
    EXPECT_EQ(MemoryManager::m_InUse, before) << "the list of the left body is freed";
    // If self had stayed inside the body, this would be one of object 2's ids, USER + 7 to USER +
    // 9.
    EXPECT_EQ(Global(1), USER + 1) << "self is restored";
    EXPECT_STREQ(errors.Text(), "");
}

} // namespace
