// The interpreter's run: a block's returned value, the arguments of a run and their
// restoration, a caller's locals object, the mode a data file chooses, and the text an error
// leaves while errors are suppressed.
#include "BytecodeGame.h"

#include "core/CodeTables.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/Variables.h"

namespace {

// Loads hand-assembled blocks and runs them through Run, VM::Exec or Script_Perform, then judges
// each run by what it leaves outside: the result, globals, a locals object or the error text. The
// index given to CCode is the block's position in the game's code list.
class InterpreterLoop : public BytecodeGame {};

TEST_F(InterpreterLoop, ABlockReturnsItsValueAndRunsWithItsOwnArguments)
{
    std::vector<CAsm> code(3);
    // Pushes the integer 5, converts it to a variable and returns it.
    code[0].W(0x040F0005u).W(0x07520000u).W(0x1C050000u);
    // Stores argument2, argument1 and argument0 in globals 0 to 2.
    for (int i = 0; i < 3; ++i)
        code[1].PushBuiltin("argument" + std::to_string(2 - i)).PopV(-5, bc::Ref(bc::USER + i));
    // Stores 7 in local 1 of the locals it is given.
    code[2].PushNumber(7).PopV(-7, bc::Ref(bc::USER + 1));
    Load(R"({"header": {"projectName": "vm"}, "scripts": [{"name": "scr_args", "code": 1}], )" + CodeSections(code) + "}");
    EXPECT_FALSE(g_fKZC) << "a data file with bytecode runs in bytecode mode";
    EXPECT_TRUE(g_fCompiledToVM);

    KZRValue five = Run(0);
    EXPECT_EQ(RV_Kind(&five), (uint32_t)KIND_NUMBER);
    EXPECT_EQ(five.val, 5.0);

    // A non-null array and a count of 1, unlike the run's own 3, make a missing restore visible.
    KZRValue outer[1];
    Argument = outer;
    g_ArgumentCount = 1;
    KZRValue args[3];
    args[0] = KZRValue(10.0);
    args[1] = "eleven";
    args[2] = KZRValue(12.0);
    CCode block(1, false);
    ASSERT_TRUE(VM::Exec(&block, nullptr, nullptr, nullptr, nullptr, 3, args, 0, nullptr));
    EXPECT_EQ(Argument, outer);
    EXPECT_EQ(g_ArgumentCount, 1);
    EXPECT_EQ(g_pCurrentExec, nullptr);
    KZRValue read;
    // The stores run in reverse: at i = 2 the block pushes argument0 into global 2, so 10 is
    // expected there and 12 in global 0.
    ASSERT_TRUE(Variable_Global_GetVar(bc::USER + 2, ARRAY_INDEX_NONE, &read));
    EXPECT_EQ(read.val, 10.0);
    ASSERT_TRUE(Variable_Global_GetVar(bc::USER + 1, ARRAY_INDEX_NONE, &read));
    EXPECT_STREQ(RV_Text(&read), "eleven");
    // This must come before the next read, which replaces the string held in read and drops its
    // reference.
    EXPECT_EQ(args[1].pRefString->m_refCount, 3) << "the caller's, the global's and this read's";
    ASSERT_TRUE(Variable_Global_GetVar(bc::USER + 0, ARRAY_INDEX_NONE, &read));
    EXPECT_EQ(read.val, 12.0);

    // A script performed from the engine gets its arguments too.
    KZRValue more[3];
    more[0] = KZRValue(30.0);
    DynamicArrayOfRValue list{3, more};
    ASSERT_TRUE(Script_Perform(0, nullptr, nullptr, 3, nullptr, &list));
    // Global 2 still held 10 from the first run, so 30 can only come from this one.
    ASSERT_TRUE(Variable_Global_GetVar(bc::USER + 2, ARRAY_INDEX_NONE, &read));
    EXPECT_EQ(read.val, 30.0);
    EXPECT_EQ(Argument, outer);
    // outer is local to this test, so the engine's pointer must be cleared before the array goes
    // out of scope.
    Argument = nullptr;
    g_ArgumentCount = 0;

    // The test owns this object: it reads slot 1 after the run and then frees it itself.
    KZObjectBase* locals = KZAllocLocalStackNew(4);
    CCode keeps(2, false);
    ASSERT_TRUE(VM::Exec(&keeps, nullptr, nullptr, nullptr, locals, 0, nullptr, 0, nullptr));
    EXPECT_EQ(locals->m_slots[1].val, 7.0) << "the run wrote the given locals and left them alive";
    KZObjectBase::Free(locals);
}

TEST_F(InterpreterLoop, AnEmptyBlockLeavesTheResultAlone)
{
    Load(R"({"header": {"projectName": "vm"}, "code": [{"name": "empty", "bytecode": []}]})");
    CCode empty(0, false);
    KZRValue result;
    // A preset string shows both an overwritten and a cleared result.
    result = "kept";
    EXPECT_TRUE(VM::Exec(&empty, nullptr, nullptr, &result, nullptr, 0, nullptr, 0, nullptr));
    EXPECT_STREQ(RV_Text(&result), "kept");
}

TEST_F(InterpreterLoop, AnErrorWhileErrorsAreSuppressedKeepsItsText)
{
    std::vector<CAsm> code(1);
    // Reads a local that the block never stored, which raises the error.
    code[0].PushLocal(bc::USER + 3).Ret();
    Load(RoomGame(code));
    KZErrorCapture errors;
    Run(0);
    // Without an error both texts could be empty and the comparison below would pass for nothing.
    ASSERT_NE(errors.Text()[0], '\0');
    ASSERT_NE(Code_Error_String, nullptr);
    EXPECT_STREQ(Code_Error_String->m_thing, errors.Text()) << "the text its users report";
}

} // namespace
