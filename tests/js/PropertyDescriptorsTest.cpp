// Property definition from descriptor objects: attributes, refusals under the throw flag,
// conversions between data and accessor properties, SameValue, and the calls of getters and
// setters that are scripts.
#include "ObjectModeGame.h"

#include "core/Errors.h"

#include <cstring>

namespace {

using bc::Ref;
using bc::USER;

int s_getterCalls = 0;
void Getter(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    ++s_getterCalls;
    RV_SetReal(&result, 1);
}

class PropertyDescriptors : public ObjectMode {
protected:
    // A descriptor object with these fields put on it.
    KZRValue DescriptorObject(const std::vector<std::pair<const char*, KZRValue>>& fields)
    {
        KZObjectBase* d = NewObject();
        for (const auto& [name, value] : fields) {
            KZRValue v = value;
            JS_Object_Put(d, &v, name, false);
        }
        return Obj(d);
    }
    KZRValue Function() { return Obj(JS_SetupFunction(Getter, 0, false)); }
};

TEST_F(PropertyDescriptors, DefinitionsFromDescriptorObjects)
{
    LoadObjectMode();
    const double nan = std::nan("");
    struct SCase {
        const char* what;
        bool existing;      // o has "p" = before first
        KZRValue before;
        std::vector<std::pair<const char*, KZRValue>> fields;
        bool throwFlag;
        // 0 means the descriptor object was accepted, 1 that it was refused, as for a get together
        // with a value or a get that is no function.
        int converted;      // F_JS_ToPropertyDescriptor's result
        // 1 means defined, 0 refused, and 2 refused while throwFlag is set.
        int defined;        // the definition's result (when converted)
        std::string after;  // "p" read back
    };
    KZRValue getter = Function();
    // Attributes add up from 1 enumerable, 2 configurable and 4 writable, and one missing from the
    // descriptor counts as off in a successful definition here: {value: 1} over attributes 7
    // leaves 1:0. Flags 1 make a frozen property, which takes the same value and flags again but
    // refuses 4 in place of 3.
    const SCase cases[] = {
        {"{value: 1} on a new name", false, {}, {{"value", Num(1)}}, false, 0, 1, "1:0"},
        {"{value: 1} over attributes 7", true, Flagged(Num(5), 7), {{"value", Num(1)}}, false, 0, 1, "1:0"},
        {"{get: f, value: 1}", false, {}, {{"get", getter}, {"value", Num(1)}}, false, 1, 0, "unset"},
        {"{get: 5}", false, {}, {{"get", Num(5)}}, false, 1, 0, "unset"},
        {"same value and flags on a frozen property", true, Flagged(Num(3), 1),
         {{"value", Num(3)}, {"enumerable", Bool(1)}}, false, 0, 1, "3:1"},
        {"another value on a frozen property", true, Flagged(Num(3), 1),
         {{"value", Num(4)}, {"enumerable", Bool(1)}}, false, 0, 0, "3:1"},
        {"... under the throw flag", true, Flagged(Num(3), 1), {{"value", Num(4)}, {"enumerable", Bool(1)}}, true, 0, 2,
         "3:1"},
        {"a frozen NaN keeps its value", true, Flagged(Num(nan), 0), {{"value", Num(5)}}, false, 0, 0, "nan:0"},
        {"a frozen +0 refuses -0", true, Flagged(Num(0.0), 0), {{"value", Num(-0.0)}}, false, 0, 0, "0:0"},
        {"configurable set on a non-configurable property", true, Flagged(Num(3), 4),
         {{"value", Num(3)}, {"configurable", Bool(1)}, {"writable", Bool(1)}}, false, 0, 0, "3:4"},
        {"a configurable data property becomes an accessor", true, Flagged(Num(3), 7), {{"get", getter}}, false, 0, 1,
         "1:0"},
        {"a non-configurable data property stays data", true, Flagged(Num(3), 5), {{"get", getter}}, true, 0, 2, "3:5"},
        {"{} changes only the attributes", true, Flagged(Num(3), 7), {}, false, 0, 1, "3:0"},
    };
    for (const auto& c : cases) {
        KZObjectBase* o = NewObject();
        if (c.existing)
            o->Add("p", c.before, c.before.flags);
        KZRValue d = DescriptorObject(c.fields);
        KZRValue desc;
        KZErrorCapture errors;
        EXPECT_EQ(F_JS_ToPropertyDescriptor(&desc, &d), c.converted) << c.what;
        if (c.converted == 0) {
            EXPECT_EQ(JS_DefineOwnProperty(o, "p", &desc, c.throwFlag), c.defined) << c.what;
        }
        // Reading runs the getter, so the property turned into an accessor shows as 1:0, the
        // number Getter returns, instead of its former 3.
        EXPECT_EQ(Read(o, "p"), c.after) << c.what;
        // Refusals are reported through the results here; even the cases with the throw flag,
        // which give 2, raise no error at this level.
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
    }
}

TEST_F(PropertyDescriptors, AnUndefinedGetterLeavesTheSlotUnset)
{
    LoadObjectMode();
    // The get field is present but holds undefined: that is accepted, unlike {get: 5}, and still
    // makes the result an accessor descriptor.
    KZRValue d = DescriptorObject({{"get", KZRValue()}, {"configurable", Bool(1)}});
    KZRValue desc;
    ASSERT_EQ(F_JS_ToPropertyDescriptor(&desc, &d), 0);
    ASSERT_TRUE(JS_IsAccessorDescriptor(&desc));
    EXPECT_EQ(desc.flags, ERV_Configurable);
    EXPECT_EQ(JS_PeekSlot(desc.pObj, 0), nullptr);
    EXPECT_EQ(JS_AccessorFunction(desc.pObj, 0), nullptr);
    // Back to an object: both sides undefined, the attributes as bools.
    KZRValue back;
    F_JS_FromPropertyDescriptor(&back, &desc);
    ASSERT_EQ(RV_Kind(&back), KIND_OBJECT);
    // The getter that was not set comes back as an undefined field, and the descriptor's flags as
    // configurable true and enumerable false.
    EXPECT_EQ(Read(back.pObj, "get"), "undefined:-1");
    EXPECT_EQ(Read(back.pObj, "configurable"), "true:-1");
    EXPECT_EQ(Read(back.pObj, "enumerable"), "false:-1");
}

// A definition looks at an accessor property's pair, never at what its getter gives.
TEST_F(PropertyDescriptors, RedefiningAnAccessorRunsNoGetter)
{
    LoadObjectMode();
    const struct {
        const char* what;
        int flags;
        std::vector<std::pair<const char*, KZRValue>> fields;
        int defined;
        std::string after;
    } cases[] = {
        {"configurable: becomes data", ERV_Configurable, {{"value", Num(2)}}, 1, "2:0"},
        {"not configurable: stays", 0, {{"value", Num(2)}}, 0, "pair:0"},
        {"not configurable: keeps its getter", 0, {{"get", Function()}}, 0, "pair:0"},
        {"not configurable: the same getter again", 0, {}, 1, "pair:0"},
    };
    for (const auto& c : cases) {
        KZObjectBase* pair = JS_NewAccessorPair();
        // A new function object per case: the one in the table's "keeps its getter" case wraps the
        // same native but is another object, so that definition is refused with 0.
        KZObjectBase* getter = JS_SetupFunction(Getter, 0, false);
        JS_SetAccessorFunction(pair, 0, getter);
        KZObjectBase* o = NewObject();
        o->Add("p", pair, c.flags);
        auto fields = c.fields;
        // An empty list stands for the getter just made, which does not exist yet when the table
        // is built.
        if (fields.empty())
            fields.push_back({"get", Obj(getter)});
        KZRValue d = DescriptorObject(fields), desc;
        ASSERT_EQ(F_JS_ToPropertyDescriptor(&desc, &d), 0) << c.what;
        s_getterCalls = 0;
        EXPECT_EQ(JS_DefineOwnProperty(o, "p", &desc, false), c.defined) << c.what;
        // The stored entry is inspected directly, since Read would run the getter and spoil the
        // count checked next.
        EXPECT_EQ(Show(*JS_OwnEntry(o, "p")), c.after) << c.what;
        EXPECT_EQ(s_getterCalls, 0) << c.what;
    }
}

TEST_F(PropertyDescriptors, SameValueTellsNaNAndSignedZeros)
{
    // NaN equals itself and the two zeros differ, the reverse of what == gives for doubles.
    // Numbers of different kinds also differ, as Int32 5 and Int64 5 do.
    const struct {
        KZRValue x, y;
        bool same;
    } cases[] = {
        {Num(std::nan("")), Num(std::nan("")), true}, {Num(std::nan("")), Num(1), false},
        {Num(0.0), Num(-0.0), false},                 {Num(2), Num(2), true},
        {Bool(1), Bool(1), true},                     {Int32(5), Int64(5), false},
        {Str("ab"), Str("ab"), true},                 {OfKind(KIND_NULL), OfKind(KIND_NULL), true},
    };
    for (const auto& c : cases) {
        KZRValue x = c.x, y = c.y;
        EXPECT_EQ(JS_SameValue(&x, &y), c.same) << Show(x) << " " << Show(y);
    }
}

// A definition stores every payload byte: a pointer in an instance-variable slot survives.
TEST_F(PropertyDescriptors, ASlotTakesTheWholePayload)
{
    LoadObjectMode();
    KZObjectBase* o = NewObject();
    KZRValue desc;
    // The pointer fills eight bytes with distinct values, so a copy of fewer bytes would change
    // it.
    RV_SetPtr(&desc, (void*)0x123456789ABCDEF0ull);
    desc.flags = 7;
    ASSERT_EQ(JS_DefineOwnProperty(o, "iv2", &desc, false), 1);
    ASSERT_NE(JS_PeekSlot(o, 2), nullptr);
    EXPECT_EQ(JS_PeekSlot(o, 2)->ptr, (void*)0x123456789ABCDEF0ull);
    // The name iv2 belongs to slot 2, so the definition must create no list entry; one would hide
    // the slot from reads.
    EXPECT_EQ(JS_OwnEntry(o, "iv2"), nullptr);
}

// A script getter runs on the object with fresh locals linked to the function's scope: it
// copies iv1 found through the scope chain into iv2 of self and returns it. The setter stores
// its argument into iv3 of self.
TEST_F(PropertyDescriptors, ScriptAccessorsRunWithLocalsLinkedToTheirScope)
{
    std::vector<CAsm> functions(2);
    // Here -1 addresses self and -12 the scope chain. The value is pushed twice because PopV takes
    // the first copy off the stack, leaving nothing for Ret.
    functions[0].PushV(-12, Ref(USER + 1)).PopV(-1, Ref(USER + 2)).PushV(-12, Ref(USER + 1)).Ret();
    functions[1].PushV(-6, "argument0").PopV(-1, Ref(USER + 3)).Exit();
    LoadObjectMode({CAsm().Exit()}, functions, {0, 1});
    // The scope object gets iv1 = 42 and o is given none, so a 42 from the getter proves that the
    // lookup went through [[Scope]].
    KZObjectBase* scope = NewObject();
    *JS_SlotCell(scope, 1) = Num(42);
    KZObjectBase* side[2];
    for (int i = 0; i < 2; ++i) {
        KZRValue fn, id(USER + i);
        F_JSScriptRef(fn, nullptr, nullptr, 1, &id);
        ASSERT_EQ(RV_Kind(&fn), KIND_OBJECT);
        side[i] = fn.pObj;
        EXPECT_EQ(Show(*JS_OwnEntry(side[i], "[[Scope]]")), "object:0"); // no frame ran: a null reference
        // This replaces the null scope and has to happen before the accessor is read, because the
        // getter finds iv1 through it.
        side[i]->Add("[[Scope]]", scope, 0);
    }
    KZObjectBase* pair = JS_NewAccessorPair();
    JS_SetAccessorFunction(pair, 0, side[0]);
    JS_SetAccessorFunction(pair, 1, side[1]);
    KZObjectBase* o = NewObject();
    o->Add("acc", pair, ERV_Configurable);
    KZErrorCapture errors;
    EXPECT_EQ(Read(o, "acc"), "42:0");
    // The read above also had a side effect: the script stored 42 in slot 2 of o, the object it
    // runs on, not of scope.
    EXPECT_EQ(Show(*JS_PeekSlot(o, 2)), "42:0");
    KZRValue v(7);
    JS_Object_Put(o, &v, "acc", false);
    EXPECT_EQ(Show(*JS_PeekSlot(o, 3)), "7:0");
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
}

} // namespace
