/*
 * Exercises the table of built-in functions and the bridges that call built-ins, scripts and
 * extension functions by number. Names are looked up to an index whose range tells the kind: table
 * positions from 0, scripts from 100000, extension functions from 500000. The bridges then turn
 * that index into a call and hand back a result value. The table, the script arrays and the
 * running-function pointer are globals, so the fixture clears what a test registered before the
 * next one starts.
 */
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/Script.h"
#include "services/Extension.h"
#include "support/Values.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

void F_A(RValue& r, CInstance*, CInstance*, int, RValue*) { RV_SetReal(&r, 1); }
void F_B(RValue& r, CInstance*, CInstance*, int, RValue*) { RV_SetReal(&r, 2); }
// Leaves the result unwritten, so whatever the caller finds there was put in place by the bridge.
void F_Nothing(RValue&, CInstance*, CInstance*, int, RValue*) {}

// Records the name of the running built-in around a nested bridged call.
std::string s_seen;
void F_Inner(RValue&, CInstance*, CInstance*, int, RValue*) { s_seen += g_pFunction->name; }
// Notes the running function's name before and after a nested call; the second note is right only
// if the bridge puts g_pFunction back.
void F_Outer(RValue& r, CInstance* self, CInstance* other, int, RValue*)
{
    s_seen += g_pFunction->name;
    int inner = -1;
    Code_Function_Find("inner", &inner);
    KZRValue result;
    KZQSL_CallLegacyFunction(self, other, result, 0, inner, nullptr);
    s_seen += g_pFunction->name;
}

// Reads its string argument: the argument may be the very result value.
void F_Length(RValue& r, CInstance*, CInstance*, int, RValue* args)
{
    RV_SetReal(&r, (double)strlen(RV_Text(&args[0])));
}

class FunctionTable : public testing::Test {
protected:
    void TearDown() override
    {
        // Emptying the table makes the next test's first Function_Add land at index 0, which the
        // tests rely on.
        FINALIZE_Code_Function();
        Script_Main_number = 0;
        // The script arrays live on the stack of the test body and are gone by now, so a later
        // lookup must not follow these pointers.
        Script_Main_scripts = nullptr;
        Script_Main_names = nullptr;
        g_fKZC = true;
    }
};

TEST_F(FunctionTable, FirstOfTwoNamesWins)
{
    Function_Add("twice", F_A, 0, false);
    // A repeated name still gets its own record at index 1; the lookup stops at the first.
    Function_Add("twice", F_B, 1, true);
    int index = -2;
    EXPECT_TRUE(Code_Function_Find("twice", &index));
    EXPECT_EQ(index, 0);
    Function_Replace("twice", F_B);
    // This is the record that changes, since record 1 held F_B from the start.
    EXPECT_EQ(the_functions[0].function, F_B);
    EXPECT_EQ(the_functions[1].function, F_B);
    Function_Replace("missing", F_A);

    const char* name = nullptr;
    TRoutine fn = nullptr;
    int argc = 7, flag = 7;
    Code_Function_GET_the_function(1, &name, &fn, &argc, &flag);
    EXPECT_STREQ(name, "twice");
    EXPECT_EQ(argc, 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(the_functions[1].reserved, -1);
    name = "untouched";
    // Index 2 lies just past the two records, so the outputs stay as they were. It also shows that
    // replacing the missing name added no record.
    Code_Function_GET_the_function(2, &name, &fn, &argc, &flag);
    Code_Function_GET_the_function(-1, &name, &fn, &argc, &flag);
    EXPECT_STREQ(name, "untouched");

    EXPECT_FALSE(Code_Function_Find("nothing", &index));
    // A failed lookup writes -1 over the 0 found earlier.
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(Code_Function_Find("", &index));
    EXPECT_FALSE(Code_Function_Find(nullptr, &index));
}

TEST_F(FunctionTable, AScriptBeatsABuiltIn)
{
    Function_Add("move", F_A, 0, false);
    CScript script("move");
    // The script sits in slot 2 behind two empty slots, which the lookup has to step over; its
    // index is 100000 + 2.
    CScript* scripts[] = {nullptr, nullptr, &script};
    char* names[] = {nullptr, nullptr, (char*)"move"};
    Script_Main_number = 3;
    Script_Main_scripts = scripts;
    Script_Main_names = names;
    int index = -1;
    EXPECT_TRUE(Code_Function_Find("move", &index));
    EXPECT_EQ(index, 100002);
    // For a script the argument count is given as -1, unlike the -100 for an index that names
    // nothing.
    EXPECT_EQ(Function_GetArguments(index), -1);
}

TEST_F(FunctionTable, ScriptExecuteOutsideNativeCode)
{
    Function_Add("script_execute", F_A, -1, false);
    int index = -1;
    EXPECT_TRUE(Code_Function_Find("script_execute", &index));
    EXPECT_EQ(index, 0);
    // With this flag off the name yields the special index 499999 instead of its place in the
    // table.
    g_fKZC = false;
    EXPECT_TRUE(Code_Function_Find("script_execute", &index));
    EXPECT_EQ(index, 499999);
}

TEST_F(FunctionTable, GrowsBy500AndKeepsRecords)
{
    // One buffer serves all 501 names, so the table must copy the text; kept pointers would make
    // record 0 read "f500".
    char name[16];
    for (int i = 0; i < 501; ++i) {
        snprintf(name, sizeof name, "f%d", i);
        Function_Add(name, F_A, i % 3, false);
        // The 500th record just fills the table, and the one after it brings the next 500 places.
        if (i == 499) {
            EXPECT_EQ(g_CurrentMaxLength, 500);
        }
    }
    EXPECT_EQ(g_CurrentMaxLength, 1000);
    EXPECT_EQ(the_numb, 501);
    EXPECT_STREQ(the_functions[0].name, "f0");
    EXPECT_STREQ(the_functions[500].name, "f500");
    EXPECT_EQ(Function_GetArguments(499), 499 % 3);
    // With 501 records the last index is 500, so 501 is the first one out of range.
    EXPECT_EQ(Function_GetArguments(501), -100);
    EXPECT_EQ(Function_GetArguments(-1), -100);
    EXPECT_EQ(Function_GetArguments(500000), -100); // no such extension function
}

TEST_F(FunctionTable, LongNamesAreCut)
{
    std::string longName(100, 'n');
    Function_Add(longName.c_str(), F_A, 0, false);
    // 63 characters remain of the 100, followed by the terminator that strlen needs.
    EXPECT_EQ(strlen(the_functions[0].name), 63u);
}

TEST_F(FunctionTable, BridgeResetsTheResultAndRestoresTheCaller)
{
    Function_Add("nothing", F_Nothing, 0, false);
    Function_Add("outer", F_Outer, 0, false);
    Function_Add("inner", F_Inner, 0, false);
    KZRValue result = Str("previous");
    KZQSL_CallLegacyFunction(nullptr, nullptr, result, 0, 0, nullptr);
    // F_Nothing wrote no result, so the old string must have been replaced by the bridge itself.
    EXPECT_EQ(result.kind, (uint32_t)KIND_UNDEFINED);

    s_seen.clear();
    g_pFunction = nullptr;
    KZQSL_CallLegacyFunction(nullptr, nullptr, result, 0, 1, nullptr);
    EXPECT_EQ(s_seen, "outerinnerouter");
    // The outermost call restores the null that was there before it.
    EXPECT_EQ(g_pFunction, nullptr);
}

TEST_F(FunctionTable, ResultPassedAsItsOwnArgument)
{
    Function_Add("length", F_Length, 1, false);
    KZRValue value = Str("four");
    KZRValue* args[] = {&value};
    // The value is both result and argument. Resetting the result before the call would destroy
    // "four", so the argument has to be secured first.
    KZQSL_CallLegacyFunction(nullptr, nullptr, value, 1, 0, args);
    EXPECT_EQ(value.kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(value.val, 4.0);
}

TEST_F(FunctionTable, BadIndexesAreRefused)
{
    Function_Add("a", F_A, 0, false);
    KZErrorCapture errors;
    KZRValue result = Str("x");
    // With one record only index 0 is valid: 1 is just past it, -1 below it, 100000 belongs to
    // scripts and 499999 is the script_execute index.
    for (int index : {1, -1, 100000, 499999}) {
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, 0, index, nullptr);
        EXPECT_EQ(errors.Text(), "unknown built-in function index " + std::to_string(index));
        EXPECT_EQ(result.kind, (uint32_t)KIND_UNDEFINED);
    }
    KZQSL_CallExtensionFunction(nullptr, nullptr, result, 0, 500003, nullptr);
    EXPECT_STREQ(errors.Text(), "unknown extension function index 500003");
    // Four refusals from the loop and one from the extension bridge.
    EXPECT_EQ(errors.Count(), 5);
}

// Records what a built-in registered with three arguments was given.
struct Seen {
    // No real call passes -1, so a leftover -1 would mean that the function did not run.
    int argc = -1;
    uint32_t kinds[3] = {};
    double first = 0;
} s_call;
void F_Three(RValue& r, CInstance*, CInstance*, int argc, RValue* args)
{
    s_call.argc = argc;
    // Reads three arguments whatever argc says, which is valid only because the bridge pads up to
    // the registered count.
    for (int i = 0; i < 3; ++i)
        s_call.kinds[i] = args[i].kind;
    s_call.first = args[0].val;
    // Checks its own count, as a built-in with optional arguments does.
    RV_SetReal(&r, argc >= 2 ? 2 : argc);
}

TEST_F(FunctionTable, FewerArgumentsArePaddedWithUndefined)
{
    Function_Add("three", F_Three, 3, false);
    KZRValue a0 = Num(5), a1 = Num(6);
    KZRValue* args[] = {&a0, &a1};
    struct Case {
        int argc;
        uint32_t kinds[3];
    } cases[] = {
        {0, {KIND_UNDEFINED, KIND_UNDEFINED, KIND_UNDEFINED}},
        {1, {KIND_NUMBER, KIND_UNDEFINED, KIND_UNDEFINED}},
        {2, {KIND_NUMBER, KIND_NUMBER, KIND_UNDEFINED}},
    };
    KZErrorCapture errors;
    for (const Case& c : cases) {
        s_call = Seen{};
        KZRValue result = Str("x");
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, c.argc, 0, c.argc ? args : nullptr);
        // The function gets the count the caller passed, not the padded 3, so optional arguments
        // can still be told apart.
        EXPECT_EQ(s_call.argc, c.argc);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s_call.kinds[i], c.kinds[i]) << "argc " << c.argc << " argument " << i;
        EXPECT_EQ(result.val, c.argc >= 2 ? 2.0 : c.argc) << "argc " << c.argc;
        // Without arguments the first value is undefined and its number carries no meaning.
        if (c.argc) {
            EXPECT_EQ(s_call.first, 5.0);
        }
    }
    EXPECT_EQ(errors.Count(), 0);
}

// Scripts take an array of pointers to values and return the result reference, whereas built-ins
// take the values in one block.
KZRValue& qsl_Script_double(CInstance*, CInstance*, KZRValue& result, int argc, KZRValue** args)
{
    RV_SetReal(&result, argc == 1 ? REAL_RValue(args[0]) * 2 : -1);
    return result;
}

TEST_F(FunctionTable, ScriptBridge)
{
    // The cast only stores the pointer; C++ lets it be called again once it is converted back to
    // the function's own type.
    SCodeBinding binding{"qsl_Script_double", (PFUNC_KZCEvent)(void (*)())qsl_Script_double};
    CScript script("double");
    script.m_pBinding = &binding;
    script.m_codeIndex = 4;
    CScript* scripts[] = {&script};
    Script_Main_number = 1;
    Script_Main_scripts = scripts;

    KZRValue result = Str("x"), arg = Num(21);
    KZRValue* args[] = {&arg};
    KZQSL_CallScriptFunction(nullptr, nullptr, result, 1, 0, args);
    EXPECT_EQ(result.val, 42.0);
    // Script 1 does not exist, and the result becomes the number 0 instead of undefined as in the
    // built-in bridge.
    KZQSL_CallScriptFunction(nullptr, nullptr, result, 1, 1, args); // no such script
    EXPECT_EQ(result.kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(result.val, 0.0);
    // A code index of -1 stands for a script without code: the call gives 0 although the binding
    // is still there, where 42 would show that it ran.
    script.m_codeIndex = -1;
    KZQSL_CallScriptFunction(nullptr, nullptr, result, 1, 0, args);
    EXPECT_EQ(result.val, 0.0);
}

} // namespace
