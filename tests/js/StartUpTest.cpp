// Start-up of the standard objects from a builder-made data file: Function and its prototype
// only in object mode, the shapes of built-in function objects, and instances carrying their
// instance built-in variables as accessor properties.
#include "ObjectModeGame.h"

#include "core/Errors.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <algorithm>

namespace {

CInstance* FirstInstance() { return Run_Room ? Run_Room->m_Active.m_pFirst : nullptr; }

KZObjectBase* ObjectIn(KZObjectBase* obj, const char* name)
{
    RValue* v = JS_OwnEntry(obj, name);
    return v && RV_Kind(v) == KIND_OBJECT ? v->pObj : nullptr;
}

class StartUp : public ObjectMode {};

TEST_F(StartUp, WithoutObjectModeThereIsNoFunction)
{
    Load(ObjectModeGame({CAsm().Exit()}, {}, {}, true));
    EXPECT_FALSE(g_fJSGarbageCollection);
    EXPECT_EQ(JS_OwnEntry(g_pGlobal, "Function"), nullptr);
    ASSERT_NE(FirstInstance(), nullptr);
    EXPECT_EQ(JS_OwnEntry(FirstInstance(), "x"), nullptr);
}

TEST_F(StartUp, FunctionPrototypeHasItsPropertiesInOrder)
{
    LoadObjectMode();
    RValue* binding = JS_OwnEntry(g_pGlobal, "Function");
    ASSERT_TRUE(binding && RV_Kind(binding) == KIND_OBJECT);
    EXPECT_EQ(binding->flags, 0);
    KZObjectBase* f = binding->pObj;
    const RValue* slot0 = JS_PeekSlot(f, 0);
    ASSERT_TRUE(slot0 && RV_Kind(slot0) == KIND_OBJECT);
    KZObjectBase* p = slot0->pObj;
    EXPECT_EQ(p, JS_Standard_Builtin_Function_Prototype);
    EXPECT_EQ(slot0->flags, 6);
    EXPECT_EQ(Read(p, "[[Class]]"), "'[[Function]]':0");
    EXPECT_EQ(ObjectIn(p, "constructor"), f);

    // Newest first within each bucket: the order the properties were added in.
    const std::vector<std::string> order = {"[[Prototype]]", "[[Class]]", "[[Extensible]]", "[[GetOwnProperty]]",
                                            "[[Delete]]", "[[DefineOwnProperty]]", "toString", "apply", "call", "bind",
                                            "[[Call_Cpp]]", "length", "constructor"};
    EXPECT_EQ(p->m_pProperties->m_count, (int)order.size());
    for (RVariable* head : p->m_pProperties->m_buckets) {
        std::vector<std::string> chain;
        for (RVariable* e = head; e; e = e->m_pNext)
            chain.push_back(RV_Text(&e->m_key));
        std::vector<std::string> expected;
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (std::find(chain.begin(), chain.end(), *it) != chain.end())
                expected.push_back(*it);
        EXPECT_EQ(chain, expected);
    }

    const struct {
        KZObjectBase* obj;
        const char* what;
        const char* length;
    } lengths[] = {
        {f, "Function", "0:0"},           {p, "Function.prototype", "0:0"}, {ObjectIn(p, "toString"), "toString", "0:0"},
        {ObjectIn(p, "apply"), "apply", "1:0"}, {ObjectIn(p, "call"), "call", "1:0"},  {ObjectIn(p, "bind"), "bind", "0:0"},
    };
    for (const auto& l : lengths) {
        ASSERT_NE(l.obj, nullptr) << l.what;
        EXPECT_EQ(Read(l.obj, "length"), l.length) << l.what;
        // Every built-in function object is an instance of Function; none has hooks of its own.
        KZRValue v = Obj(l.obj);
        if (l.obj != p) {
            EXPECT_EQ(HasInstance(f, &v), 1) << l.what;
            EXPECT_EQ(JS_OwnEntry(l.obj, "[[GetOwnProperty]]"), nullptr) << l.what;
        }
    }
    EXPECT_EQ(Show(*JS_OwnEntry(p, "apply")), "object:6");

    // Function.prototype and the global object lead to Object.prototype, whose prototype is null.
    KZObjectBase* objectPrototype = g_KZJSStandardBuiltInObjectPrototype;
    ASSERT_NE(objectPrototype, nullptr);
    EXPECT_EQ(JS_PrototypeOf(p), objectPrototype);
    EXPECT_EQ(JS_PrototypeOf(g_pGlobal), objectPrototype);
    EXPECT_EQ(Show(*JS_OwnEntry(objectPrototype, "[[Prototype]]")), "null:6");

    // Function.prototype is callable and gives undefined.
    KZRValue result(3);
    EXPECT_EQ(Call_KZObjectBase(p, &result, p, 0, nullptr), 0);
    EXPECT_EQ(Show(result), "undefined:0");
}

TEST_F(StartUp, GlobalBuiltinVariableNames)
{
    const struct {
        const char* name;
        bool global;
    } cases[] = {{"room", true},  {"working_directory", true}, {"webgl_enabled", true}, {"view_camera", true},
                 {"Room", false}, {"x", false},                {"image_index", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isGlobalBuiltinVar(c.name), c.global) << c.name;
}

TEST_F(StartUp, InstancesCarryTheirBuiltinVariablesAsAccessors)
{
    LoadObjectMode();
    CInstance* inst = FirstInstance();
    ASSERT_NE(inst, nullptr);
    RValue* x = JS_OwnEntry(inst, "x");
    ASSERT_TRUE(x && JS_IsAccessorPair(x));
    EXPECT_EQ(x->flags, ERV_Enumerable);
    EXPECT_EQ(JS_OwnEntry(inst, "room"), nullptr);
    // Instances have no hooks: the interpreter and the scope chain read the pair themselves.
    auto readX = [inst, x] {
        KZRValue out;
        Call_Accessor_Get(inst, &out, x);
        return Show(out);
    };
    EXPECT_EQ(readX(), "10:0");
    KZErrorCapture errors;
    KZRValue v(50);
    JS_Object_Put(inst, &v, "x", false);
    EXPECT_EQ(inst->i_x, 50.0f);
    EXPECT_EQ(inst->i_y, 20.0f);
    EXPECT_EQ(readX(), "50:0");
    EXPECT_EQ(errors.Count(), 0) << errors.Text();
    KZObjectBase* getter = JS_AccessorFunction(x->pObj, 0);
    KZObjectBase* setter = JS_AccessorFunction(x->pObj, 1);
    ASSERT_TRUE(getter && setter);
    EXPECT_EQ(Read(getter, "length"), "0:0");
    EXPECT_EQ(Read(setter, "length"), "1:0");

    // A read-only variable has no setter; new on its getter gives a plain object.
    RValue* id = JS_OwnEntry(inst, "id");
    ASSERT_TRUE(id && JS_IsAccessorPair(id));
    EXPECT_EQ(JS_AccessorFunction(id->pObj, 1), nullptr);
    KZRValue args[1] = {Obj(JS_AccessorFunction(id->pObj, 0))}, made;
    F_JSNew(made, nullptr, nullptr, 1, args);
    ASSERT_EQ(RV_Kind(&made), KIND_OBJECT);
    EXPECT_EQ(Read(made.pObj, "[[Class]]"), "'Object':0");
}

// A built-in variable accessor reads an instance's own fields: met on any other object it does
// not run (it would read past the object).
TEST_F(StartUp, BuiltinAccessorsRunOnlyOnInstances)
{
    LoadObjectMode();
    RValue* x = JS_OwnEntry(FirstInstance(), "x");
    ASSERT_TRUE(x && JS_IsAccessorPair(x));
    KZObjectBase* o = NewObject();
    o->Add("x", x->pObj, ERV_Enumerable);
    EXPECT_EQ(Read(o, "x"), "undefined:0");
    KZRValue v(5);
    JS_Object_Put(o, &v, "x", false);
    EXPECT_EQ(FirstInstance()->i_x, 10.0f);
}

} // namespace
