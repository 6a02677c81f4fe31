// Boolean objects in an object-mode game: Boolean called and constructed, the two methods and
// their refusals, the shape of the constructor and the prototype, and ToObject of a bool.
#include "BuiltinCalls.h"

namespace {

// Checks the Boolean built-in by running it inside a loaded object-mode game. SetUp finds the
// constructor through the global object and the prototype through the engine's own pointer, so the
// tests can compare two separate routes to the same objects. The tests then call, construct and
// misuse them, mostly through the helpers that return a result together with the text of an
// uncaught exception. Values are compared as text, the value followed by a colon and its flags, so
// "false:0" is a bool false with flags 0.
class BooleanObjects : public ObjectMode {
protected:
    void SetUp() override
    {
        // Loading comes first because GlobalObject searches g_pGlobal. A failed ASSERT in SetUp
        // keeps the test body from running with a null pointer.
        LoadObjectMode();
        boolean = GlobalObject("Boolean");
        ASSERT_NE(boolean, nullptr);
        proto = JS_Standard_Builtin_Boolean_Prototype;
        ASSERT_NE(proto, nullptr);
    }
    KZObjectBase* boolean = nullptr;
    KZObjectBase* proto = nullptr;
};

TEST_F(BooleanObjects, CalledItGivesTheTruthOfItsArgument)
{
    // An object that wraps false; the last row needs it to show that an object argument counts as
    // true whatever it wraps.
    KZObjectBase* wrappedFalse = Construct(boolean, {Bool(0)}).result.pObj;
    const struct {
        std::vector<KZRValue> args;
        const char* what;
        const char* result;
    } cases[] = {
        {{}, "no argument", "false:0"},
        {{Num(0)}, "0", "false:0"},
        {{Num(NAN)}, "NaN", "false:0"},
        {{Str("")}, "''", "false:0"},
        {{OfKind(KIND_NULL)}, "null", "false:0"},
        {{KZRValue()}, "undefined", "false:0"},
        {{Str("0")}, "'0'", "true:0"},
        {{Num(1)}, "1", "true:0"},
        {{Num(-1)}, "-1", "true:0"},
        {{Int32(0)}, "int32 0", "false:0"},
        {{Obj(NewObject())}, "an object", "true:0"},
        {{Obj(wrappedFalse)}, "new Boolean(false)", "true:0"},
    };
    for (const auto& c : cases) {
        // Starts as 7, so a call that never wrote its result would fail every row.
        KZRValue result(7);
        // The native is called directly with no self or other, and an empty argument list goes in
        // as count 0 with a null pointer.
        F_JSBooleanCall(result, nullptr, nullptr, (int)c.args.size(), c.args.empty() ? nullptr : const_cast<KZRValue*>(c.args.data()));
        EXPECT_EQ(Show(result), c.result) << c.what;
    }
    // Through the global binding, as a script calls it.
    EXPECT_EQ(Show(CallFunction(g_pGlobal, boolean, {Str("0")}).result), "true:0");
}

TEST_F(BooleanObjects, ConstructedItWrapsTheTruthValue)
{
    SCallResult made = Construct(boolean, {Bool(0)});
    ASSERT_EQ(made.error, "");
    ASSERT_EQ(RV_Kind(&made.result), KIND_OBJECT);
    KZObjectBase* b = made.result.pObj;
    EXPECT_TRUE(JS_ToBoolean(made.result)); // an object, so true in a condition
    EXPECT_EQ(Read(b, "[[Class]]"), "'Boolean':0");
    EXPECT_EQ(JS_PrototypeOf(b), proto);
    // The wrapped value is stored as the number 0, yet valueOf below gives it back as a bool.
    EXPECT_EQ(Read(b, "[[PrimitiveValue]]"), "0:0");
    EXPECT_EQ(Show(CallMethod(b, "valueOf").result), "false:0");
    EXPECT_EQ(Show(CallMethod(b, "toString").result), "'false':0");
    KZObjectBase* t = Construct(boolean, {Str("x")}).result.pObj;
    EXPECT_EQ(Show(CallMethod(t, "valueOf").result), "true:0");
    EXPECT_EQ(Show(CallMethod(t, "toString").result), "'true':0");

    // Each Boolean object has a slot-0 object of its own naming it as constructor.
    const RValue* slot0 = JS_PeekSlot(b, 0);
    ASSERT_TRUE(slot0 && RV_Kind(slot0) == KIND_OBJECT);
    EXPECT_EQ(slot0->flags, 6);
    // The constructor named here is the Boolean object b itself, not the global Boolean function.
    EXPECT_EQ(ObjectProperty(slot0->pObj, "constructor"), b);
    EXPECT_EQ(JS_PrototypeOf(slot0->pObj), g_KZJSStandardBuiltInObjectPrototype);
    // Looks at own entries only, since a read along the chain could find a class on the prototype.
    EXPECT_EQ(JS_OwnEntry(slot0->pObj, "[[Class]]"), nullptr);
    EXPECT_NE(JS_PeekSlot(t, 0)->pObj, slot0->pObj);

    // ToObject of a bool goes through the same construct routine.
    KZRValue in = Bool(1), out;
    ASSERT_EQ(F_JS_ToObject(out, &in), 0);
    ASSERT_EQ(RV_Kind(&out), KIND_OBJECT);
    EXPECT_EQ(Read(out.pObj, "[[Class]]"), "'Boolean':0");
    EXPECT_EQ(Read(out.pObj, "[[PrimitiveValue]]"), "1:0");
}

TEST_F(BooleanObjects, MethodsRefuseOtherObjects)
{
    // Holds a primitive value but has the class Number, so the refusal must come from the class.
    KZObjectBase* number = NewObject();
    number->Add("[[Class]]", "Number", 0);
    number->Add("[[PrimitiveValue]]", 5.0, 0);
    const struct {
        const char* method;
        KZObjectBase* self;
        std::string result;
        // A std::string because Uncaught returns a temporary, whose characters a plain pointer
        // would outlive.
        std::string error;
    } cases[] = {
        {"valueOf", number, "undefined:0", Uncaught("TypeError", "Boolean.valueOf : object is not a Boolean")},
        {"toString", NewObject(), "undefined:0", Uncaught("TypeError", "Boolean.toString : object is not a Boolean")},
        // Boolean.prototype itself wraps false.
        {"valueOf", proto, "false:0", ""},
        {"toString", proto, "'false':0", ""},
    };
    for (const auto& c : cases) {
        // The method is always looked up on Boolean.prototype and only this varies, so an object
        // that does not inherit the method can still be passed to it.
        SCallResult r = CallMethod(proto, c.method, {}, c.self);
        EXPECT_EQ(Show(r.result), c.result) << c.method;
        EXPECT_EQ(r.error, c.error) << c.method;
    }
    // A Boolean object without a primitive value.
    KZObjectBase* bare = NewObject();
    // The class alone gets past the refusal; with no primitive value to read, toString answers
    // with a fallback text instead of raising.
    bare->Add("[[Class]]", "Boolean", 0);
    EXPECT_EQ(Show(CallMethod(proto, "toString", {}, bare).result), "'unknown-bool':0");
}

TEST_F(BooleanObjects, ConstructorAndPrototypeShape)
{
    EXPECT_EQ(Read(boolean, "length"), "0:0");
    EXPECT_EQ(Show(*JS_OwnEntry(g_pGlobal, "Boolean")), "object:0");
    const RValue* slot0 = JS_PeekSlot(boolean, 0);
    ASSERT_TRUE(slot0 && RV_Kind(slot0) == KIND_OBJECT);
    EXPECT_EQ(slot0->pObj, proto);
    EXPECT_EQ(slot0->flags, 6);
    // Together with the slot 0 check this ties constructor and prototype to each other in both
    // directions.
    EXPECT_EQ(ObjectProperty(proto, "constructor"), boolean);
    EXPECT_EQ(Read(proto, "[[Class]]"), "'Boolean':0");
    EXPECT_EQ(JS_PrototypeOf(proto), g_KZJSStandardBuiltInObjectPrototype);
    for (const char* m : {"toString", "valueOf", "constructor"})
        EXPECT_EQ(Show(*JS_OwnEntry(proto, m)), "object:0") << m;
    EXPECT_EQ(Read(ObjectProperty(proto, "toString"), "length"), "0:0");
    // Attributes 0: toString can be neither replaced nor deleted.
    KZObjectBase* toString = ObjectProperty(proto, "toString");
    KZRValue five(5);
    JS_Object_Put(proto, &five, "toString", false);
    KZRValue deleted;
    JS_DeleteProperty(proto, &deleted, "toString", false);
    EXPECT_EQ(Show(deleted), "false:0");
    // The same function object as before shows that both attempts failed: had the put worked, the
    // property would hold 5 and ObjectProperty would return null.
    EXPECT_EQ(ObjectProperty(proto, "toString"), toString);
}

} // namespace
