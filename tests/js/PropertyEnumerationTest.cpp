// for-in over objects of an object-mode game through the compiled-code helpers: bucket order,
// the prototype chain and shadowing, arguments objects, internal names, properties removed
// while the loop runs, and the debugger's walk.
#include "ObjectModeGame.h"

#include "../vm/DebugClient.h"
#include "containers/Buffer.h"
#include "core/Errors.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

void Native(RValue&, CInstance*, CInstance*, int, RValue*) {}

int s_getterCalls = 0;
void CountingGetter(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    ++s_getterCalls;
    RV_SetReal(&result, 1);
}

class PropertyEnumeration : public ObjectMode {
protected:
    void SetUp() override { LoadObjectMode(); }

    // The names a for-in loop over operand lists, blank-separated; body runs after each name.
    static std::string ForIn(KZRValue operand, const std::function<void(const std::string&)>& body = {})
    {
        KZRValue it;
        F_JSForInIterator(it, nullptr, nullptr, 1, &operand);
        std::string names;
        // Over null or undefined no loop starts; its end still takes the value.
        for (int guard = 0; guard < 100 && RV_Kind(&it) == KIND_ITERATOR; ++guard) {
            KZRValue name;
            F_JSForInIteratorGetNext(name, nullptr, nullptr, 1, &it);
            if (RV_Kind(&name) == KIND_UNDEFINED)
                break;
            std::string text = RV_Text(&name) ? RV_Text(&name) : "";
            names += (names.empty() ? "" : " ") + text;
            if (body)
                body(text);
        }
        F_JSForInIteratorDelete(it, nullptr, nullptr, 1, &it);
        return names;
    }
    static void Put(KZObjectBase* o, const char* name, KZRValue v)
    {
        JS_Object_Put(o, &v, name, false);
    }
    static void Delete(KZObjectBase* o, const char* name)
    {
        KZRValue out;
        JS_DeleteProperty(o, &out, name, false);
        EXPECT_EQ(Show(out), "true:0") << name;
    }
};

TEST_F(PropertyEnumeration, NamesComeInBucketOrderAlongTheChain)
{
    KZObjectBase* literal = NewObject();
    for (const char* name : {"a", "b", "c", "z"})
        Put(literal, name, Num(1));
    EXPECT_EQ(ForIn(Obj(literal)), "b z c a");

    KZObjectBase* proto = NewObject();
    Put(proto, "p", Num(1));
    Put(proto, "s", Num(1));
    proto->Add("hidden", 1.0, ERV_Configurable | ERV_Writable);
    KZObjectBase* shadowing = NewObject();
    shadowing->Add("[[Prototype]]", proto, 0);
    Put(shadowing, "s", Num(2));
    KZObjectBase* alike = NewObject();
    alike->Add("[[Prototype]]", proto, 0);
    Put(alike, "s", Num(1));
    KZObjectBase* internal = NewObject();
    Put(internal, "[[", Num(1));
    internal->Add("[[Hidden]]", 1.0, ERV_Enumerable);
    KZObjectBase* fn = JS_SetupFunction(Native, 3, false);
    KZRValue args[2] = {Str("x"), Num(2)};
    KZRValue arguments;
    CreateArgumentsObject(arguments, fn, 2, args, false);
    // A literal whose instance-variable names live in slots: those come first, in slot order.
    KZRValue members[6] = {Str("b"), Num(1), Str("iv3"), Num(3), Str("iv2"), Num(2)};
    KZRValue withSlots;
    F_JSNewObject(withSlots, nullptr, nullptr, 6, members);
    // A number is walked as its Number object, along that object's chain.
    KZRValue five = Int32(5), boxed;
    ASSERT_EQ(F_JS_ToObject(boxed, &five), 0);
    Put(JS_PrototypeOf(boxed.pObj), "fromNumberPrototype", Num(1));
    const struct {
        const char* what;
        KZRValue operand;
        std::string names;
    } cases[] = {
        {"an own name shadows a different inherited value", Obj(shadowing), "s p"},
        {"an identical inherited value is listed again", Obj(alike), "s p s"},
        {"a name of two brackets is no internal name", Obj(internal), "[["},
        {"an arguments object lists its arguments only", arguments, "0 1"},
        {"instance variables come before the properties", withSlots, "iv2 iv3 b"},
        {"a number lists what its Number object inherits", Int32(5), "fromNumberPrototype"},
        {"null lists nothing", OfKind(KIND_NULL), ""},
        {"undefined lists nothing", KZRValue(), ""},
    };
    for (const auto& c : cases) {
        KZErrorCapture errors;
        EXPECT_EQ(ForIn(c.operand), c.names) << c.what;
        EXPECT_EQ(errors.Count(), 0) << c.what << ": " << errors.Text();
    }
}

// The walk is live: a property added during the loop is listed when its bucket comes after
// the one being walked ("t" in bucket 23, "kk" in 60 before "a"), not when it comes before
// ("g" in bucket 9, while "z" of bucket 16 is current).
TEST_F(PropertyEnumeration, AddedDuringTheLoopListedOnlyInALaterBucket)
{
    KZObjectBase* o = NewObject();
    for (const char* name : {"a", "b", "c", "z"})
        Put(o, name, Num(1));
    std::string names = ForIn(Obj(o), [&](const std::string& name) {
        if (name != "z")
            return;
        for (const char* added : {"g", "t", "kk"})
            Put(o, added, Num(2));
    });
    EXPECT_EQ(names, "b z c t kk a");
}

// An operand that cannot become an object raises the loop's TypeError and starts no loop.
TEST_F(PropertyEnumeration, AnOperandWithoutObjectRaises)
{
    KZErrorCapture errors;
    KZRValue operand;
    operand.kind = KIND_ARRAY;
    operand.pRefArray = nullptr;
    KZRValue it;
    F_JSForInIterator(it, nullptr, nullptr, 1, &operand);
    EXPECT_NE(RV_Kind(&it), KIND_ITERATOR);
    EXPECT_NE(strstr(errors.Text(), "Cannot convert argument of for-in loop to an object"), nullptr) << errors.Text();
    g_fDoExceptionUnwind = false;
}

// Entries removed while loops run are skipped and reused only once the last walk is over.
TEST_F(PropertyEnumeration, RemovalDuringTheLoopSkipsTheRemoved)
{
    KZObjectBase* o = NewObject();
    for (const char* name : {"a", "b", "c", "z"})
        Put(o, name, Num(1));
    CVariableList* list = o->m_pProperties;
    // Removed at the first name: the one the walk holds next, one further on, and the current.
    std::string names = ForIn(Obj(o), [&](const std::string& name) {
        if (name != "b")
            return;
        Delete(o, "z");
        Delete(o, "a");
        Delete(o, "b");
        EXPECT_NE(list->m_pRetired, nullptr);
        // New properties reuse pooled entries, never the retired ones.
        Put(o, "fresh1", Num(2));
        Put(o, "fresh2", Num(2));
        EXPECT_EQ(Read(o, "fresh2"), "2:7");
    });
    EXPECT_EQ(names.substr(0, 2), "b ");
    EXPECT_NE(names.find(" c"), std::string::npos);
    EXPECT_EQ(names.find('z'), std::string::npos);
    EXPECT_EQ(names.find('a'), std::string::npos);
    EXPECT_EQ(list->m_walks, 0);
    EXPECT_EQ(list->m_pRetired, nullptr);
    EXPECT_EQ(Read(o, "z"), "unset");

    // A second, outer walk keeps the entries retired until it too ends.
    KZObject_PropertyNameIterator outer(o, ERV_Enumerable);
    ForIn(Obj(o), [&](const std::string& name) { Delete(o, name.c_str()); });
    EXPECT_NE(list->m_pRetired, nullptr);
    KZRValue name;
    EXPECT_FALSE(outer.Next(&name));
    EXPECT_EQ(list->m_pRetired, nullptr);
    EXPECT_EQ(ForIn(Obj(o)), "");
}

// The debugger's dump of an object: every own name with its stored value, internal names
// included, nothing inherited, and no getter run.
TEST_F(PropertyEnumeration, TheDebuggersDumpListsTheObjectsOwnNamesAsStored)
{
    KZObjectBase* proto = NewObject();
    Put(proto, "inherited", Num(1));
    KZObjectBase* o = NewObject();
    o->Add("[[Prototype]]", proto, 0);
    o->Add("quiet", 1.0, 0);
    o->Add("acc", JS_SetupProperty(CountingGetter, Native), ERV_Enumerable);
    s_getterCalls = 0;
    Buffer_Standard out(64, eBuffer_Format_Grow, 1);
    VM::GetObjectBaseVariables(&out, o, true);
    ReplyReader r(std::string((const char*)out.m_pData, (size_t)out.m_Position));
    std::vector<std::string> names;
    for (uint32_t n = r.U32(); n > 0; --n) {
        names.push_back(r.String());
        ReplyReader::Value v = r.ReadValue();
        if (names.back() == "quiet") {
            EXPECT_EQ(v.number, 1.0);
        }
        if (names.back() == "acc") {
            EXPECT_EQ(v.kind, (uint32_t)KIND_OBJECT);
        }
    }
    EXPECT_TRUE(r.AtEnd());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {"[[Class]]",      "[[DefineOwnProperty]]", "[[Delete]]", "[[Extensible]]",
                                               "[[GetOwnProperty]]", "[[Prototype]]",     "acc",        "quiet"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(s_getterCalls, 0);
    // A loop's step or end given anything but its iterator is the stack-imbalance error.
    KZErrorCapture errors;
    KZRValue five(5), result(1.0);
    F_JSForInIteratorGetNext(result, nullptr, nullptr, 1, &five);
    EXPECT_STREQ(errors.Text(), "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
    EXPECT_EQ(RV_Kind(&result), KIND_UNDEFINED);
    errors.Clear();
    F_JSForInIteratorDelete(result, nullptr, nullptr, 1, &five);
    EXPECT_EQ(errors.Count(), 1);
}

} // namespace
