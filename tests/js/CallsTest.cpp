// Calls and construction of function objects, arguments objects, and the typeof, instanceof
// and new operators, with script functions of a builder-made object-mode game.
#include "ObjectModeGame.h"

#include "core/Errors.h"
#include "core/Functions.h"
#include "core/GarbageCollect.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "support/ChildProcess.h"
#include "vm/VM.h"

#include <algorithm>

namespace {

using bc::Ref;
using bc::USER;

void Native(RValue& result, CInstance*, CInstance*, int argc, RValue*) { RV_SetReal(&result, argc); }

// A native that calls s_callee back, as a sort calls its comparator; it counts how deep it got.
KZObjectBase* s_callee = nullptr;
int s_depth = 0, s_deepest = 0;
void CallsBack(RValue&, CInstance* self, CInstance*, int, RValue*)
{
    s_deepest = std::max(s_deepest, ++s_depth);
    KZRValue ignored;
    Call_KZObjectBase(reinterpret_cast<KZObjectBase*>(self), &ignored, s_callee, 0, nullptr);
    --s_depth;
}

class Calls : public ObjectMode {
protected:
    // A script function object of script k (made outside any frame).
    KZObjectBase* ScriptFunction(int k)
    {
        KZRValue fn, id(USER + k);
        F_JSScriptRef(fn, nullptr, nullptr, 1, &id);
        EXPECT_EQ(RV_Kind(&fn), KIND_OBJECT);
        return fn.pObj;
    }
};

TEST_F(Calls, ArgumentsObjectsReachTheirElementStoreByIndexName)
{
    LoadObjectMode();
    KZObjectBase* fn = JS_SetupFunction(Native, 3, false);
    KZRValue args[1] = {Str("first")};
    KZRValue out;
    CreateArgumentsObject(out, fn, 1, args, false);
    ASSERT_EQ(RV_Kind(&out), KIND_OBJECT);
    KZObjectBase* a = out.pObj;
    const RValue* store = JS_PeekSlot(a, 1);
    ASSERT_TRUE(store && RV_Kind(store) == KIND_OBJECT);
    EXPECT_EQ(store->pObj->m_numSlots, 3);
    EXPECT_EQ(Read(a, "length"), "1:6");
    EXPECT_EQ(Read(a, "callee"), "object:6");
    // The puts of an arguments object's own properties.
    KZRValue v = Flagged(Num(20), 7);
    JS_Argument_Put(a, &v, "01");
    KZRValue other = Flagged(Num(30), 7);
    JS_Argument_Put(a, &other, "1a");
    JS_Argument_Put(a, &other, "7");
    JS_Argument_Put(a, &other, "99999999999");
    const struct {
        const char* name;
        std::string value;
        bool ownEntry;
    } reads[] = {
        {"", "'first':7", false},  {"0", "'first':7", false}, {"1", "20:7", false}, {"01", "20:7", false},
        {"2", "undefined:0", false}, {"1a", "30:7", true},     {"7", "30:7", true}, {"99999999999", "30:7", true},
    };
    for (const auto& r : reads) {
        EXPECT_EQ(Read(a, r.name), r.value) << '"' << r.name << '"';
        EXPECT_EQ(JS_OwnEntry(a, r.name) != nullptr, r.ownEntry) << '"' << r.name << '"';
    }
    EXPECT_EQ(Show(*JS_SlotCell(store->pObj, 1)), "20:7");
}

TEST_F(Calls, TypeofNamesEveryKind)
{
    LoadObjectMode();
    KZObjectBase* cppOnly = JS_SetupFunction(Native, 0, false);
    KZObjectBase* plain = NewObject();
    KZRValue array;
    array.kind = KIND_ARRAY;
    array.pRefArray = nullptr;
    const struct {
        KZRValue v;
        const char* text;
    } cases[] = {
        {array, "[[unknown]]"},          {OfKind(KIND_NULL), "object"},     {Obj(cppOnly), "function"},
        {Obj(plain), "object"},          {OfKind(KIND_UNSET), "undefined"}, {KZRValue(), "undefined"},
        {Int64(3), "number"},            {Bool(0), "boolean"},              {Str("s"), "string"},
        {OfKind(KIND_ACCESSOR), "[[unknown]]"},
    };
    for (const auto& c : cases) {
        KZRValue arg = c.v, result;
        F_JSTypeof(result, nullptr, nullptr, 1, &arg);
        EXPECT_STREQ(RV_Text(&result), c.text) << Show(c.v);
    }
}

TEST_F(Calls, InstanceofFollowsThePrototypeChain)
{
    LoadObjectMode();
    KZObjectBase* fn = JS_SetupFunction(Native, 0, true);
    KZObjectBase* proto = NewObject();
    JS_SetPrototypeSlot(fn, proto);
    KZObjectBase* child = NewObject();
    child->Add("[[Prototype]]", proto, 0);
    KZObjectBase* numberSlot = JS_SetupFunction(Native, 0, true);
    *JS_SlotCell(numberSlot, 0) = Num(5);
    const struct {
        const char* what;
        KZObjectBase* fn;
        KZRValue lhs;
        std::string result;
        const char* error;
    } cases[] = {
        {"an instance", fn, Obj(child), "true:0", ""},
        {"another object", fn, Obj(NewObject()), "false:0", ""},
        {"a number on the left", fn, Num(1), "false:0", ""},
        {"slot 0 holding a number", numberSlot, Obj(child), "false:0",
         "Unable to find a handler for exception TypeError: Left-hand side of instanceof is not an object"},
        {"no left-hand side", fn, OfKind(KIND_UNSET), "undefined:0",
         "Unable to find a handler for exception ReferenceError: lhs of instanceof does not exist"},
    };
    for (const auto& c : cases) {
        KZErrorCapture errors;
        KZRValue args[2] = {Obj(c.fn), c.lhs};
        KZRValue result;
        F_JSInstanceOf(result, nullptr, nullptr, 2, args);
        EXPECT_EQ(Show(result), c.result) << c.what;
        EXPECT_STREQ(errors.Text(), c.error) << c.what;
    }
}

// The script stores 7 into iv1 of the object it runs on and returns another object.
TEST_F(Calls, NewOnAScriptFunctionGivesTheNewObject)
{
    std::vector<CAsm> functions(1);
    functions[0].PushNumber(7).PopV(-1, Ref(USER + 1)).PushV(-5, Ref(USER)).Ret();
    LoadObjectMode({CAsm().Exit()}, functions, {2});
    KZObjectBase* returned = NewObject();
    KZRValue global = Obj(returned);
    Variable_Global_SetVar(USER, ARRAY_INDEX_NONE, &global);
    KZObjectBase* fn = ScriptFunction(0);
    EXPECT_EQ(Read(fn, "length"), "2:0");
    const RValue* protoSlot = JS_PeekSlot(fn, 0);
    ASSERT_TRUE(protoSlot && RV_Kind(protoSlot) == KIND_OBJECT);
    EXPECT_EQ(protoSlot->flags, 6);
    EXPECT_EQ(Read(protoSlot->pObj, "constructor"), "object:6");
    *JS_SlotCell(fn, 0) = Num(5);
    KZErrorCapture errors;
    KZRValue args[1] = {Obj(fn)}, result;
    F_JSNew(result, nullptr, nullptr, 1, args);
    ASSERT_EQ(RV_Kind(&result), KIND_OBJECT);
    EXPECT_NE(result.pObj, returned);
    EXPECT_EQ(Show(*JS_OwnEntry(result.pObj, "[[Prototype]]")), "null:0");
    EXPECT_EQ(Show(*JS_PeekSlot(result.pObj, 1)), "7:0");
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

// A script function that calls itself through a native never ends: the run past the nesting
// bound is refused with an error, before the machine's stack runs out, and the bound is free
// again afterwards.
TEST_F(Calls, EndlessCallsThroughNativesStopAtTheNestingBound)
{
    std::vector<CAsm> functions(1);
    functions[0].Call("sqrt", 0).PopNull().PushNumber(0).Ret();
    LoadObjectMode({CAsm().Exit()}, functions);
    Function_Replace("sqrt", CallsBack);
    s_callee = ScriptFunction(0);
    for (int pass = 0; pass < 2; ++pass) {
        KZErrorCapture errors;
        s_depth = s_deepest = 0;
        KZRValue result;
        Call_KZObjectBase(g_pGlobal, &result, s_callee, 0, nullptr);
        EXPECT_EQ(s_deepest, VM_MAX_NESTED_RUNS) << "pass " << pass;
        EXPECT_EQ(s_depth, 0);
        EXPECT_NE(std::string(errors.Text()).find("VM stack overflow"), std::string::npos) << errors.Text();
    }
}

TEST_F(Calls, NewRefusesWhatIsNotAConstructor)
{
    LoadObjectMode();
    const struct {
        int argc;
        KZRValue c;
        const char* error;
    } cases[] = {
        {1, Num(5), "TypeError: Trying to construct something which isn't an object"},
        {0, KZRValue(), "TypeError: Trying to construct something which isn't an object"},
        {1, OfKind(KIND_UNSET), "ReferenceError: Trying to find a constructor which does not exist"},
        {1, Obj(NewObject()), "TypeError: Trying to construct something that isn't a function"},
    };
    for (const auto& c : cases) {
        KZErrorCapture errors;
        KZRValue arg = c.c, result;
        F_JSNew(result, nullptr, nullptr, c.argc, &arg);
        EXPECT_EQ(errors.Text(), std::string("Unable to find a handler for exception ") + c.error);
        EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED) << c.error;
    }
    // Not suppressed, the throw ends the program.
    ChildResult r = RunInChild([] {
        KZRValue five(5), result;
        F_JSNew(result, nullptr, nullptr, 1, &five);
    });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Unable to find a handler for exception TypeError: Trying to construct something which isn't an object"),
              std::string::npos)
        << r.out;
}

// A function made while a frame runs keeps that frame's locals as its scope: the frame leaves
// them to the collector instead of freeing them.
TEST_F(Calls, AFunctionCapturesTheRunningFramesLocals)
{
    std::vector<CAsm> functions(1);
    functions[0].PushNumber(1).Ret();
    std::vector<CAsm> blocks(1);
    // "floor" stands in for the compiled-code helper that makes script functions.
    blocks[0].W(bc::Word(0, 2, 0, 0, true)).W(USER).W(0x07520000u).Call("floor", 1).PopV(-5, Ref(USER)).Exit();
    LoadObjectMode(blocks, functions);
    Function_Replace("floor", F_JSScriptRef);
    Run(0);
    KZRValue global;
    ASSERT_TRUE(Variable_Global_GetVar(USER, ARRAY_INDEX_NONE, &global));
    const RValue* made = &global;
    ASSERT_EQ(RV_Kind(made), KIND_OBJECT);
    const RValue* scope = JS_OwnEntry(made->pObj, "[[Scope]]");
    ASSERT_TRUE(scope && RV_Kind(scope) == KIND_OBJECT && scope->pObj);
    EXPECT_GE(scope->pObj->m_slotIndex, 0) << "the locals were freed";
    EXPECT_EQ(scope->pObj->m_pNextFree, nullptr);
    // Called, the script runs with locals of its own linked to the captured ones.
    KZRValue result;
    EXPECT_EQ(Call_KZObjectBase(g_pGlobal, &result, made->pObj, 0, nullptr), 0);
    EXPECT_EQ(Show(result), "1:0");
    // The collector keeps the captured locals and the scopes they enclose.
    KZObjectBase* enclosing = KZObjectBase::Alloc(1, KIND_UNSET, false);
    scope->pObj->m_pScopeNext = enclosing;
    MarkAndSweep(nullptr);
    EXPECT_GE(scope->pObj->m_slotIndex, 0);
    EXPECT_GE(enclosing->m_slotIndex, 0);
}

} // namespace
