// The Function methods: toString, apply and call with the this they choose and the arguments
// they pass, bind, and the Function constructor.
#include "ObjectModeGame.h"

#include "core/Errors.h"
#include "core/GarbageCollect.h"
#include "core/Variables.h"

#include <string>
#include <vector>

namespace {

// What the last call of Record saw.
KZObjectBase* s_this = nullptr;
// Each argument as Show writes it, the value and its flags, so a 10 stored with flags 7 reads
// "10:7" and a plain 1 reads "1:0".
std::vector<std::string> s_args;

// Stands in as the target of apply, call and bind. It returns its argument count, so a test can
// check that the result comes back to the caller as well as what went in.
void Record(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    s_this = reinterpret_cast<KZObjectBase*>(self);
    s_args.clear();
    for (int i = 0; i < argc; ++i)
        s_args.push_back(Show(args[i]));
    RV_SetReal(&result, argc);
}

class FunctionMethods : public ObjectMode {
protected:
    // Both records are emptied for each test, so a null s_this afterwards means that Record never
    // ran. The 3 given to JS_SetupFunction is the length that the bind test counts down from.
    void SetUp() override
    {
        LoadObjectMode();
        m_fn = JS_SetupFunction(Record, 3, false);
        s_this = nullptr;
        s_args.clear();
    }
    // The method of Function.prototype called on self with these arguments.
    static KZRValue Method(const char* name, KZObjectBase* self, std::vector<KZRValue> args)
    {
        // The method is taken from Function.prototype itself and not looked up through self, so a
        // test can also run it on objects that do not inherit it, such as a plain object.
        RValue* method = JS_OwnEntry(JS_Standard_Builtin_Function_Prototype, name);
        EXPECT_TRUE(method && RV_Kind(method) == KIND_OBJECT) << name;
        KZRValue result;
        // The expectation above only reports a missing method and lets the test go on, so the
        // pointer still needs this check.
        if (method)
            Call_KZObjectBase(self, &result, method->pObj, (int)args.size(), args.data());
        return result;
    }
    // An object with these numbered elements and "length".
    static KZObjectBase* ListLike(KZRValue length, int elements)
    {
        KZObjectBase* o = NewObject();
        // An unset length leaves the property out altogether, which is how a caller asks for a
        // list without "length". The length is independent of the element count, so a list can
        // claim more or fewer elements than it has.
        if (RV_Kind(&length) != KIND_UNSET)
            o->Add("length", length, 7);
        // Element i holds 10 * (i + 1), so three elements are 10, 20 and 30 and a shifted or
        // swapped argument shows up by its value.
        for (int i = 0; i < elements; ++i)
            o->Add(std::to_string(i).c_str(), KZRValue(10.0 * (i + 1)), 7);
        return o;
    }
    KZObjectBase* m_fn = nullptr;
};

const char* const kTypeErrorPrefix = "Unable to find a handler for exception TypeError: ";

// A script function made here and the built-in parseInt must give one text; objects that are not
// functions get a TypeError instead.
TEST_F(FunctionMethods, ToStringGivesTheSameTextForEveryFunction)
{
    KZErrorCapture errors;
    EXPECT_EQ(Show(Method("toString", m_fn, {})), "'function () {}':0");
    RValue* parseInt = JS_OwnEntry(g_pGlobal, "parseInt");
    EXPECT_EQ(Show(Method("toString", parseInt->pObj, {})), "'function () {}':0");
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    // Function.prototype's class is "[[Function]]", not "Function".
    for (KZObjectBase* self : {JS_Standard_Builtin_Function_Prototype, NewObject()}) {
        KZErrorCapture refused;
        Method("toString", self, {});
        EXPECT_EQ(refused.Text(), std::string(kTypeErrorPrefix) + "NoMessage");
    }
}

TEST_F(FunctionMethods, ApplyPassesTheElementsOfItsList)
{
    KZObjectBase* thisObj = NewObject();
    // A null self marks a row that must be refused before Record runs. In the others "length"
    // decides the count: 2.5 passes two of three elements, 2 with a single element passes an unset
    // second argument, and a missing, negative or NaN length passes none.
    const struct {
        const char* what;
        std::vector<KZRValue> args;
        std::vector<std::string> passed;
        KZObjectBase* self;
        const char* error;
    } cases[] = {
        {"no argArray", {Obj(thisObj)}, {}, thisObj, ""},
        {"null", {Obj(thisObj), OfKind(KIND_NULL)}, {}, thisObj, ""},
        {"three elements", {Obj(thisObj), Obj(ListLike(Num(3), 3))}, {"10:7", "20:7", "30:7"}, thisObj, ""},
        {"length 2.5", {Obj(thisObj), Obj(ListLike(Num(2.5), 3))}, {"10:7", "20:7"}, thisObj, ""},
        {"a missing element", {Obj(thisObj), Obj(ListLike(Num(2), 1))}, {"10:7", "unset"}, thisObj, ""},
        {"no length", {Obj(thisObj), Obj(ListLike(OfKind(KIND_UNSET), 2))}, {}, thisObj, ""},
        {"length -1", {Obj(thisObj), Obj(ListLike(Num(-1), 2))}, {}, thisObj, ""},
        {"length NaN", {Obj(thisObj), Obj(ListLike(Num(NAN), 2))}, {}, thisObj, ""},
        {"undefined this", {KZRValue(), OfKind(KIND_UNDEFINED)}, {}, g_pScopeHead, ""},
        {"null this", {OfKind(KIND_NULL)}, {}, g_pScopeHead, ""},
        {"no this", {}, {}, g_pScopeHead, ""},
        {"5 as argArray", {Obj(thisObj), Num(5)}, {}, nullptr, "Second argument to Function.prototype.apply is not an object"},
        {"a string as argArray", {Obj(thisObj), Str("ab")}, {}, nullptr,
         "Second argument to Function.prototype.apply is not an object"},
    };
    for (const auto& c : cases) {
        // Without this reset a refused row would still show the this and arguments of the row
        // before it.
        s_this = nullptr;
        s_args.clear();
        KZErrorCapture errors;
        KZRValue result = Method("apply", m_fn, c.args);
        EXPECT_EQ(s_this, c.self) << c.what;
        EXPECT_EQ(s_args, c.passed) << c.what;
        EXPECT_EQ(errors.Text(), *c.error ? kTypeErrorPrefix + std::string(c.error) : "") << c.what;
        // Only a row that reached Record has a count to return: three elements give "3:0".
        if (c.self) {
            EXPECT_EQ(Show(result), std::to_string(c.passed.size()) + ":0") << c.what;
        }
    }
}

// An Array passes its elements; a primitive this is wrapped by ToObject.
TEST_F(FunctionMethods, ApplyTakesArraysAndWrapsPrimitiveThis)
{
    KZRValue elements[3] = {Num(1), Str("two"), Num(3)}, array;
    F_JSNewArray(array, nullptr, nullptr, 3, elements);
    ASSERT_EQ(RV_Kind(&array), KIND_OBJECT);
    KZErrorCapture errors;
    Method("apply", m_fn, {Bool(1), array});
    EXPECT_EQ(s_args.size(), 3u);
    // Only the value is compared; the text after the colon is the element's flags, which this test
    // leaves open.
    EXPECT_EQ(s_args[1].substr(0, 6), "'two':");
    ASSERT_NE(s_this, nullptr);
    // The scope head is what an undefined or null this turns into, so a wrapped primitive must be
    // some other object.
    EXPECT_NE(s_this, g_pScopeHead);
    EXPECT_EQ(Read(s_this, "[[Class]]"), "'Boolean':0");
    // A number or a string as this: the wrapper of its kind, for apply and call alike.
    const struct {
        const char* method;
        KZRValue thisArg;
        const char* cls;
    } wrapped[] = {
        {"apply", Num(5), "'Number':0"},
        {"call", Num(5), "'Number':0"},
        {"apply", Str("s"), "'String':0"},
    };
    for (const auto& w : wrapped) {
        s_this = nullptr;
        Method(w.method, m_fn, {w.thisArg});
        ASSERT_NE(s_this, nullptr) << w.method << " " << w.cls;
        EXPECT_NE(s_this, g_pScopeHead) << w.method << " " << w.cls;
        EXPECT_EQ(Read(s_this, "[[Class]]"), w.cls) << w.method;
    }
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

// The list may hold at most 65,536 arguments.
TEST_F(FunctionMethods, ApplyRefusesALongerList)
{
    KZErrorCapture errors;
    // The list has a length but no elements, so the limit is tested without creating 65,536
    // properties; Record still gets one argument for each index.
    Method("apply", m_fn, {KZRValue(), Obj(ListLike(Num(65536), 0))});
    EXPECT_EQ(s_args.size(), 65536u);
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    // Emptied so that the check after the next call proves Record did not run for 65,537, one past
    // the limit.
    s_args.clear();
    Method("apply", m_fn, {KZRValue(), Obj(ListLike(Num(65537), 0))});
    EXPECT_TRUE(s_args.empty());
    EXPECT_STREQ(errors.Text(), "Unable to find a handler for exception RangeError: NoMessage");
}

// The first argument becomes this and is not counted among those passed: an object, 1 and "b" give
// Record two arguments.
TEST_F(FunctionMethods, CallPassesTheArgumentsAfterTheFirst)
{
    KZObjectBase* thisObj = NewObject();
    const struct {
        const char* what;
        std::vector<KZRValue> args;
        KZObjectBase* self;
        std::vector<std::string> passed;
    } cases[] = {
        {"no argument", {}, g_pScopeHead, {}},
        {"only this", {Obj(thisObj)}, thisObj, {}},
        {"two more", {Obj(thisObj), Num(1), Str("b")}, thisObj, {"1:0", "'b':0"}},
        {"null this", {OfKind(KIND_NULL), Num(1)}, g_pScopeHead, {"1:0"}},
    };
    KZErrorCapture errors;
    for (const auto& c : cases) {
        Method("call", m_fn, c.args);
        EXPECT_EQ(s_this, c.self) << c.what;
        EXPECT_EQ(s_args, c.passed) << c.what;
    }
    // The scope head expected for a missing or null this is the global object.
    EXPECT_EQ(g_pScopeHead, g_pGlobal);
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

// The callable check comes before any use of the arguments, as none are given here, and its
// message names the method that was used.
TEST_F(FunctionMethods, NonCallableObjectsAreRefused)
{
    KZObjectBase* plain = NewObject();
    for (const char* name : {"apply", "call", "bind"}) {
        KZErrorCapture errors;
        Method(name, plain, {});
        EXPECT_EQ(errors.Text(), std::string(kTypeErrorPrefix) + "Using Function.prototype." + name + " on a non-callable object");
        EXPECT_EQ(s_this, nullptr) << name;
    }
}

// A bound function calls its target with the bound this and the bound arguments before its
// own, whatever this it is called with, also after a collection and when bound again.
TEST_F(FunctionMethods, BindFixesThisAndLeadingArguments)
{
    KZObjectBase* thisObj = NewObject();
    // The target declares 3 parameters and one argument is bound, which leaves a length of 2.
    KZRValue bound = Method("bind", m_fn, {Obj(thisObj), Num(1)});
    ASSERT_EQ(RV_Kind(&bound), KIND_OBJECT);
    EXPECT_EQ(Read(bound.pObj, "length"), "2:0");
    EXPECT_EQ(JS_PrototypeOf(bound.pObj), JS_Standard_Builtin_Function_Prototype);
    // Stored on the global object so that the collection finds the bound function reachable. The
    // test stores thisObj nowhere else, so the calls below also rely on the bound function keeping
    // its this and arguments alive.
    g_pGlobal->Add("bound", bound, 7);
    MarkAndSweep(nullptr);

    KZRValue args[2] = {Str("two"), Num(3)}, result;
    // The fresh object passed as this must be ignored in favour of thisObj.
    EXPECT_EQ(Call_KZObjectBase(NewObject(), &result, bound.pObj, 2, args), 0);
    EXPECT_EQ(s_this, thisObj);
    EXPECT_EQ(s_args, (std::vector<std::string>{"1:0", "'two':0", "3:0"}));
    EXPECT_EQ(Show(result), "3:0");

    // The null this has no effect, because the inner bound function already fixes thisObj. The
    // inner argument 1 comes first, then 4 and 5, and the length falls from 2 to 0.
    KZRValue twice = Method("bind", bound.pObj, {OfKind(KIND_NULL), Num(4), Num(5)});
    EXPECT_EQ(Read(twice.pObj, "length"), "0:0");
    Call_KZObjectBase(g_pGlobal, &result, twice.pObj, 0, nullptr);
    EXPECT_EQ(s_this, thisObj);
    EXPECT_EQ(s_args, (std::vector<std::string>{"1:0", "4:0", "5:0"}));

    // Bound without a this: the scope head; a variadic target's length stays 0.
    RValue* max = JS_OwnEntry(g_pWZObject, "max");
    ASSERT_TRUE(max && RV_Kind(max) == KIND_OBJECT);
    KZRValue maxBound = Method("bind", max->pObj, {});
    EXPECT_EQ(Read(maxBound.pObj, "length"), "0:0");
    // A length of 0 does not limit what is passed on: both numbers reach max, which gives 9.
    KZRValue pair[2] = {Num(2), Num(9)};
    Call_KZObjectBase(NewObject(), &result, maxBound.pObj, 2, pair);
    EXPECT_EQ(Show(result), "9:0");
}

// The Function constructor leaves the result as it was; Function.prototype called makes it
// undefined.
TEST_F(FunctionMethods, TheFunctionConstructorLeavesTheResult)
{
    // The results start as numbers, so one that was left alone can be told from one set to
    // undefined.
    KZRValue three(3);
    EXPECT_EQ(Call_KZObjectBase(g_pGlobal, &three, JS_Standard_Builtin_Function_Prototype, 0, nullptr), 0);
    EXPECT_EQ(Show(three), "undefined:0");
    RValue* function = JS_OwnEntry(g_pGlobal, "Function");
    ASSERT_TRUE(function && RV_Kind(function) == KIND_OBJECT);
    KZRValue result(3);
    KZRValue text = Str("return 1");
    EXPECT_EQ(Call_KZObjectBase(g_pGlobal, &result, function->pObj, 1, &text), 0);
    EXPECT_EQ(Show(result), "3:0");
    // F_JSNew takes the constructor first and its arguments after it, so this is the same call
    // made through new, and the 4 must survive it.
    KZRValue args[2] = {Obj(function->pObj), Str("return 1")};
    KZRValue made(4);
    F_JSNew(made, nullptr, nullptr, 2, args);
    EXPECT_EQ(Show(made), "4:0");
}

} // namespace
