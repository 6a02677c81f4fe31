// Variable push, pop and duplicate over a running room: stores and reads of every scope,
// read back through the variable layer, stores to the object values on the stack in both
// orders of value and access, and the messages of failed accesses.
#include "BytecodeGame.h"
#include "js/ObjectModeGame.h"

#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/Object.h"

#include <functional>

namespace {

using bc::Ref;
using bc::USER;
// With this bit in the reference, the small scopes 2 and 3 in the cases below reach the instances
// USER + 2 and USER + 3.
constexpr uint32_t ADD_ID = 0x40000000u;
// This word and the next are each followed by a reference naming the variable. The delete form
// leaves a result on the stack that the cases store in global 0: 0 for an unset local, 1 once the
// -12 form has touched it.
constexpr uint32_t DELETE_LOCAL = bc::Word(5, 5, 8, -7, true);
constexpr uint32_t UNDEFINE_CHAIN = bc::Word(5, 5, 9, -12, true);

// Booleans count as numbers because the delete form's result is read through here too. Any other
// kind gives -1, which no case expects, so it shows up as a mismatch.
double Number(KZObjectBase* obj, int id, int index = ARRAY_INDEX_NONE)
{
    KZRValue v;
    EXPECT_TRUE(Variable_GetValue_Direct(obj, id, index, &v));
    return RV_Kind(&v) == KIND_NUMBER || RV_Kind(&v) == KIND_BOOL ? v.val : -1.0;
}

class VariableAccess : public BytecodeGame {
public:
    // Instance ids start from USER, so Inst(1) is the instance with id USER + 1.
    CInstance* Inst(int n) { return Instance_Find(USER + n); }
    double Global(int slot) { return Number(g_pGlobal, USER + slot); }
};

// The cases share one loaded room and run in table order, and some rely on what earlier ones
// stored. The -8 read from self expects the 18 stored by the undeclared -6 case, and the -3 read
// expects the 13 that the object index case left in the first instance. Moving or removing a case
// can therefore break a later one.
TEST_F(VariableAccess, EveryScopeStoresAndReadsThroughTheVariableLayer)
{
    struct SCase {
        const char* what;
        std::function<void(CAsm&)> code;
        std::function<double(VariableAccess*)> read;
        double expected;
    };
    const SCase cases[] = {
        {"self", [](CAsm& a) { a.PushNumber(11).PopV(-1, Ref(USER)); }, [](VariableAccess* t) { return Number(t->Inst(1), USER); }, 11},
        {"other", [](CAsm& a) { a.PushNumber(12).PopV(-2, Ref(USER)); }, [](VariableAccess* t) { return Number(t->Inst(3), USER); }, 12},
        {"object index: every instance",
         [](CAsm& a) { a.PushNumber(13).PopV(0, Ref(USER + 1)); },
         [](VariableAccess* t) { return Number(t->Inst(1), USER + 1) + Number(t->Inst(2), USER + 1); }, 26},
        {"instance id in the word",
         [](CAsm& a) { a.PushNumber(14).PopV(2, Ref(USER + 1, bc::NO_INDEX | bc::SCOPE_IN_WORD | ADD_ID)); },
         [](VariableAccess* t) { return Number(t->Inst(2), USER + 1); }, 14},
        {"instance id popped",
         [](CAsm& a) { a.PushNumber(15).PushI(3).PopV(0, Ref(USER + 1, bc::NO_INDEX | ADD_ID)); },
         [](VariableAccess* t) { return Number(t->Inst(3), USER + 1); }, 15},
        {"global", [](CAsm& a) { a.PushNumber(16).PopV(-5, Ref(USER + 3)); }, [](VariableAccess* t) { return t->Global(3); }, 16},
        {"-6 declared global", [](CAsm& a) { a.PushNumber(17).PopV(-6, Ref(USER + 2)); },
         [](VariableAccess* t) { return t->Global(2); }, 17},
        {"-6 undeclared: self", [](CAsm& a) { a.PushNumber(18).PopV(-6, Ref(USER)); },
         [](VariableAccess* t) { return Number(t->Inst(1), USER); }, 18},
        {"local, read back",
         [](CAsm& a) { a.PushNumber(19).PopV(-7, Ref(USER + 1)).PushV(-7, Ref(USER + 1)).PopV(-5, Ref(USER)); },
         [](VariableAccess* t) { return t->Global(0); }, 19},
        {"-8 with the local slot set",
         [](CAsm& a) { a.PushNumber(20).PopV(-7, Ref(USER + 2)).PushV(-8, Ref(USER + 2)).PopV(-5, Ref(USER)); },
         [](VariableAccess* t) { return t->Global(0); }, 20},
        {"-8 without it: self", [](CAsm& a) { a.PushV(-8, Ref(USER)).PopV(-5, Ref(USER)); },
         [](VariableAccess* t) { return t->Global(0); }, 18},
        {"-3 reads the first instance", [](CAsm& a) { a.PushV(-3, Ref(USER + 1)).PopV(-5, Ref(USER)); },
         [](VariableAccess* t) { return t->Global(0); }, 13},
        {"array element, index popped",
         [](CAsm& a) {
             // The index is pushed after the value, so it lies on top when the store takes it.
             a.PushNumber(21).PushI(5).PopV(-1, Ref(USER + 3, bc::SCOPE_IN_WORD));
             // The read needs its own copy of the index, as the store used up the first. Global 0
             // and element 5 then both hold 21, which gives the expected 42.
             a.PushI(5).PushV(-1, Ref(USER + 3, bc::SCOPE_IN_WORD)).PopV(-5, Ref(USER));
         },
         [](VariableAccess* t) { return t->Global(0) + Number(t->Inst(1), USER + 3, 5); }, 42},
        {"delete form of an unset local",
         [](CAsm& a) { a.W(DELETE_LOCAL).W(Ref(USER + 4)).PopV(-5, Ref(USER)); },
         [](VariableAccess* t) { return t->Global(0); }, 0},
        {"undefined form of -12, then the delete form of -7",
         [](CAsm& a) { a.W(UNDEFINE_CHAIN).W(Ref(USER + 4)).W(DELETE_LOCAL).W(Ref(USER + 4)).PopV(-5, Ref(USER)); },
         [](VariableAccess* t) { return t->Global(0); }, 1},
    };
    std::vector<CAsm> blocks(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        cases[i].code(blocks[i]);
    Load(RoomGame(blocks));
    // Scope -6 goes to the global only for a declared name, so this has to happen before the
    // blocks run. USER is left undeclared, and the -6 case on it falls back to self.
    Variable_Global_Declare(USER + 2);
    KZErrorCapture errors;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Instance 1 runs as self and instance 3 as other, which is why the -1 cases read back
        // from Inst(1) and the -2 case from Inst(3).
        Run((int)i, Inst(1), Inst(3));
        EXPECT_STREQ(errors.Text(), "") << cases[i].what;
        EXPECT_EQ(cases[i].read(this), cases[i].expected) << cases[i].what;
    }
}

TEST_F(VariableAccess, FailedAccessesNameScopeVariableAndIndex)
{
    std::vector<CAsm> blocks(3);
    blocks[0].PushLocal(USER + 3).PopNull();
    blocks[1].PushV(-4, Ref(USER)).PopNull();
    blocks[2].PushNumber(1).PopV(-3, Ref(USER));
    Load(RoomGame(blocks));
    // Names are looked up under the code entry that uses them: c0 for block 0 and c2 for block 2.
    // Reordering the blocks means changing these as well. The message also prints the numeric id,
    // USER + 3 being 100003.
    const std::string local = Code_Variable_Find_Name("c0", VARIABLE_SCOPE_LOCAL, USER + 3);
    const std::string field = Code_Variable_Find_Name("c2", -3, USER);
    const std::string expected[] = {
        "local variable " + local + "(100003, -2147483648) not set before reading it.",
        std::string("Unable to find any instance for object index '-4' name '") + Object_Name(-4) + "'",
        "Pop :: Execution Error - Variable references invalid object (-3)." + field,
    };
    for (int i = 0; i < 3; ++i) {
        // A fresh capture for each block keeps the messages apart, so each count is 1 and each
        // text can be compared whole.
        KZErrorCapture errors;
        Run(i, Inst(1), Inst(3));
        EXPECT_EQ(errors.Count(), 1) << i;
        EXPECT_EQ(errors.Text(), expected[i]) << i;
    }
}

// Stores to a property of the object value on the stack (-9) and to a keyed element (-10), in
// both forms: the value on top (pop.i.v), or the access on top (pop.v.v), where the object (and
// key) belong to the access and lie above the value. Global 0 holds the object; the game's
// instance-variable name "iv2" names slot 2.
class VariableAccessObjects : public ObjectMode {};

// The value is 7 in each case and only the push order differs. For -9 it is object then value, or
// value then object; for -10 it is key, object, value, or value, key, object. A handler that took
// the operands in the wrong order would store the wrong thing or fail.
TEST_F(VariableAccessObjects, StoresTakeTheObjectsWithTheAccessInBothForms)
{
    // The two forms differ in the second argument alone: 2 when the value is on top, 5 when the
    // access is.
    const uint32_t VALUE_ON_TOP_9 = bc::Word(5, 2, 5, -9, true), ACCESS_ON_TOP_9 = bc::Word(5, 5, 5, -9, true);
    const uint32_t VALUE_ON_TOP_10 = bc::Word(5, 2, 5, -10, true), ACCESS_ON_TOP_10 = bc::Word(5, 5, 5, -10, true);
    // SLOTS objects already hold a value in slot 2, so the store overwrites it. PLAIN objects
    // start without the property, so the store has to create it under its name or key.
    enum EObject { SLOTS, PLAIN };
    const struct {
        const char* what;
        EObject object;
        std::function<void(CAsm&)> code;
        const char* property; // read back by name; null: slot 2
    } cases[] = {
        {"-9, value on top, existing slot", SLOTS, [&](CAsm& a) { a.PushGlobal(USER).PushNumber(7).W(VALUE_ON_TOP_9).W(Ref(USER + 2)); }, nullptr},
        {"-9, access on top, existing slot", SLOTS, [&](CAsm& a) { a.PushNumber(7).PushGlobal(USER).W(ACCESS_ON_TOP_9).W(Ref(USER + 2)); }, nullptr},
        {"-9, value on top, new name", PLAIN, [&](CAsm& a) { a.PushGlobal(USER).PushNumber(7).W(VALUE_ON_TOP_9).W(Ref(USER + 2)); }, "iv2"},
        {"-9, access on top, new name", PLAIN, [&](CAsm& a) { a.PushNumber(7).PushGlobal(USER).W(ACCESS_ON_TOP_9).W(Ref(USER + 2)); }, "iv2"},
        {"-10, value on top", PLAIN, [&](CAsm& a) { a.PushNumber(3).PushGlobal(USER).PushNumber(7).W(VALUE_ON_TOP_10).W(Ref(0)); }, "3"},
        {"-10, access on top", PLAIN, [&](CAsm& a) { a.PushNumber(7).PushNumber(3).PushGlobal(USER).W(ACCESS_ON_TOP_10).W(Ref(0)); }, "3"},
    };
    std::vector<CAsm> blocks(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        cases[i].code(blocks[i]);
    Load(ObjectModeGame(blocks));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each case gets a new object, so a 7 stored by an earlier case cannot make a later one
        // pass.
        KZObjectBase* obj = nullptr;
        if (cases[i].object == SLOTS) {
            obj = KZObjectBase::Alloc(4, KIND_UNSET, true);
            RValue* slot = obj->GetSlotCell(2);
            // The slot starts as a real 0 with its flags set, so it counts as an existing writable
            // property, and the 7 read back can only come from the store.
            RV_SetReal(slot, 0.0);
            slot->flags = ERV_Enumerable | ERV_Configurable | ERV_Writable;
        } else {
            RValue v;
            RV_Clear(&v);
            obj = KZSetInstance(&v);
            JS_StandardObjectStart(obj);
        }
        KZRValue held = Obj(obj);
        // Each block fetches the object through global 0, so it must be in place before the run.
        Variable_Global_SetVar(USER, ARRAY_INDEX_NONE, &held);
        KZErrorCapture errors;
        Run((int)i);
        EXPECT_EQ(errors.Count(), 0) << cases[i].what << ": " << errors.Text();
        EXPECT_FALSE(g_fDoExceptionUnwind) << cases[i].what;
        // A null property reads slot 2 directly, without a name lookup. The others are read by
        // name, which also proves that the store used the right one, such as "3" for the numeric
        // key 3.
        EXPECT_EQ(cases[i].property ? Read(obj, cases[i].property) : Show(*obj->GetSlotCell(2)), "7:7") << cases[i].what;
    }
}

} // namespace
