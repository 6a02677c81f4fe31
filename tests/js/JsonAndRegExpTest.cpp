// JSON.parse and JSON.stringify, and RegExp objects without a pattern engine, in an
// object-mode game.
#include "BuiltinCalls.h"

namespace {

// Drives the JSON and RegExp objects through their function objects, as a script would. SetUp
// loads a game and looks both objects up, and the helpers return an SCallResult that carries the
// result value and the error text together. Tests on good input then read properties from the
// result object, and tests on bad input compare the error with the text that Uncaught builds. One
// test feeds the output of stringify back to parse to show that the two agree.
class JsonAndRegExp : public ObjectMode {
protected:
    void SetUp() override
    {
        LoadObjectMode();
        json = GlobalObject("JSON");
        regexp = GlobalObject("RegExp");
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests use
        // both pointers without checking them.
        ASSERT_TRUE(json && regexp);
    }
    // Takes any value and not just a text, so that tests can also pass a number or an object that
    // will not convert.
    SCallResult Parse(const KZRValue& text) { return CallMethod(json, "parse", {text}); }
    SCallResult Stringify(const KZRValue& v) { return CallMethod(json, "stringify", {v}); }
    KZObjectBase* json = nullptr;
    KZObjectBase* regexp = nullptr;
};

TEST_F(JsonAndRegExp, ParseMapsMembersToProperties)
{
    SCallResult r = Parse(Str(R"( {"a": 1, "b": "x", "c": true, "d": null, "e": [1, 2], "f": {"g": 2.5}} )"));
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(RV_Kind(&r.result), KIND_OBJECT);
    KZObjectBase* o = r.result.pObj;
    EXPECT_EQ(JS_PrototypeOf(o), g_KZJSStandardBuiltInObjectPrototype);
    EXPECT_EQ(Read(o, "a"), "1:7");
    EXPECT_EQ(Read(o, "b"), "'x':7");
    // Not every JSON type survives: true becomes the number 1, null reads as "unset" and an array
    // becomes 0. Nested objects are kept.
    EXPECT_EQ(Read(o, "c"), "1:7");
    EXPECT_EQ(Read(o, "d"), "unset");
    EXPECT_EQ(Read(o, "e"), "0:7");
    EXPECT_EQ(Read(o, "f"), "object:7");
    EXPECT_EQ(Read(ObjectProperty(o, "f"), "g"), "2.5:7");
    // A member named like an internal property is left out.
    KZObjectBase* guarded = Parse(Str(R"({"[[Class]]": "Array", "[[Prototype]]": 1, "k": 2})")).result.pObj;
    ASSERT_NE(guarded, nullptr);
    EXPECT_EQ(Read(guarded, "[[Class]]"), "'Object':0");
    EXPECT_EQ(JS_PrototypeOf(guarded), g_KZJSStandardBuiltInObjectPrototype);
    EXPECT_EQ(Read(guarded, "k"), "2:7");
    // A repeated member is one property, holding the last value.
    KZObjectBase* repeated = Parse(Str(R"({"a": 1, "b": 2, "a": 3})")).result.pObj;
    KZObjectBase* once = Parse(Str(R"({"a": 3, "b": 2})")).result.pObj;
    ASSERT_TRUE(repeated && once);
    EXPECT_EQ(Read(repeated, "a"), "3:7");
    // Compared with an object parsed without the repeat, because the property list also counts
    // internal properties and a fixed number would depend on them.
    EXPECT_EQ(repeated->m_pProperties->m_count, once->m_pProperties->m_count);
}

TEST_F(JsonAndRegExp, ParseRefusesWhatIsNoObjectText)
{
    const std::string bad = Uncaught("SyntaxError", "JSON.parse - error parsing input data");
    std::string deep;
    // Each level adds the six characters {"a": and a space, so the 32 levels that are accepted end
    // at position 32 * 6 = 192, the one the error names.
    for (int i = 0; i < 100; ++i)
        deep += "{\"a\": ";
    deep += "1" + std::string(100, '}');
    const struct {
        KZRValue text;
        // Position 9 in the trailing-text case is the x, counted from 0. An array or a number
        // fails like broken text, because only an object is accepted at the top. The object
        // created from null inherits no conversion methods, hence the TypeError.
        std::string error;
    } cases[] = {
        {Str("{"), bad},
        {Str(""), bad},
        {Str("[1, 2]"), bad},
        // The tokener stops where the text gets deeper than it goes (32 levels).
        {Str(deep.c_str()), Uncaught("SyntaxError", "JSON.parse - unexpected non-whitespace character at pos 192 of input")},
        {Num(5), bad},
        {Str(R"({"a": 1} x)"), Uncaught("SyntaxError", "JSON.parse - unexpected non-whitespace character at pos 9 of input")},
        {Obj(CallMethod(GlobalObject("Object"), "create", {OfKind(KIND_NULL)}).result.pObj),
         Uncaught("TypeError", "Could not convert JSON.parse argument to string before parsing")},
    };
    for (const auto& c : cases) {
        SCallResult r = Parse(c.text);
        EXPECT_EQ(r.error, c.error) << Show(c.text);
        EXPECT_EQ(Show(r.result), "undefined:0") << Show(c.text);
    }
}

TEST_F(JsonAndRegExp, StringifyPrintsOwnEnumerableProperties)
{
    KZObjectBase* o = NewObject();
    // "a" is added first but printed second, so the order of adding is not kept. Numbers print
    // with six decimals.
    o->Add("a", Num(1), 7);
    o->Add("b", Str("x"), 7);
    // Members come in the enumeration order (property-list buckets).
    EXPECT_EQ(Show(Stringify(Obj(o)).result), R"('{ "b": "x", "a": 1.000000 }':0)");
    KZObjectBase* p = NewObject();
    p->Add("inherited", Num(1), 7);
    KZObjectBase* q = NewObject();
    q->Add("[[Prototype]]", p, 0);
    q->Add("nested", NewObject(), 7);
    q->Add("hidden", Num(2), ERV_Writable);
    // The inherited property and the one without the enumerable flag are left out, and the nested
    // object, having no properties to print, comes out as null.
    EXPECT_EQ(Show(Stringify(Obj(q)).result), R"('{ "nested": null }':0)");
    KZObjectBase* u = NewObject();
    u->Add("u", KZRValue(), 7);
    EXPECT_EQ(Show(Stringify(Obj(u)).result), R"('{ "u": { } }':0)");
    EXPECT_EQ(Stringify(Str("x")).error, Uncaught("TypeError", "NoMessage"));
    // What stringify prints, parse reads back.
    KZObjectBase* back = Parse(Stringify(Obj(o)).result).result.pObj;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Read(back, "a"), "1:7");
    EXPECT_EQ(Read(back, "b"), "'x':7");

    EXPECT_EQ(Show(*JS_OwnEntry(g_pGlobal, "JSON")), "object:0");
    for (const char* m : {"parse", "stringify"}) {
        EXPECT_EQ(Show(*JS_OwnEntry(json, m)), "object:6") << m;
        EXPECT_EQ(Read(ObjectProperty(json, m), "length"), "0:0") << m;
    }
}

TEST_F(JsonAndRegExp, RegExpKeepsItsSourceAndMatchesNothing)
{
    KZObjectBase* proto = JS_Standard_Builtin_RegExp_Prototype;
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(Read(proto, "[[Class]]"), "'RegExp':0");
    EXPECT_EQ(JS_PrototypeOf(proto), g_KZJSStandardBuiltInObjectPrototype);
    EXPECT_EQ(ObjectProperty(proto, "constructor"), regexp);
    // Constructor and prototype must refer to each other: slot 0 of the function holds the
    // prototype, whose "constructor" leads back.
    EXPECT_EQ(JS_PeekSlot(regexp, 0)->pObj, proto);
    EXPECT_EQ(Read(regexp, "length"), "0:0");
    for (const char* m : {"toString", "exec", "test"})
        EXPECT_EQ(Read(ObjectProperty(proto, m), "length"), "0:0") << m;

    SCallResult made = Construct(regexp, {Str("a+b"), Str("g")});
    ASSERT_EQ(RV_Kind(&made.result), KIND_OBJECT);
    KZObjectBase* re = made.result.pObj;
    EXPECT_EQ(Read(re, "[[Class]]"), "'RegExp':0");
    EXPECT_EQ(JS_PrototypeOf(re), proto);
    EXPECT_EQ(Read(re, "source"), "'a+b':0");
    // The "g" given to the constructor does not appear in the text, only the source between
    // slashes.
    EXPECT_EQ(Show(CallMethod(re, "toString").result), "'/a+b/':0");
    for (const char* m : {"exec", "test"})
        EXPECT_EQ(CallMethod(re, m, {Str("aab")}).error, Uncaught("ReferenceError", "unimplemented function")) << m;
    // Called as a function it makes one too; no pattern is the empty text.
    SCallResult called = CallFunction(g_pGlobal, regexp, {Num(5)});
    ASSERT_EQ(RV_Kind(&called.result), KIND_OBJECT);
    EXPECT_EQ(Show(CallMethod(called.result.pObj, "toString").result), "'/5/':0");
    EXPECT_EQ(Show(CallMethod(Construct(regexp).result.pObj, "toString").result), "'//':0");
    // Calls toString on an ordinary object, which it refuses with a TypeError because that object
    // is no RegExp.
    EXPECT_EQ(CallMethod(proto, "toString", {}, NewObject()).error, Uncaught("TypeError", "NoMessage"));
}

} // namespace
