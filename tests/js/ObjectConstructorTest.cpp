// The Object constructor and its functions and Object.prototype's methods in an object-mode
// game: the constructor's shape and own names, create and the property definitions, the
// rules of sealing, freezing and extensibility, and the prototype methods' answers.
#include "BuiltinCalls.h"
#include "ConvertibleObjects.h"

#include "core/Console.h"

#include <algorithm>
#include <set>

namespace {

class ObjectConstructor : public ObjectMode {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use object
    // without checking it again.
    void SetUp() override
    {
        LoadObjectMode();
        object = GlobalObject("Object");
        ASSERT_NE(object, nullptr);
        proto = g_KZJSStandardBuiltInObjectPrototype;
    }
    // Calls Object.<name> with the arguments.
    SCallResult Fn(const char* name, std::initializer_list<KZRValue> args) { return CallMethod(object, name, args); }
    // A descriptor object {value: v} with the three attributes given.
    KZRValue Descriptor(KZRValue value, bool enumerable, bool configurable, bool writable)
    {
        // All four fields are set on every descriptor, so a definition made from one never falls
        // back on a default attribute. With 1, true, false, true the defined property reads "1:5":
        // enumerable 1 plus writable 4.
        KZObjectBase* d = NewObject();
        d->Add("value", value, 7);
        d->Add("enumerable", enumerable, 7);
        d->Add("configurable", configurable, 7);
        d->Add("writable", writable, 7);
        return Obj(d);
    }
    // The elements of an Array as texts, in order.
    static std::vector<std::string> Elements(const RValue& array)
    {
        std::vector<std::string> out;
        // An Array object keeps its elements in a second object in slot 1, whose slots are the
        // elements in index order.
        const RValue* store = RV_Kind(&array) == KIND_OBJECT ? JS_PeekSlot(array.pObj, 1) : nullptr;
        // A fatal assertion cannot be used in a function that returns a value. The failure is
        // recorded here, and the same condition is tested again below so that a bad store is not
        // dereferenced.
        EXPECT_TRUE(store && RV_Kind(store) == KIND_OBJECT);
        if (store && RV_Kind(store) == KIND_OBJECT)
            for (int i = 0; i < store->pObj->m_numSlots; ++i)
                out.push_back(Show(*JS_SlotCell(store->pObj, i)));
        return out;
    }
    KZObjectBase* object = nullptr;
    KZObjectBase* proto = nullptr;
};

TEST_F(ObjectConstructor, ConstructorShapeAndOwnNames)
{
    EXPECT_EQ(Show(*JS_OwnEntry(g_pGlobal, "Object")), "object:0");
    EXPECT_EQ(Read(object, "length"), "1:0");
    EXPECT_EQ(JS_PeekSlot(object, 0)->pObj, proto);
    EXPECT_EQ(ObjectProperty(proto, "constructor"), object);
    EXPECT_EQ(Show(*JS_OwnEntry(proto, "constructor")), "object:6");
    // Object.prototype ends the chain: its own prototype entry exists and holds null, rather than
    // being absent.
    EXPECT_EQ(Show(*JS_OwnEntry(proto, "[[Prototype]]")), "null:6");
    const struct {
        KZObjectBase* holder;
        const char* name;
        const char* length;
    } lengths[] = {{object, "defineProperty", "3:0"},   {object, "create", "2:0"},
                   {object, "keys", "1:0"},             {proto, "hasOwnProperty", "0:0"},
                   {proto, "isPrototypeOf", "0:0"},     {proto, "propertyIsEnumerable", "0:0"}};
    for (const auto& l : lengths)
        EXPECT_EQ(Read(ObjectProperty(l.holder, l.name), "length"), l.length) << l.name;

    // Own names include the non-enumerable ones. The keys check at the end of this test finds
    // nothing on the same object, which shows that the functions listed here are hidden from
    // enumeration.
    SCallResult names = Fn("getOwnPropertyNames", {Obj(object)});
    ASSERT_EQ(names.error, "");
    std::vector<std::string> got = Elements(names.result);
    // Both lists are sorted before the comparison, so the order in which the engine returns the
    // names is not part of the rule.
    std::sort(got.begin(), got.end());
    std::vector<std::string> expected = {"length", "getPrototypeOf", "getOwnPropertyDescriptor", "getOwnPropertyNames",
                                         "create", "defineProperty", "defineProperties", "seal", "freeze",
                                         "preventExtensions", "isSealed", "isFrozen", "isExtensible", "keys"};
    // Brings the plain names into the form Show gives a string element with flags 7, so "keys"
    // becomes "'keys':7". This is done before the sort so that both lists are ordered by the same
    // text.
    for (std::string& e : expected)
        e = "'" + e + "':7";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Read(names.result.pObj, "[[Class]]"), "'Array':0");
    EXPECT_TRUE(Elements(Fn("keys", {Obj(object)}).result).empty());
}

TEST_F(ObjectConstructor, CalledAndConstructed)
{
    KZObjectBase* o = NewObject();
    // An engine array, as opposed to a script Array object. Only its kind matters here, so it
    // carries no storage.
    KZRValue array;
    array.kind = KIND_ARRAY;
    array.pRefArray = nullptr;
    // Constructed with an object: that object; with a bool: a Boolean object; with nothing,
    // undefined or an engine array: a new standard object.
    EXPECT_EQ(Construct(object, {Obj(o)}).result.pObj, o);
    EXPECT_EQ(Read(Construct(object, {Bool(1)}).result.pObj, "[[Class]]"), "'Boolean':0");
    // Both arguments must act as if none was given: a fresh object each time, with the standard
    // prototype and class, and never the earlier o.
    for (const KZRValue& arg : {KZRValue(), array}) {
        SCallResult made = Construct(object, {arg});
        ASSERT_EQ(RV_Kind(&made.result), KIND_OBJECT);
        EXPECT_NE(made.result.pObj, o);
        EXPECT_EQ(JS_PrototypeOf(made.result.pObj), proto);
        EXPECT_EQ(Read(made.result.pObj, "[[Class]]"), "'Object':0");
    }
    EXPECT_EQ(Read(Construct(object).result.pObj, "[[Class]]"), "'Object':0");
    // Called: the same for undefined and objects.
    EXPECT_EQ(CallFunction(g_pGlobal, object, {Obj(o)}).result.pObj, o);
    EXPECT_EQ(Read(CallFunction(g_pGlobal, object, {KZRValue()}).result.pObj, "[[Class]]"), "'Object':0");
    EXPECT_EQ(Read(CallFunction(g_pGlobal, object, {Bool(0)}).result.pObj, "[[Class]]"), "'Boolean':0");
    EXPECT_EQ(Read(Construct(object, {Num(5)}).result.pObj, "[[Class]]"), "'Number':0");
}

TEST_F(ObjectConstructor, CreateAndDefinitions)
{
    // create(null) has a null prototype.
    SCallResult bare = Fn("create", {OfKind(KIND_NULL)});
    ASSERT_EQ(RV_Kind(&bare.result), KIND_OBJECT);
    EXPECT_EQ(Show(Fn("getPrototypeOf", {bare.result}).result), "null:0");
    // create(p, d) defines d's properties on the new object only.
    KZObjectBase* p = NewObject();
    KZObjectBase* d = NewObject();
    // The flags 7 belong to the entry "a" in d, while the attributes of the property to be made
    // come from the descriptor. That is why the new object shows 5 and not 7.
    d->Add("a", Descriptor(Num(1), true, false, true), 7);
    SCallResult made = Fn("create", {Obj(p), Obj(d)});
    ASSERT_EQ(made.error, "");
    EXPECT_EQ(JS_PrototypeOf(made.result.pObj), p);
    EXPECT_EQ(Read(made.result.pObj, "a"), "1:5");
    // p only serves as prototype, so the definition must not land on it.
    EXPECT_EQ(JS_OwnEntry(p, "a"), nullptr);
    // A second argument that is present but undefined is refused, although leaving it out is fine,
    // as create(null) above shows. A number is no valid prototype either.
    const struct {
        std::vector<KZRValue> args;
        const char* what;
    } refused[] = {{{Obj(p), KZRValue()}, "create(p, undefined)"}, {{Num(5)}, "create(5)"}};
    for (const auto& r : refused) {
        // The routine takes a pointer to mutable values and the row is const, so the arguments are
        // copied.
        std::vector<KZRValue> a = r.args;
        KZRValue result;
        KZErrorCapture errors;
        F_JS_Object_create(result, nullptr, nullptr, (int)a.size(), a.data());
        EXPECT_EQ(errors.Text(), Uncaught("TypeError", "NoMessage")) << r.what;
    }

    // defineProperties converts every descriptor before defining any: a bad entry defines none.
    KZObjectBase* target = NewObject();
    KZObjectBase* props = NewObject();
    // A valid entry next to a broken one: if definitions were made one by one, "good" could
    // already be on the target when "bad" raises.
    props->Add("good", Descriptor(Num(2), true, true, true), 7);
    props->Add("bad", Num(5), 7);
    EXPECT_EQ(Fn("defineProperties", {Obj(target), Obj(props)}).error, Uncaught("TypeError", "NoMessage"));
    EXPECT_EQ(Read(target, "good"), "unset");
    // A number as the properties object is reported on the debug console.
    TErrStreamConsole console;
    // The console is a local object behind a global pointer, so the old pointer must be put back
    // before the local dies. Only non-fatal checks stand in between, because a fatal one would
    // return early and leave the global pointing at a dead object.
    tagIConsole* saved = dbg_csol;
    dbg_csol = &console;
    EXPECT_EQ(Fn("defineProperties", {Obj(target), Num(5)}).error, Uncaught("TypeError", "NoMessage"));
    dbg_csol = saved;
    EXPECT_STREQ(console.m_pText, "should be converting this to a Boolean or Number but they don't exist yet\n");
    // A second console starts with no text, so the comparison sees only the message of the string
    // case.
    TErrStreamConsole textConsole;
    dbg_csol = &textConsole;
    EXPECT_EQ(Fn("defineProperties", {Obj(target), Str("ab")}).error, Uncaught("TypeError", "NoMessage"));
    dbg_csol = saved;
    EXPECT_STREQ(textConsole.m_pText, "should be converting this to a String but they don't exist yet\n");
    EXPECT_EQ(Fn("defineProperties", {Obj(target), Bool(1)}).error, "unhandled type for F_JS_ToObject");

    // defineProperty and getOwnPropertyDescriptor, for a data and an accessor property.
    EXPECT_EQ(Fn("defineProperty", {Obj(target), Str("x"), Descriptor(Num(3), false, true, false)}).result.pObj, target);
    // Only the configurable bit, 2, is left from the attributes false, true, false.
    EXPECT_EQ(Read(target, "x"), "3:2");
    KZObjectBase* desc = Fn("getOwnPropertyDescriptor", {Obj(target), Str("x")}).result.pObj;
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(Read(desc, "value"), "3:7");
    EXPECT_EQ(Read(desc, "configurable"), "true:7");
    EXPECT_EQ(Read(desc, "writable"), "false:7");
    EXPECT_EQ(Show(Fn("getOwnPropertyDescriptor", {Obj(target), Str("none")}).result), "undefined:0");
    // A native getter that returns 42. The lambda captures nothing, as it must to convert to a
    // plain routine pointer.
    KZObjectBase* getter = JS_SetupFunction([](RValue& r, CInstance*, CInstance*, int, RValue*) { RV_SetReal(&r, 42); }, 0, false);
    KZObjectBase* accessor = NewObject();
    accessor->Add("get", getter, 7);
    accessor->Add("enumerable", true, 7);
    accessor->Add("configurable", true, 7);
    Fn("defineProperty", {Obj(target), Str("g"), Obj(accessor)});
    KZObjectBase* gdesc = Fn("getOwnPropertyDescriptor", {Obj(target), Str("g")}).result.pObj;
    ASSERT_NE(gdesc, nullptr);
    EXPECT_EQ(ObjectProperty(gdesc, "get"), getter);
    // Leaving out "set" still gives the description a "set" entry, holding undefined. "value" on
    // the next line is "unset", meaning that an accessor's description has no such entry.
    EXPECT_EQ(Read(gdesc, "set"), "undefined:-1");
    EXPECT_EQ(Read(gdesc, "value"), "unset");
    // A name that does not convert.
    KZRValue noName = Fn("create", {OfKind(KIND_NULL)}).result;
    EXPECT_EQ(Fn("getOwnPropertyDescriptor", {Obj(target), noName}).error,
              Uncaught("TypeError", "Could not convert property name to a string"));
}

TEST_F(ObjectConstructor, SealFreezeAndExtensibility)
{
    // Gives the answer with its flags, so a check demands a real bool such as "true:0" and not the
    // number 1.
    auto truth = [this](const char* fn, KZObjectBase* o) { return Show(Fn(fn, {Obj(o)}).result); };
    // A non-enumerable configurable property is never looked at.
    KZObjectBase* hidden = NewObject();
    // Configurable and writable, which would rule out both sealed and frozen if the property were
    // enumerable.
    hidden->Add("h", Num(1), ERV_Configurable | ERV_Writable);
    Fn("preventExtensions", {Obj(hidden)});
    EXPECT_EQ(truth("isExtensible", hidden), "false:0");
    EXPECT_EQ(truth("isSealed", hidden), "true:0");
    EXPECT_EQ(truth("isFrozen", hidden), "true:0");
    // An undefined value has no writable attribute to test.
    KZObjectBase* undef = NewObject();
    // Not configurable, so the writable bit is the only thing that could make isFrozen answer
    // false.
    undef->Add("u", KZRValue(), ERV_Enumerable | ERV_Writable);
    Fn("preventExtensions", {Obj(undef)});
    EXPECT_EQ(truth("isFrozen", undef), "true:0");
    // seal keeps values writable and accessors working; freeze makes the data read-only.
    KZObjectBase* o = NewObject();
    o->Add("a", Num(1), 7);
    KZObjectBase* getter = JS_SetupFunction([](RValue& r, CInstance*, CInstance*, int, RValue*) { RV_SetReal(&r, 42); }, 0, false);
    // Index 0 of a pair is the getter. No setter is given, so the property can only be read.
    KZObjectBase* pair = JS_NewAccessorPair();
    JS_SetAccessorFunction(pair, 0, getter);
    o->Add("g", pair, ERV_Enumerable | ERV_Configurable);
    EXPECT_EQ(truth("isExtensible", o), "true:0");
    EXPECT_EQ(truth("isSealed", o), "false:0");
    EXPECT_EQ(Fn("seal", {Obj(o)}).result.pObj, o);
    // seal takes away only the configurable bit: 7 becomes 5 for the data property, and 3 becomes
    // 1 for the accessor on the next line.
    EXPECT_EQ(Show(*JS_OwnEntry(o, "a")), "1:5");
    EXPECT_EQ(Show(*JS_OwnEntry(o, "g")), "pair:1");
    EXPECT_EQ(Read(o, "g"), "42:0");
    EXPECT_EQ(truth("isSealed", o), "true:0");
    // Sealed but not frozen, because "a" can still be written. freeze then drops that bit too,
    // taking 5 to 1.
    EXPECT_EQ(truth("isFrozen", o), "false:0");
    EXPECT_EQ(Fn("freeze", {Obj(o)}).result.pObj, o);
    EXPECT_EQ(Show(*JS_OwnEntry(o, "a")), "1:1");
    EXPECT_EQ(truth("isFrozen", o), "true:0");
    // An object without "[[Extensible]]" of its own gets one from preventExtensions; asking
    // isExtensible before that is the fatal error.
    KZObjectBase* plain = NewObject();
    // Takes the entry straight out of the property map, since new objects come with one of their
    // own.
    plain->m_pProperties->Remove(plain->m_pProperties->Find("[[Extensible]]"));
    KZRValue arg = Obj(plain), result;
    {
        KZErrorCapture errors;
        F_JS_Object_isExtensible(result, nullptr, nullptr, 1, &arg);
        // This error is compared without the "Uncaught" wording, because it is a fatal engine
        // error and not a script exception.
        EXPECT_STREQ(errors.Text(), "Object is missing [[Extensible]] this should not happen");
    }
    Fn("preventExtensions", {Obj(plain)});
    EXPECT_EQ(Show(*JS_OwnEntry(plain, "[[Extensible]]")), "0:0");
    // Every function needs an object.
    for (const char* fn : {"seal", "freeze", "isSealed", "isFrozen", "preventExtensions", "keys", "getPrototypeOf"})
        EXPECT_EQ(Fn(fn, {Num(5)}).error, Uncaught("TypeError", "NoMessage")) << fn;
}

TEST_F(ObjectConstructor, PrototypeMethods)
{
    KZObjectBase* o = NewObject();
    // Present but undefined: hasOwnProperty answers true for it, while propertyIsEnumerable
    // answers 0 in spite of its enumerable flag.
    o->Add("u", KZRValue(), 7);
    o->Add("e", Num(1), 7);
    o->Add("n", Num(1), ERV_Writable);
    // Without a class entry toString must fall back to "Object".
    KZObjectBase* noClass = NewObject();
    noClass->m_pProperties->Remove(noClass->m_pProperties->Find("[[Class]]"));
    KZRValue emptyArray;
    F_JSNewArray_NoArguments(emptyArray, nullptr, nullptr, 0, nullptr);
    // The result texts also pin the kind of the answer. hasOwnProperty gives a bool,
    // propertyIsEnumerable gives the numbers 1 and 0, and isPrototypeOf gives a bool for an object
    // but the number 0 for a non-object. A name that cannot be converted makes hasOwnProperty
    // answer false without an error.
    const struct {
        const char* method;
        KZObjectBase* self;
        std::vector<KZRValue> args;
        const char* result;
    } cases[] = {
        {"toString", o, {}, "'[object Object]':0"},
        {"toString", JS_Standard_Builtin_Function_Prototype, {}, "'[object [[Function]]]':0"},
        {"toString", emptyArray.pObj, {}, "'[object Array]':0"},
        {"toString", noClass, {}, "'[object Object]':0"},
        {"toString", GlobalObject("Math"), {}, "'[object Math]':0"},
        {"toLocaleString", o, {}, "'[object Object]':0"},
        {"hasOwnProperty", o, {Str("u")}, "true:0"},
        {"hasOwnProperty", o, {Str("missing")}, "false:0"},
        {"hasOwnProperty", proto, {Str("toString")}, "true:0"},
        {"hasOwnProperty", o, {Obj(Fn("create", {OfKind(KIND_NULL)}).result.pObj)}, "false:0"},
        {"propertyIsEnumerable", o, {Str("e")}, "1:0"},
        {"propertyIsEnumerable", o, {Str("n")}, "0:0"},
        {"propertyIsEnumerable", o, {Str("u")}, "0:0"},
        {"propertyIsEnumerable", o, {Str("missing")}, "0:0"},
        {"isPrototypeOf", proto, {Obj(o)}, "true:0"},
        {"isPrototypeOf", o, {Obj(proto)}, "false:0"},
        {"isPrototypeOf", proto, {Num(5)}, "0:0"},
    };
    for (const auto& c : cases) {
        std::vector<KZRValue> a = c.args;
        // Taken from Object.prototype in every row, because Function.prototype, Array objects or
        // Math could have a toString of their own that would answer instead.
        KZObjectBase* fn = ObjectProperty(proto, c.method);
        ASSERT_NE(fn, nullptr) << c.method;
        KZRValue result;
        KZErrorCapture errors;
        Call_KZObjectBase(c.self, &result, fn, (int)a.size(), a.empty() ? nullptr : a.data());
        EXPECT_EQ(Show(result), c.result) << c.method;
        EXPECT_EQ(errors.Count(), 0) << c.method << ": " << errors.Text();
    }
    EXPECT_EQ(CallMethod(proto, "valueOf", {}, o).result.pObj, o);
    // toLocaleString needs a callable toString.
    o->Add("toString", Num(5), 7);
    EXPECT_EQ(CallMethod(proto, "toLocaleString", {}, o).error, Uncaught("TypeError", "NoMessage"));
}

// Gives these tests the raising method and the call log of ConvertibleObjects, which the fixture
// above does not derive from.
class ObjectConversions : public ConvertibleObjects {};

// A descriptor whose "value" getter raises: defineProperty, defineProperties and create return
// at once with the exception pending, define nothing and raise no TypeError of their own.
TEST_F(ObjectConversions, DescriptorWhoseGetterRaisesDefinesNothing)
{
    LoadObjectMode();
    // The exception comes from reading the descriptor's field, not from calling a method on it, so
    // it strikes in the middle of the descriptor's conversion.
    KZObjectBase* raising = JS_NewAccessorPair();
    JS_SetAccessorFunction(raising, 0, JS_SetupFunction(RaiseInMethod, 0, false));
    KZObjectBase* desc = NewObject();
    desc->Add("value", raising, 7);
    KZObjectBase* props = NewObject();
    props->Add("x", desc, 7);
    const struct {
        TRoutine fn;
        const char* what;
    } cases[] = {
        {F_JS_Object_defineProperty, "defineProperty"},
        {F_JS_Object_defineProperties, "defineProperties"},
        {F_JS_Object_create, "create"},
    };
    for (const auto& c : cases) {
        KZObjectBase* target = NewObject();
        std::vector<KZRValue> args;
        // defineProperty takes a name and one descriptor, while the other two take an object of
        // descriptors. For create, target stands in the place of the prototype.
        if (c.fn == F_JS_Object_defineProperty)
            args = {Obj(target), Str("x"), Obj(desc)};
        else
            args = {Obj(target), Obj(props)};
        // A marker value: if the routine returns without touching its result, "7:0" is still there
        // afterwards.
        KZRValue result(7);
        KZErrorCapture errors;
        c.fn(result, nullptr, nullptr, (int)args.size(), args.data());
        EXPECT_TRUE(g_fDoExceptionUnwind) << c.what;
        // Cleared right after the check, before the reads below and before the fatal assertion
        // that could leave the test early.
        g_fDoExceptionUnwind = false;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
        // create has made its object before reading the descriptors; it holds no "x" either.
        KZObjectBase* defined = target;
        // create writes its result before it reads the descriptors, so the marker is gone and the
        // new object is the one to look at. The other two must leave the marker alone.
        if (c.fn == F_JS_Object_create) {
            ASSERT_EQ(RV_Kind(&result), KIND_OBJECT) << c.what;
            defined = result.pObj;
        } else {
            EXPECT_EQ(Show(result), "7:0") << c.what;
        }
        EXPECT_EQ(Read(defined, "x"), "unset") << c.what;
    }
}

// toLocaleString whose "toString" getter raises passes that exception on, not a TypeError.
TEST_F(ObjectConversions, ToLocaleStringPassesOnARaisingGetter)
{
    LoadObjectMode();
    KZObjectBase* raising = JS_NewAccessorPair();
    JS_SetAccessorFunction(raising, 0, JS_SetupFunction(RaiseInMethod, 0, false));
    KZObjectBase* o = NewObject();
    o->Add("toString", raising, 7);
    // The same kind of marker: toLocaleString must return before it writes a result.
    KZRValue result(7);
    KZErrorCapture errors;
    // The routine declares self and other as instances, but an object-mode method receives its
    // script object through the same parameters, hence the casts.
    F_JS_Object_prototype_toLocaleString(result, reinterpret_cast<CInstance*>(o), reinterpret_cast<CInstance*>(o), 0, nullptr);
    EXPECT_TRUE(g_fDoExceptionUnwind);
    // A single entry shows that the getter ran exactly once and that no further conversion was
    // tried after it raised.
    EXPECT_EQ(g_convertCalls, "raise ");
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    EXPECT_EQ(Show(result), "7:0");
}

} // namespace
