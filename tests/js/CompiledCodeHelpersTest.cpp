// The compiled-code helpers: their registration in every mode, this, other, null and the
// global scope reached from bytecode, object literals and accessor pairs.
#include "ObjectModeGame.h"

#include "core/Errors.h"
#include "core/Functions.h"
#include "core/Variables.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <string>
#include <vector>

namespace {

using bc::Ref;
using bc::USER;

class Helpers : public ObjectMode {
protected:
    static KZRValue Literal(std::vector<KZRValue> args)
    {
        KZRValue result;
        F_JSNewObject(result, nullptr, nullptr, (int)args.size(), args.data());
        EXPECT_EQ(RV_Kind(&result), KIND_OBJECT);
        return result;
    }
    // How many list entries of obj have the key name.
    static int Entries(KZObjectBase* obj, const char* name)
    {
        int n = 0;
        for (RVariable* head : obj->m_pProperties->m_buckets)
            for (RVariable* e = head; e; e = e->m_pNext)
                n += RV_Kind(&e->m_key) == KIND_STRING && std::string(RV_Text(&e->m_key)) == name;
        return n;
    }
};

void Answer(RValue& result, CInstance*, CInstance*, int, RValue*) { RV_SetReal(&result, 42); }

double s_stored = 0;
void Store(RValue&, CInstance*, CInstance*, int argc, RValue* args) { s_stored = argc > 0 ? args[0].val : -1; }

TEST_F(Helpers, TheTableIsRegisteredInOrderInEveryMode)
{
    const struct {
        const char* name;
        TRoutine function;
        int count;
    } table[] = {
        {"$ERROR", F_JSError, 1},
        {"ERROR", F_JSError, 1},
        {"testFailed", F_JSError, 1},
        {"@@typeof@@", F_JSTypeof, 1},
        {"@@new@@", F_JSNew, 1},
        {"@@delete@@", F_JSDelete, 1},
        {"@@try_hook@@", F_JSTryHook, 2},
        {"@@try_unhook@@", F_JSTryUnHook, 0},
        {"@@throw@@", F_JSThrow, 1},
        {"@@finish_catch@@", F_JSFinishCatch, 0},
        {"@@finish_finally@@", F_JSFinishFinally, 0},
        {"@@script_ref@@", F_JSScriptRef, 0},
        {"@@instanceof@@", F_JSInstanceOf, 2},
        {"@@This@@", F_JSThis, 0},
        {"@@Null@@", F_JSNull, 0},
        {"@@Other@@", F_JSOther, 0},
        {"@@GlobalScope@@", F_JSGlobalScope, 0},
        {"@@NewQSLArray@@", F_NewQSLArray, 0},
        {"@@NewArray@@", F_JSNewArray, 0},
        {"@@NewObject@@", F_JSNewObject, 0},
        {"@@NewProperty@@", F_JSNewProperty, 0},
        {"@@ForInIterator@@", F_JSForInIterator, 0},
        {"@@ForInIteratorGetNext@@", F_JSForInIteratorGetNext, 0},
        {"@@ForInIteratorDelete@@", F_JSForInIteratorDelete, 0},
    };
    for (bool plain : {true, false}) {
        Load(ObjectModeGame({CAsm().Exit()}, {}, {}, plain));
        EXPECT_EQ(g_fJSGarbageCollection, !plain);
        int first = -1;
        ASSERT_TRUE(Code_Function_Find("$ERROR", &first));
        ASSERT_LE(first + 24, the_numb);
        for (int i = 0; i < 24; ++i) {
            const RFunction& f = the_functions[first + i];
            EXPECT_STREQ(f.name, table[i].name) << i;
            EXPECT_EQ(f.function, table[i].function) << table[i].name;
            EXPECT_EQ(f.argumentCount, table[i].count) << table[i].name;
            EXPECT_TRUE(f.flag) << table[i].name;
        }
        End();
    }
}

// Bytecode reaches the helpers by name: this and other are the running instance, the global
// scope is the scope head, null is an object to typeof, and a script function called on an
// object sees that object as this.
TEST_F(Helpers, ThisOtherNullAndTheGlobalScopeFromBytecode)
{
    std::vector<CAsm> blocks(4);
    blocks[0].Call("@@This@@", 0).Ret();
    blocks[1].Call("@@Other@@", 0).Ret();
    blocks[2].Call("@@GlobalScope@@", 0).Ret();
    blocks[3].Call("@@Null@@", 0).Ret();
    std::vector<CAsm> functions(1);
    functions[0].Call("@@This@@", 0).Ret();
    LoadObjectMode(blocks, functions);
    CInstance* inst = Run_Room->m_Active.m_pFirst;
    ASSERT_NE(inst, nullptr);
    KZObjectBase* other = NewObject();
    const struct {
        int block;
        KZObjectBase* expected;
    } cases[] = {{0, inst}, {1, other}, {2, g_pScopeHead}};
    for (const auto& c : cases) {
        KZRValue v = Run(c.block, inst, reinterpret_cast<CInstance*>(other));
        ASSERT_EQ(RV_Kind(&v), KIND_OBJECT) << c.block;
        EXPECT_EQ(v.pObj, c.expected) << c.block;
    }
    EXPECT_EQ(g_pScopeHead, g_pGlobal);
    KZRValue null = Run(3, inst, inst);
    EXPECT_EQ(Show(null), "null:0");
    KZRValue typeName;
    F_JSTypeof(typeName, nullptr, nullptr, 1, &null);
    EXPECT_STREQ(RV_Text(&typeName), "object");

    KZRValue fn, id(USER + 0), result;
    F_JSScriptRef(fn, nullptr, nullptr, 1, &id);
    ASSERT_EQ(RV_Kind(&fn), KIND_OBJECT);
    EXPECT_EQ(Call_KZObjectBase(other, &result, fn.pObj, 0, nullptr), 0);
    ASSERT_EQ(RV_Kind(&result), KIND_OBJECT);
    EXPECT_EQ(result.pObj, other);
}

TEST_F(Helpers, ObjectLiteralsKeepEveryPairInOrder)
{
    LoadObjectMode();
    // A repeated name gets a second entry, found first.
    KZRValue twice = Literal({Str("a"), Num(1), Str("a"), Num(2)});
    EXPECT_EQ(Entries(twice.pObj, "a"), 2);
    EXPECT_EQ(Read(twice.pObj, "a"), "2:7");
    EXPECT_EQ(twice.pObj->m_pProperties->m_count, 6 + 2);
    EXPECT_EQ(Read(twice.pObj, "[[Class]]"), "'Object':0");
    EXPECT_EQ(JS_PrototypeOf(twice.pObj), g_KZJSStandardBuiltInObjectPrototype);
    // A for-in lists both entries.
    KZRValue it, name;
    F_JSForInIterator(it, nullptr, nullptr, 1, &twice);
    ASSERT_EQ(RV_Kind(&it), KIND_ITERATOR);
    std::string names;
    for (int i = 0; i < 4; ++i) {
        F_JSForInIteratorGetNext(name, nullptr, nullptr, 1, &it);
        if (RV_Kind(&name) != KIND_STRING)
            break;
        names += std::string(RV_Text(&name)) + " ";
    }
    F_JSForInIteratorDelete(name, nullptr, nullptr, 1, &it);
    EXPECT_EQ(names, "a a ");

    // A trailing name is ignored; the value's own flags are kept beside 7.
    KZRValue trailing = Literal({Str("b"), Flagged(Num(3), ERV_Owned), Str("c")});
    EXPECT_EQ(Read(trailing.pObj, "b"), "3:15");
    EXPECT_EQ(JS_OwnEntry(trailing.pObj, "c"), nullptr);

    // An instance-variable name lands in its slot with flags 7, not in the list.
    KZRValue slotted = Literal({Str("iv1"), Str("text"), Str("iv1"), Num(9)});
    EXPECT_EQ(JS_OwnEntry(slotted.pObj, "iv1"), nullptr);
    EXPECT_EQ(Show(*JS_PeekSlot(slotted.pObj, 1)), "9:7");

    // No pairs: the plain object. A name that is no string keys its entry by its value.
    KZRValue plain = Literal({});
    EXPECT_EQ(plain.pObj->m_pProperties->m_count, 6);
    KZRValue numbered = Literal({Num(5), Str("five")});
    KZRValue key = Num(5);
    RVariable* e = numbered.pObj->m_pProperties->Find(&key);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Show(e->m_value), "'five':7");
}

// An accessor pair from "@@NewProperty@@" (setter first) becomes a property through an
// object literal: reads run the getter and writes the setter; a side given no object is
// absent.
TEST_F(Helpers, AccessorPairsRunTheirGetterAndSetter)
{
    LoadObjectMode();
    KZObjectBase* getter = JS_SetupFunction(Answer, 0, false);
    KZObjectBase* setter = JS_SetupFunction(Store, 1, false);
    KZRValue sides[2] = {Obj(setter), Obj(getter)}, pair;
    F_JSNewProperty(pair, nullptr, nullptr, 2, sides);
    ASSERT_TRUE(JS_IsAccessorPair(&pair));
    EXPECT_EQ(JS_AccessorFunction(pair.pObj, 0), getter);
    EXPECT_EQ(JS_AccessorFunction(pair.pObj, 1), setter);
    EXPECT_EQ(RV_Kind(JS_PeekSlot(pair.pObj, 0)), (uint32_t)KIND_ACCESSOR);

    KZRValue obj = Literal({Str("p"), pair});
    EXPECT_EQ(Read(obj.pObj, "p"), "42:0");
    KZErrorCapture errors;
    KZRValue seven = Num(7);
    s_stored = 0;
    JS_Object_Put(obj.pObj, &seven, "p", false);
    EXPECT_EQ(s_stored, 7);
    EXPECT_EQ(errors.Count(), 0) << errors.Text();

    KZRValue onlyGetter[2] = {Num(1), Obj(getter)}, half;
    F_JSNewProperty(half, nullptr, nullptr, 2, onlyGetter);
    EXPECT_EQ(JS_AccessorFunction(half.pObj, 1), nullptr);
    KZRValue none;
    F_JSNewProperty(none, nullptr, nullptr, 0, nullptr);
    KZRValue empty = Literal({Str("q"), none});
    EXPECT_EQ(Read(empty.pObj, "q"), "undefined:0");
}

} // namespace
