// Exceptions across interpreter frames with bytecode scripts of a builder-made object-mode
// game (try records, catch and finally blocks, throws from natives and from script functions
// called by natives), the error kinds and Error.prototype.toString.
#include "ObjectModeGame.h"

#include "core/Errors.h"
#include "core/Functions.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "js/ErrorObjects.h"

namespace {

using bc::Ref;
using bc::USER;

// The stand-in names the blocks call; each is pointed at a helper after the load.
const char* const kTryHook = "floor";
const char* const kTryUnhook = "ceil";
const char* const kThrow = "round";
const char* const kFinishCatch = "abs";
const char* const kFinishFinally = "sign";
const char* const kCallsComparator = "sqrt";
const char* const kThrowsTypeError = "exp";
const char* const kNativeTry = "ln";
const char* const kRecordsSelf = "log2";

KZObjectBase* s_comparator = nullptr;
int s_code = -1;

// A native that calls a comparator as a sort would, and stops when it throws.
void CallsComparator(RValue&, CInstance* self, CInstance*, int, RValue*)
{
    KZRValue args[2] = {Num(1), Num(2)}, result;
    s_code = Call_KZObjectBase(reinterpret_cast<KZObjectBase*>(self), &result, s_comparator, 2, args);
}

void ThrowingComparator(RValue&, CInstance*, CInstance*, int, RValue*)
{
    KZRValue thrown = Str("boom"), ignored;
    F_JSThrow(ignored, nullptr, nullptr, 1, &thrown);
}

void ThrowsTypeError(RValue&, CInstance*, CInstance*, int, RValue*) { JSThrowTypeError("NoMessage"); }

// Natively compiled code inside a frame sets a try record of its own (catch at s_nativeCatch).
int s_nativeCatch = -1;
void NativeTry(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    KZRValue positions[2] = {Num(s_nativeCatch), Num(-1)};
    F_JSTryHook(result, nullptr, nullptr, 2, positions);
}

// The self each call ran with, in order.
std::vector<KZObjectBase*> s_selves;
void RecordsSelf(RValue&, CInstance* self, CInstance*, int, RValue*) { s_selves.push_back(reinterpret_cast<KZObjectBase*>(self)); }

// pushi.e v as a patched word.
uint32_t PushWord(int v) { return bc::Word(4, 15, 0, v, false); }

// A block with try records whose handler positions are filled in once the handlers exist.
class CTryAsm : public CAsm {
public:
    // "@@try_hook@@"(catch, finally); the word index to patch.
    int Hook()
    {
        int at = Here();
        PushNumber(-1).PushNumber(-1).Call(kTryHook, 2).PopNull();
        return at;
    }
    // Handler word indices (-1: none) of the hook at.
    void Handlers(int at, int catchWord, int finallyWord)
    {
        m_words[at] = PushWord(finallyWord < 0 ? -1 : finallyWord * 4);
        m_words[at + 2] = PushWord(catchWord < 0 ? -1 : catchWord * 4);
    }
    CTryAsm& Num(int v)
    {
        PushNumber(v);
        return *this;
    }
    CTryAsm& Drop()
    {
        PopNull();
        return *this;
    }
    CTryAsm& Helper(const char* name, int argc = 0)
    {
        Call(name, argc).PopNull();
        return *this;
    }
    CTryAsm& ThrowNumber(int v)
    {
        PushNumber(v);
        return Helper(kThrow, 1);
    }
    CTryAsm& SetGlobal(int k)
    {
        PopV(-5, Ref(USER + k));
        return *this;
    }
};

class Exceptions : public ObjectMode {
protected:
    void LoadWith(const std::vector<CAsm>& blocks, const std::vector<CAsm>& functions = {})
    {
        LoadObjectMode(blocks, functions);
        Function_Replace(kTryHook, F_JSTryHook);
        Function_Replace(kTryUnhook, F_JSTryUnHook);
        Function_Replace(kThrow, F_JSThrow);
        Function_Replace(kFinishCatch, F_JSFinishCatch);
        Function_Replace(kFinishFinally, F_JSFinishFinally);
        Function_Replace(kCallsComparator, CallsComparator);
        Function_Replace(kThrowsTypeError, ThrowsTypeError);
        Function_Replace(kNativeTry, NativeTry);
        Function_Replace(kRecordsSelf, RecordsSelf);
    }
    static std::string Global(int k)
    {
        KZRValue v;
        if (!Variable_Global_GetVar(USER + k, ARRAY_INDEX_NONE, &v))
            return "none";
        v.flags = 0;
        return Show(v);
    }
    static void ExpectSettled()
    {
        EXPECT_FALSE(g_fDoExceptionUnwind);
        EXPECT_FALSE(g_fThrownExceptionUnwinding);
        EXPECT_EQ(g_caughtExec, nullptr);
    }
    // Runs block n with globals 0 to K - 1 undefined, then expects their values, no error and
    // no exception left.
    template <size_t K>
    void ExpectCleanRun(int n, const char* what, const std::string (&globals)[K])
    {
        KZRValue undefined;
        for (int k = 0; k < (int)K; ++k)
            Variable_Global_SetVar(USER + k, ARRAY_INDEX_NONE, &undefined);
        KZErrorCapture errors;
        Run(n);
        for (int k = 0; k < (int)K; ++k)
            EXPECT_EQ(Global(k), globals[k]) << what << ", global " << k;
        EXPECT_EQ(errors.Count(), 0) << what << ": " << errors.Text();
        ExpectSettled();
    }
};

// A comparator throws inside a native the script calls within a try: the call reports 2, the
// native stops, and the script resumes at its catch with the thrown value and its statement's
// stack (the 42 pushed before the try) intact.
TEST_F(Exceptions, AThrowInAComparatorResumesTheCallingScriptAtItsCatch)
{
    CTryAsm a;
    a.Num(42);
    int hook = a.Hook();
    a.Helper(kCallsComparator).Num(1).SetGlobal(1).Helper(kTryUnhook).Exit();
    int handler = a.Here();
    a.SetGlobal(0).Helper(kFinishCatch).Helper(kTryUnhook).SetGlobal(2).Exit();
    a.Handlers(hook, handler, -1);
    // The script comparator throws 9 from a frame of its own.
    std::vector<CAsm> functions(1);
    functions[0].PushNumber(9).Call(kThrow, 1).PopNull().PushNumber(0).Ret();
    LoadWith({a}, functions);
    KZRValue id(USER);
    KZRValue scriptFn;
    F_JSScriptRef(scriptFn, nullptr, nullptr, 1, &id);
    ASSERT_EQ(RV_Kind(&scriptFn), KIND_OBJECT);
    const struct {
        const char* what;
        KZObjectBase* comparator;
        std::string caught;
    } cases[] = {
        {"a native comparator", JS_SetupFunction(ThrowingComparator, 2, false), "'boom':0"},
        {"a script comparator", scriptFn.pObj, "9:0"},
    };
    for (const auto& c : cases) {
        KZErrorCapture errors;
        KZRValue undefined;
        for (int k = 0; k < 3; ++k)
            Variable_Global_SetVar(USER + k, ARRAY_INDEX_NONE, &undefined);
        s_comparator = c.comparator;
        s_code = -1;
        Run(0);
        EXPECT_EQ(s_code, 2) << c.what;
        EXPECT_EQ(Global(0), c.caught) << c.what;
        EXPECT_EQ(Global(1), "undefined:0") << c.what;
        EXPECT_EQ(Global(2), "42:0") << c.what;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
        ExpectSettled();
    }
    // The caught string holds a reference of its own: the next throw releases only its own.
    KZErrorCapture errors;
    KZRValue other = Str("other"), ignored;
    Variable_Global_SetVar(USER + 3, ARRAY_INDEX_NONE, &other);
    s_comparator = cases[0].comparator;
    Run(0);
    F_JSThrow(ignored, nullptr, nullptr, 1, &other);
    EXPECT_EQ(Global(0), "'boom':0");
    // The uncaught report finished that exception: a finally block has nothing to carry on.
    EXPECT_FALSE(g_fThrownExceptionUnwinding);
    F_JSFinishFinally(ignored, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(errors.Count(), 1);
}

// Each block records in globals 0 to 3 what ran; the tables say what must have.
TEST_F(Exceptions, TryRecordsCatchInnermostFirstAndFinallyCarriesOn)
{
    std::vector<CAsm> blocks;
    {
        // A finally-only record inside a catching one: the finally runs, then the catch.
        CTryAsm a;
        int outer = a.Hook();
        int inner = a.Hook();
        a.ThrowNumber(5).Exit();
        int fin = a.Here();
        a.Drop().Num(1).SetGlobal(1).Helper(kTryUnhook).Helper(kFinishFinally).Num(1).SetGlobal(3).Exit();
        int cat = a.Here();
        a.SetGlobal(0).Helper(kFinishCatch).Helper(kTryUnhook).Exit();
        a.Handlers(outer, cat, -1);
        a.Handlers(inner, -1, fin);
        blocks.push_back(a);
    }
    {
        // Nested records of one level: the inner catches; after its unhook, the outer; a
        // finally after a finished catch carries nothing on.
        CTryAsm a;
        int outer = a.Hook();
        int inner = a.Hook();
        a.ThrowNumber(1).Exit();
        int innerCatch = a.Here();
        a.SetGlobal(0).Helper(kFinishCatch).Helper(kTryUnhook).ThrowNumber(2).Exit();
        int outerCatch = a.Here();
        a.SetGlobal(1).Helper(kFinishCatch).Helper(kTryUnhook).Helper(kFinishFinally).Num(3).SetGlobal(2).Exit();
        a.Handlers(outer, outerCatch, -1);
        a.Handlers(inner, innerCatch, -1);
        blocks.push_back(a);
    }
    {
        // A record that names no block catches nothing: the throw is uncaught.
        CTryAsm a;
        int hook = a.Hook();
        a.Helper(kThrowsTypeError).Num(4).SetGlobal(0).Exit();
        a.Handlers(hook, -1, -1);
        blocks.push_back(a);
    }
    {
        // A finally-only record with nothing around it: the finally runs, then the exception
        // is uncaught.
        CTryAsm a;
        int hook = a.Hook();
        a.Helper(kThrowsTypeError).Exit();
        int fin = a.Here();
        a.Drop().Num(1).SetGlobal(1).Helper(kTryUnhook).Helper(kFinishFinally).Num(2).SetGlobal(2).Exit();
        a.Handlers(hook, -1, fin);
        blocks.push_back(a);
    }
    {
        // Native code has no call level: its try record is not kept, and the throw is uncaught.
        CTryAsm a;
        a.Helper(kNativeTry).Helper(kThrowsTypeError).Num(4).SetGlobal(0).Exit();
        s_nativeCatch = a.Here() * 4;
        a.Drop().Num(1).SetGlobal(1).Exit();
        blocks.push_back(a);
    }
    LoadWith(blocks);
    const char* uncaught = "Unable to find a handler for exception TypeError: NoMessage";
    const struct {
        const char* what;
        std::string globals[4];
        const char* error;
    } cases[] = {
        {"finally then the outer catch", {"5:0", "1:0", "undefined:0", "undefined:0"}, ""},
        {"innermost first", {"1:0", "2:0", "3:0", "undefined:0"}, ""},
        {"a record without blocks", {"4:0", "undefined:0", "undefined:0", "undefined:0"}, uncaught},
        {"finally without a catch", {"undefined:0", "1:0", "2:0", "undefined:0"}, uncaught},
        {"a try record of native code", {"4:0", "undefined:0", "undefined:0", "undefined:0"}, uncaught},
    };
    for (int n = 0; n < (int)std::size(cases); ++n) {
        const auto& c = cases[n];
        KZRValue undefined;
        for (int k = 0; k < 4; ++k)
            Variable_Global_SetVar(USER + k, ARRAY_INDEX_NONE, &undefined);
        KZErrorCapture errors;
        Run(n);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Global(k), c.globals[k]) << c.what << ", global " << k;
        EXPECT_STREQ(errors.Text(), c.error) << c.what;
        EXPECT_LE(errors.Count(), 1) << c.what;
        EXPECT_FALSE(g_fDoExceptionUnwind) << c.what;
        EXPECT_FALSE(g_fThrownExceptionUnwinding) << c.what;
    }
}

// A try record names its blocks by position: an exception resumes only at a handler that the
// load check linked to the try hook's call, with the stack of that call (below its positions)
// and the value on top. A handler whose reads or joins disagree with that stack fails the
// check, so its block never runs; a position that is not a constant of the call counts as no
// block, and the throw is uncaught.
TEST_F(Exceptions, ATryRecordResumesOnlyAtACheckedHandler)
{
    const uint32_t POPZ_S = 0x1E060000u;
    std::vector<CAsm> blocks;
    {
        // The catch position is code the start reaches.
        CTryAsm a;
        int hook = a.Hook();
        a.Helper(kThrowsTypeError);
        int reached = a.Here();
        a.Num(4).SetGlobal(0).Exit();
        a.Handlers(hook, reached, -1);
        blocks.push_back(a);
    }
    {
        // The handler takes its value for a string holder.
        CTryAsm a;
        int hook = a.Hook();
        a.Helper(kThrowsTypeError).Exit();
        int handler = a.Here();
        a.W(POPZ_S);
        a.Num(1).SetGlobal(1).Exit();
        a.Handlers(hook, handler, -1);
        blocks.push_back(a);
    }
    {
        // The same handler dropping its value as a value catches.
        CTryAsm a;
        int hook = a.Hook();
        a.Helper(kThrowsTypeError).Exit();
        int handler = a.Here();
        a.Drop().Helper(kFinishCatch).Helper(kTryUnhook).Num(1).SetGlobal(1).Exit();
        a.Handlers(hook, handler, -1);
        blocks.push_back(a);
    }
    {
        // The same handler, its position stored and read back: not a constant of the call.
        CTryAsm a;
        int stored = a.Here();
        a.Num(0).SetGlobal(2).Num(-1);
        a.PushV(-5, Ref(USER + 2)).Call(kTryHook, 2).PopNull();
        a.Helper(kThrowsTypeError).Exit();
        int handler = a.Here();
        a.Drop().Helper(kFinishCatch).Helper(kTryUnhook).Num(1).SetGlobal(1).Exit();
        a.m_words[(size_t)stored] = PushWord(4 * handler);
        blocks.push_back(a);
    }
    // A catch that normal flow also reaches with a value where the exception's lies: the value
    // thrown (3), or the one the try's body leaves (8), goes to global 0.
    for (bool throws : {true, false}) {
        CTryAsm a;
        int hook = a.Hook();
        if (throws)
            a.ThrowNumber(3);
        a.Num(8);
        int handler = a.Here();
        a.SetGlobal(0).Helper(kFinishCatch).Helper(kTryUnhook).Num(1).SetGlobal(1).Exit();
        a.Handlers(hook, handler, -1);
        blocks.push_back(a);
    }
    LoadWith(blocks);
    const char* uncaught = "Unable to find a handler for exception TypeError: NoMessage";
    const struct {
        const char* what;
        std::string globals[2];
        const char* error;
    } cases[] = {
        {"a catch position the start reaches with another stack", {"undefined:0", "undefined:0"},
         "bytecode of c0 cannot run: paths that meet here leave stacks of different depths (byte 40)"},
        {"a handler reading its value as a string", {"undefined:0", "undefined:0"},
         "bytecode of c1 cannot run: the instruction reads a stack slot of another type than the paths leave there (byte 44)"},
        {"a handler dropping its value", {"undefined:0", "1:0"}, ""},
        {"a position that is not a constant of the call", {"undefined:0", "undefined:0"}, uncaught},
        {"a catch normal flow reaches, thrown to", {"3:0", "1:0"}, ""},
        {"a catch normal flow reaches, not thrown to", {"8:0", "1:0"}, ""},
    };
    for (int n = 0; n < (int)std::size(cases); ++n) {
        const auto& c = cases[n];
        KZRValue undefined;
        for (int k = 0; k < 2; ++k)
            Variable_Global_SetVar(USER + k, ARRAY_INDEX_NONE, &undefined);
        KZErrorCapture errors;
        Run(n);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(Global(k), c.globals[k]) << c.what << ", global " << k;
        EXPECT_STREQ(errors.Text(), c.error) << c.what;
        EXPECT_LE(errors.Count(), 1) << c.what;
        // A block that cannot run has no exception to finish (nor one another test left).
        if (std::string(c.error).rfind("bytecode of", 0) == 0) {
            EXPECT_FALSE(g_fDoExceptionUnwind) << c.what;
            EXPECT_FALSE(g_fThrownExceptionUnwinding) << c.what;
        } else {
            ExpectSettled();
        }
    }
}

// Script functions called by the block run as call levels of its own frame: a throw inside one
// ends its level and resumes the block at its catch; a finally-only record in the function
// runs first and carries the exception on; a function that catches its own throw returns
// normally. Global 3 holds what the call returned.
TEST_F(Exceptions, AThrowInANestedCallLevelEndsItsLevels)
{
    std::vector<CAsm> blocks;
    for (int s = 0; s < 3; ++s) {
        CTryAsm a;
        int hook = a.Hook();
        a.Call(CALL_INDEX_SCRIPT + s, 0);
        a.SetGlobal(3).Helper(kTryUnhook).Exit();
        int handler = a.Here();
        a.SetGlobal(0).Helper(kFinishCatch).Helper(kTryUnhook).Exit();
        a.Handlers(hook, handler, -1);
        blocks.push_back(a);
    }
    std::vector<CAsm> functions(3);
    {
        CTryAsm f;
        f.Num(1).Num(2).ThrowNumber(9).Num(0).Ret();
        functions[0] = f;
    }
    {
        CTryAsm f;
        f.Num(11);
        int hook = f.Hook();
        f.ThrowNumber(5).Num(0).Ret();
        int fin = f.Here();
        f.Drop().Num(1).SetGlobal(1).Helper(kTryUnhook).Helper(kFinishFinally).Num(2).SetGlobal(2).Num(0).Ret();
        f.Handlers(hook, -1, fin);
        functions[1] = f;
    }
    {
        CTryAsm f;
        int hook = f.Hook();
        f.ThrowNumber(3).Num(0).Ret();
        int cat = f.Here();
        f.SetGlobal(2).Helper(kFinishCatch).Helper(kTryUnhook).Num(7).Ret();
        f.Handlers(hook, cat, -1);
        functions[2] = f;
    }
    LoadWith(blocks, functions);
    const struct {
        const char* what;
        std::string globals[4];
    } cases[] = {
        {"caught by the caller", {"9:0", "undefined:0", "undefined:0", "undefined:0"}},
        {"finally in the callee, then the caller's catch", {"5:0", "1:0", "undefined:0", "undefined:0"}},
        {"caught in the callee", {"undefined:0", "undefined:0", "3:0", "7:0"}},
    };
    for (int n = 0; n < (int)std::size(cases); ++n)
        ExpectCleanRun(n, cases[n].what, cases[n].globals);
}

// A level that returns from inside its catch or finally block (no "@@finish_catch@@" ran) ends
// the exception with it: a later finally block that completes normally carries nothing on.
TEST_F(Exceptions, ALevelReturningFromItsHandlerEndsTheException)
{
    // A try whose finally is reached by completing normally (a dummy value stands for the
    // caught one); it records 1 in global 2.
    auto normalFinally = [](CTryAsm& a) {
        int hook = a.Hook();
        a.Num(0);
        int fin = a.Here();
        a.Drop().Helper(kTryUnhook).Helper(kFinishFinally).Num(1).SetGlobal(2).Exit();
        a.Handlers(hook, -1, fin);
    };
    std::vector<CAsm> blocks;
    for (int s = 0; s < 2; ++s) {
        CTryAsm a;
        a.Call(CALL_INDEX_SCRIPT + s, 0);
        a.SetGlobal(1);
        normalFinally(a);
        blocks.push_back(a);
    }
    {
        // The run's outermost level leaves its catch block.
        CTryAsm a;
        int hook = a.Hook();
        a.ThrowNumber(4).Exit();
        int cat = a.Here();
        a.SetGlobal(0).Exit();
        a.Handlers(hook, cat, -1);
        blocks.push_back(a);
    }
    std::vector<CAsm> functions(2);
    {
        CTryAsm f;
        int hook = f.Hook();
        f.ThrowNumber(4).Num(0).Ret();
        int cat = f.Here();
        f.SetGlobal(0).Num(6).Ret();
        f.Handlers(hook, cat, -1);
        functions[0] = f;
    }
    {
        CTryAsm f;
        int hook = f.Hook();
        f.ThrowNumber(4).Num(0).Ret();
        int fin = f.Here();
        f.Drop().Num(8).Ret();
        f.Handlers(hook, -1, fin);
        functions[1] = f;
    }
    LoadWith(blocks, functions);
    const struct {
        const char* what;
        std::string globals[3];
    } cases[] = {
        {"a return from a function's catch", {"4:0", "6:0", "1:0"}},
        {"a return from a function's finally", {"undefined:0", "8:0", "1:0"}},
        {"the run ends inside its catch", {"4:0", "undefined:0", "undefined:0"}},
    };
    for (int n = 0; n < (int)std::size(cases); ++n)
        ExpectCleanRun(n, cases[n].what, cases[n].globals);
}

// A throw inside a with-body caught outside it: the handler runs with the self and other of
// its try, not with the instance the body was visiting.
TEST_F(Exceptions, AHandlerOutsideAWithBodyRunsWithTheSelfOfItsTry)
{
    CTryAsm a;
    int hook = a.Hook();
    int env = a.Here();
    a.PushI(0).PushEnv(0);
    int body = a.Here();
    a.Helper(kRecordsSelf).ThrowNumber(7);
    int pop = a.Here();
    a.PopEnv(body - pop);
    a.m_words[env + 1] = bc::Jump(26, pop - (env + 1));
    a.Helper(kTryUnhook).Exit();
    int handler = a.Here();
    a.SetGlobal(0).Helper(kRecordsSelf).Helper(kFinishCatch).Helper(kTryUnhook).Exit();
    a.Handlers(hook, handler, -1);
    LoadWith({a});
    KZErrorCapture errors;
    s_selves.clear();
    Run(0);
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    EXPECT_EQ(Global(0), "7:0");
    ASSERT_EQ(s_selves.size(), 2u);
    EXPECT_NE(s_selves[0], nullptr);
    EXPECT_EQ(s_selves[1], nullptr);
    ExpectSettled();
}

TEST_F(Exceptions, EveryKindLeadsToErrorPrototypeAndMakesErrorObjects)
{
    LoadWith({CAsm().Exit()});
    KZObjectBase* errorProto = JS_Standard_Builtin_Error_Prototype;
    ASSERT_NE(errorProto, nullptr);
    const struct {
        const char* kind;
        KZObjectBase* proto;
    } kinds[] = {
        {"Error", JS_Standard_Builtin_Error_Prototype},
        {"EvalError", JS_Standard_Builtin_EvalError_Prototype},
        {"RangeError", JS_Standard_Builtin_RangeError_Prototype},
        {"ReferenceError", JS_Standard_Builtin_ReferenceError_Prototype},
        {"SyntaxError", JS_Standard_Builtin_SyntaxError_Prototype},
        {"TypeError", JS_Standard_Builtin_TypeError_Prototype},
        {"URIError", JS_Standard_Builtin_URIError_Prototype},
    };
    for (const auto& k : kinds) {
        RValue* ctor = JS_OwnEntry(g_pGlobal, k.kind);
        ASSERT_TRUE(ctor && RV_Kind(ctor) == KIND_OBJECT) << k.kind;
        EXPECT_EQ(JS_PrototypeOf(k.proto), k.proto == errorProto ? g_KZJSStandardBuiltInObjectPrototype : errorProto) << k.kind;
        EXPECT_EQ(Read(k.proto, "name"), std::string("'") + k.kind + "':0");
        EXPECT_EQ(Read(k.proto, "constructor"), "object:0") << k.kind;
        // new Kind("m") and Kind(): the kind's prototype, name and message.
        KZRValue args[2] = {Obj(ctor->pObj), Str("m")}, made, called;
        F_JSNew(made, nullptr, nullptr, 2, args);
        ASSERT_EQ(RV_Kind(&made), KIND_OBJECT) << k.kind;
        EXPECT_EQ(JS_PrototypeOf(made.pObj), k.proto) << k.kind;
        EXPECT_EQ(Read(made.pObj, "message"), "'m':0") << k.kind;
        EXPECT_EQ(Read(made.pObj, "[[Class]]"), "'Error':0") << k.kind;
        EXPECT_EQ(HasInstance(ctor->pObj, &made), 1) << k.kind;
        EXPECT_EQ(Call_KZObjectBase(g_pGlobal, &called, ctor->pObj, 0, nullptr), 0) << k.kind;
        ASSERT_EQ(RV_Kind(&called), KIND_OBJECT) << k.kind;
        EXPECT_EQ(Read(called.pObj, "message"), "'':0") << k.kind;
        EXPECT_EQ(Read(called.pObj, "name"), std::string("'") + k.kind + "':0");
    }
    // A message that is not a string is converted; undefined leaves it empty.
    const struct {
        KZRValue arg;
        const char* message;
    } messages[] = {{Num(5), "'5':0"}, {Bool(1), "'true':0"}, {KZRValue(), "'':0"}};
    for (const auto& m : messages) {
        KZRValue arg = m.arg, made;
        F_JSErrorCall(made, nullptr, nullptr, 1, &arg);
        ASSERT_EQ(RV_Kind(&made), KIND_OBJECT);
        EXPECT_EQ(Read(made.pObj, "message"), m.message);
    }
}

TEST_F(Exceptions, ErrorToStringJoinsNameAndMessage)
{
    LoadWith({CAsm().Exit()});
    const struct {
        const char* name;
        const char* message;
        const char* text;
    } cases[] = {
        {"E", "m", "E: m"}, {"", "m", "m"}, {"E", "", "E"}, {"", "", ""},
    };
    for (const auto& c : cases) {
        KZRValue arg = Str(c.message), error, text;
        F_JSErrorCall(error, nullptr, nullptr, 1, &arg);
        ASSERT_EQ(RV_Kind(&error), KIND_OBJECT);
        error.pObj->Add("name", c.name, 0);
        JS_Error_prototype_toString(text, reinterpret_cast<CInstance*>(error.pObj), nullptr, 0, nullptr);
        EXPECT_STREQ(RV_Text(&text), c.text) << c.name << "/" << c.message;
    }
    // Only error objects have it: anything else is a TypeError, and an uncaught error object
    // is reported through its toString.
    const struct {
        void (*thrower)(const char*);
        const char* kind;
    } throws[] = {
        {JSThrowTypeError, "TypeError"},
        {JSThrowRangeError, "RangeError"},
        {JSThrowReferenceError, "ReferenceError"},
        {JSThrowSyntaxError, "SyntaxError"},
    };
    for (const auto& t : throws) {
        KZErrorCapture errors;
        t.thrower("what");
        EXPECT_EQ(errors.Text(), std::string("Unable to find a handler for exception ") + t.kind + ": what");
        ASSERT_EQ(RV_Kind(&g_exceptionVar), KIND_OBJECT);
    }
    KZErrorCapture errors;
    KZRValue text;
    JS_Error_prototype_toString(text, reinterpret_cast<CInstance*>(NewObject()), nullptr, 0, nullptr);
    EXPECT_STREQ(errors.Text(), "Unable to find a handler for exception TypeError: NoMessage");
    EXPECT_EQ(RV_Kind(&text), KIND_UNDEFINED);
    // "$ERROR" shows its text as it is.
    errors.Clear();
    KZRValue percent = Str("50% done");
    F_JSError(text, nullptr, nullptr, 1, &percent);
    EXPECT_STREQ(errors.Text(), "50% done");
}

// Without object mode there are no error objects: the exception is the kind and message text.
TEST_F(Exceptions, OutsideObjectModeTheExceptionIsItsText)
{
    Load(ObjectModeGame({CAsm().Exit()}, {}, {}, true));
    ASSERT_FALSE(g_fJSGarbageCollection);
    KZErrorCapture errors;
    JSThrowRangeError("out of range");
    EXPECT_STREQ(errors.Text(), "Unable to find a handler for exception RangeError: out of range");
    EXPECT_STREQ(RV_Text(&g_exceptionVar), "RangeError: out of range");
}

} // namespace
