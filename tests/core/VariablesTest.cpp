/*
 * Exercises variable reads and writes by numeric id: on one object, on targets that may match
 * several instances, on the global object and along a scope chain. Ids from 100000 up name slots,
 * so 100003 is slot 3, while small ids index the built-in table. The two built-ins registered here
 * record what they were called with, which lets a test see whether an access reached an accessor
 * and for which instance. Much of the state is process-wide (Run_Room, g_pGlobal, g_pScopeHead,
 * the built-in table), so the fixtures and tests put it back when they finish, and new tests have
 * to do the same.
 */
#include "containers/Buffer.h"
#include "containers/RValueBuffer.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "core/GameFlags.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/Instance.h"
#include "gameloop/InstanceVariables.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "support/Values.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace {

// A built-in variable "depth" stored per test in a plain number, read-only "id".
double s_depth = 0;
// Written by both depth accessors but not by GetId, so it tells whether a depth access ran and for
// which instance.
CInstance* s_lastSelf = nullptr;
bool GetDepth(CInstance* self, int, RValue* out)
{
    s_lastSelf = self;
    RV_SetReal(out, s_depth);
    return true;
}
bool SetDepth(CInstance* self, int, RValue* value)
{
    s_lastSelf = self;
    s_depth = REAL_RValue(value);
    return true;
}
// A null self gives -1, which is how a test sees that an object with no instance behind it was
// passed on as null.
bool GetId(CInstance* self, int, RValue* out)
{
    RV_SetReal(out, self ? self->i_id : -1);
    return true;
}

// Two objects (1 is a child of 0) and a running room.
class Variables : public testing::Test {
protected:
    void SetUp() override
    {
        Object_Init();
        // The two adds must yield indices 0 and 1, because the parent link below and the tests use
        // those numbers directly.
        Object_Add();
        Object_Add();
        // The parent is held both as an index and as a pointer, and the two have to name the same
        // object.
        Object_Data(1)->m_parentIndex = 0;
        Object_Data(1)->m_pParent = Object_Data(0);
        // Registration order fixes the ids: depth becomes 0 and id becomes 1, the literal numbers
        // used in the tests. The null setter is what makes id read-only.
        Variable_BuiltIn_Add("depth", GetDepth, SetDepth, true);
        Variable_BuiltIn_Add("id", GetId, nullptr, false);
        Run_Room = &m_room;
    }
    void TearDown() override
    {
        Run_Room = nullptr;
        m_room.ClearInstances();
        m_room.ClearDeactiveInstances();
        // These two lists are global, so an instance pointer left in one would carry over into the
        // next test.
        g_InstanceChangeArray.Clear();
        g_InstanceActivateDeactive.Clear();
        Object_Init();
        // Empties the built-in table, so that the next SetUp gets ids 0 and 1 for its two
        // variables again.
        FINALIZE_Variable_Main();
    }
    // Returns -999 when the lookup fails, so a test must not store that number as a real value.
    static double Read(int target, int id)
    {
        KZRValue out;
        return Variable_GetValue(target, id, ARRAY_INDEX_NONE, &out) ? REAL_RValue(&out) : -999;
    }
    // Takes a slot number, not an id: the value written through id 100003 is read with slot 3. The
    // kind is masked before the comparison, and a cell that holds no number gives -999.
    static double ReadSlot(CInstance* inst, int slot)
    {
        RValue* cell = inst->InternalGetKZVarRef(slot);
        return (cell->kind & KIND_MASK) == KIND_NUMBER ? cell->val : -999;
    }

    CRoom m_room;
};

TEST_F(Variables, DirectAccessByIdOnOneObject)
{
    // The third argument is the object index, here the parent object 0.
    CInstance* inst = m_room.AddInstance(0, 0, 0);
    KZRValue out, v = Num(12);
    EXPECT_TRUE(Variable_GetValue_Direct(inst, 100003, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.kind, (uint32_t)KIND_UNSET); // never written: unset, and still true
    EXPECT_TRUE(Variable_SetValue_Direct(inst, 100003, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(ReadSlot(inst, 3), 12.0);
    // Id 0 is the built-in depth, so this write runs SetDepth and lands in s_depth instead of a
    // slot.
    EXPECT_TRUE(Variable_SetValue_Direct(inst, 0, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(s_depth, 12.0);
    EXPECT_EQ(s_lastSelf, inst);
    EXPECT_FALSE(Variable_SetValue_Direct(inst, 1, ARRAY_INDEX_NONE, &v)); // no setter
    EXPECT_TRUE(Variable_GetValue_Direct(inst, 1, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, inst->i_id);
    // A plain object reaches the accessors with no instance behind it.
    KZObjectBase* plain = KZObjectBase::Alloc(1, KIND_UNSET, false);
    EXPECT_TRUE(Variable_GetValue_Direct(plain, 1, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, -1.0);
    // Ids that name nothing fail without calling anything.
    s_lastSelf = inst;
    // 2 is the first id after the two registered built-ins, and 99999 is the last one before the
    // slots start.
    for (int id : {-1, 2, 499, 9999, 10000, 99999})
        EXPECT_FALSE(Variable_GetValue_Direct(plain, id, ARRAY_INDEX_NONE, &out)) << id;
    // Had GetDepth run for the plain object, s_lastSelf would now be null.
    EXPECT_EQ(s_lastSelf, inst);
    // With two slots, 100001 is the last id that fits and 100002 the first that does not.
    KZObjectBase* slotted = KZObjectBase::Alloc(2, KIND_UNSET, true);
    EXPECT_FALSE(Variable_SetValue_Direct(slotted, 100002, ARRAY_INDEX_NONE, &v)); // past its slots
    EXPECT_TRUE(Variable_SetValue_Direct(slotted, 100001, ARRAY_INDEX_NONE, &v));
    KZObjectBase::Free(plain);
    KZObjectBase::Free(slotted);
}

TEST_F(Variables, ReadsByTarget)
{
    // The parent object's instance is added first, so a read from all instances finds its 4 before
    // the child's 5.
    CInstance* parent = m_room.AddInstance(0, 0, 0);
    CInstance* child = m_room.AddInstance(0, 0, 1);
    KZRValue v = Num(5);
    Variable_SetValue_Direct(child, 100000, ARRAY_INDEX_NONE, &v);
    RV_SetReal(&v, 4);
    Variable_SetValue_Direct(parent, 100000, ARRAY_INDEX_NONE, &v);

    EXPECT_EQ(Read(-3, 100000), 4.0); // the room's first live instance
    EXPECT_EQ(Read(1, 100000), 5.0);
    EXPECT_EQ(Read(child->i_id, 100000), 5.0);
    EXPECT_EQ(Read(-1, 100000), -999); // self and other are the caller's to resolve
    // A failed read raises this flag, which lets a caller tell a missing instance from a value.
    EXPECT_TRUE(g_fInstanceNotFound);
    EXPECT_EQ(Read(-2, 100000), -999);
    EXPECT_EQ(Read(-5, 100000), -999);
    EXPECT_EQ(Read(123456, 100000), -999);

    parent->i_deactivated = true; // readable by id, not by -3 or its object
    EXPECT_EQ(Read(parent->i_id, 100000), 4.0);
    EXPECT_EQ(Read(-3, 100000), 5.0);
    // With the parent instance deactivated, object 0 has no readable instance of its own, and the
    // search goes on to instances of its child object 1.
    EXPECT_EQ(Read(0, 100000), 5.0); // the child through its parent object
    // Marking hides an instance more fully than deactivating does: it can no longer be read even
    // by its own id.
    child->i_marked = true;
    EXPECT_EQ(Read(child->i_id, 100000), -999);
    EXPECT_EQ(Read(0, 100000), -999);
    EXPECT_TRUE(g_fInstanceNotFound);
    EXPECT_STREQ(Variable_GetObjectName(-3, 0), "<unknown_object>");
    // An instance id gives the name of the instance's object, even though this instance is
    // deactivated by now. A plain index such as 1 is looked up as an object directly, and -3 names
    // no single object.
    EXPECT_STREQ(Variable_GetObjectName(parent->i_id, 0), "__newobject0");
    EXPECT_STREQ(Variable_GetObjectName(1, 0), "__newobject1");
}

TEST_F(Variables, WritesByTargetAndTheirErrors)
{
    KZRValue v = Num(3);
    {
        // The room is still empty, so every write here fails. Only targets in the object index
        // range add a name to the message, and index 7, which has no object, prints as (null).
        KZErrorCapture errors;
        EXPECT_FALSE(Variable_SetValue(-3, 100000, ARRAY_INDEX_NONE, &v));
        EXPECT_STREQ(errors.Text(), "Unable to find any instance for object index '-3'");
        EXPECT_FALSE(Variable_SetValue(100777, 100000, ARRAY_INDEX_NONE, &v));
        EXPECT_STREQ(errors.Text(), "Unable to find any instance for object index '100777'");
        EXPECT_FALSE(Variable_SetValue(1, 100000, ARRAY_INDEX_NONE, &v));
        EXPECT_STREQ(errors.Text(), "Unable to find any instance for object index '1' name '__newobject1'");
        EXPECT_FALSE(Variable_SetValue(7, 100000, ARRAY_INDEX_NONE, &v));
        EXPECT_STREQ(errors.Text(), "Unable to find any instance for object index '7' name '(null)'");
        EXPECT_FALSE(Variable_SetValue(-1, 100000, ARRAY_INDEX_NONE, &v));
        // The write to -1 failed without an error, so the count stays at the four messages checked
        // above.
        EXPECT_EQ(errors.Count(), 4);
    }
    CInstance* a = m_room.AddInstance(0, 0, 0);
    CInstance* b = m_room.AddInstance(0, 0, 0);
    // Reading from -3 stops at the first live instance, but writing to it reaches all of them.
    EXPECT_TRUE(Variable_SetValue(-3, 100002, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(ReadSlot(a, 2), 3.0);
    EXPECT_EQ(ReadSlot(b, 2), 3.0);
    EXPECT_FALSE(Variable_SetValue(-3, 1, ARRAY_INDEX_NONE, &v)); // read-only built-in
    EXPECT_TRUE(Variable_SetValue(-3, 0, ARRAY_INDEX_NONE, &v));
    // b was added after a, and it is the last instance the setter was called for.
    EXPECT_EQ(s_lastSelf, b);
}

TEST_F(Variables, ObjectTargetsReachInstancesChangingObject)
{
    // An instance of another object changing into the child object this step: the id-based
    // write reaches it through the parent, the slot-based write only through its own index.
    CInstance* changing = new CInstance(0, 0, 100500, 1, false);
    g_InstanceChangeArray.Add(changing);
    CInstance* waking = new CInstance(0, 0, 100501, 1, false);
    g_InstanceActivateDeactive.Add(waking);
    KZRValue v = Num(8);
    EXPECT_TRUE(Variable_SetValue(0, 100001, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(ReadSlot(changing, 1), 8.0);
    EXPECT_EQ(ReadSlot(waking, 1), 8.0);
    RV_SetReal(&v, 9);
    // The slot-based calls take slot 1 where the id-based ones take 100001. The write succeeds
    // even though it reached no instance, so its result does not prove that anything was stored.
    EXPECT_TRUE(KZQSL_Variable_SetValue(0, 1, ARRAY_INDEX_NONE, &v)); // nobody of object 0 itself
    EXPECT_EQ(ReadSlot(changing, 1), 8.0);
    EXPECT_TRUE(KZQSL_Variable_SetValue(1, 1, ARRAY_INDEX_NONE, &v));
    EXPECT_EQ(ReadSlot(changing, 1), 9.0);
    EXPECT_EQ(ReadSlot(waking, 1), 8.0); // instances waiting for activation are not written
    KZRValue out;
    EXPECT_TRUE(KZQSL_Variable_GetValue(1, 1, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 9.0);
    // Unlike the write, a read that matches no instance fails, since it has no value to give.
    EXPECT_FALSE(KZQSL_Variable_GetValue(0, 1, ARRAY_INDEX_NONE, &out));
    EXPECT_FALSE(KZQSL_Variable_GetValue(-2, 1, ARRAY_INDEX_NONE, &out));
    EXPECT_FALSE(KZQSL_Variable_SetValue(-7, 1, ARRAY_INDEX_NONE, &v));
    // The lists are emptied before the deletes, so they never hold pointers to freed instances.
    g_InstanceChangeArray.Clear();
    g_InstanceActivateDeactive.Clear();
    delete changing;
    delete waking;
}

TEST_F(Variables, GlobalsAndDeclarations)
{
    Variable_Global_Init();
    EXPECT_EQ(globdecl.m_count, 10000);
    // A declaration is kept at index id - 100000. Index 12500 lies past the 10000 entries, so the
    // array grows, and to 13000 rather than just the 12501 needed.
    Variable_Global_Declare(112500);
    EXPECT_EQ(globdecl.m_count, 13000);
    EXPECT_TRUE(Variable_Global_Declared(112500));
    EXPECT_FALSE(Variable_Global_Declared(112499));
    EXPECT_FALSE(Variable_Global_Declared(5));
    Variable_Global_Declare(50); // built-in ids are ignored
    {
        KZErrorCapture errors;
        // The first id past the slot limit is refused with one error, and the array keeps its
        // size.
        Variable_Global_Declare(100000 + VARIABLE_SLOT_LIMIT);
        EXPECT_EQ(errors.Count(), 1);
    }
    EXPECT_EQ(globdecl.m_count, 13000);

    g_pGlobal = KZObjectBase::Alloc(4, KIND_UNSET, false);
    KZRValue v = Num(1), out;
    Variable_Global_SetVar(100001, ARRAY_INDEX_NONE, &v);
    // The first write to an unset global gives it flags 7.
    EXPECT_EQ(g_pGlobal->GetSlotCell(1)->flags, 7);
    // Setting other flags by hand shows that a second write changes the value but leaves the flags
    // alone.
    g_pGlobal->GetSlotCell(1)->flags = 1;
    Variable_Global_SetVar(100001, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(g_pGlobal->GetSlotCell(1)->flags, 1);
    EXPECT_TRUE(Variable_Global_GetVar(100001, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 1.0);
    EXPECT_FALSE(Variable_Global_GetVar(5, ARRAY_INDEX_NONE, &out));
    KZObjectBase::Free(g_pGlobal);
    g_pGlobal = nullptr;
    // With no global object a read simply fails, so it may be called before one is made.
    EXPECT_FALSE(Variable_Global_GetVar(100001, ARRAY_INDEX_NONE, &out));
}

TEST_F(Variables, SavedGlobalsRoundTripAndAMismatchChangesNothing)
{
    // The count is process-wide, so it is kept here and put back at the end for the tests that
    // follow.
    int savedCount = g_nGlobalVariables;
    g_nGlobalVariables = 3;
    Variable_Global_Init();
    Variable_Global_Declare(100001);
    g_pGlobal = KZObjectBase::Alloc(3, KIND_UNSET, false);
    KZRValue a = Str("kept"), b = Num(6);
    Variable_Global_SetVar(100000, ARRAY_INDEX_NONE, &a);
    Variable_Global_SetVar(100002, ARRAY_INDEX_NONE, &b);
    IBuffer buffer;
    Variable_Global_Serialise(&buffer);

    KZRValue changed = Num(-1);
    // The value and the declarations are spoilt after saving, so a match further down can only
    // come from the buffer.
    Variable_Global_SetVar(100000, ARRAY_INDEX_NONE, &changed);
    globdecl.setLength(0);
    buffer.Seek(0, 0);
    ASSERT_TRUE(Variable_Global_DeSerialise(&buffer));
    EXPECT_STREQ(RV_Text(g_pGlobal->GetSlotCell(0)), "kept");
    // Slot 1 was declared but never written, and it comes back unset, not as zero.
    EXPECT_EQ(g_pGlobal->GetSlotCell(1)->kind, (uint32_t)KIND_UNSET);
    EXPECT_EQ(g_pGlobal->GetSlotCell(2)->val, 6.0);
    EXPECT_TRUE(Variable_Global_Declared(100001));
    EXPECT_EQ(globdecl.m_count, 10000);

    g_nGlobalVariables = 4; // the game changed since the save
    // Slot 2 now holds -1 while the save holds 6, so a refused load that had already stored values
    // would show up as 6.
    Variable_Global_SetVar(100002, ARRAY_INDEX_NONE, &changed);
    buffer.Seek(0, 0);
    {
        KZErrorCapture errors;
        EXPECT_FALSE(Variable_Global_DeSerialise(&buffer));
        EXPECT_STREQ(errors.Text(), "Save game format has changed");
    }
    EXPECT_EQ(g_pGlobal->GetSlotCell(2)->val, -1.0);
    // A save cut short changes nothing either.
    g_nGlobalVariables = 3;
    IBuffer cut;
    KZRValue three = Num(3);
    // The count of 3 matches, so the load gets past that check and then runs out of data after one
    // value. Had it stored values as it read them, slot 0 would hold 1 instead of "kept".
    cut.Write(eBuffer_S32, &three);
    Num(1).Serialise(&cut);
    cut.Seek(0, 0);
    EXPECT_FALSE(Variable_Global_DeSerialise(&cut));
    EXPECT_STREQ(RV_Text(g_pGlobal->GetSlotCell(0)), "kept");

    KZObjectBase::Free(g_pGlobal);
    g_pGlobal = nullptr;
    g_nGlobalVariables = savedCount;
}

TEST_F(Variables, RegistryHoldsFiveHundred)
{
    // Drops the two built-ins from SetUp, so that exactly 500 new ones fit.
    FINALIZE_Variable_Main();
    char name[16];
    for (int i = 0; i < 500; ++i) {
        snprintf(name, sizeof name, "bv%d", i);
        Variable_BuiltIn_Add(name, GetDepth, nullptr, false);
    }
    EXPECT_EQ(builtin_numb, 500);
    // The overflow is reported on stderr and not through the error capture used elsewhere, and the
    // extra name is dropped.
    testing::internal::CaptureStderr();
    Variable_BuiltIn_Add("one_too_many", GetDepth, nullptr, false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("INTERNAL ERROR: Adding too many variables"), std::string::npos);
    EXPECT_EQ(builtin_numb, 500);
    EXPECT_EQ(Variable_BuiltIn_Find("bv499"), 499);
    EXPECT_EQ(Variable_BuiltIn_Find("one_too_many"), -1);
    // Ids on both sides of the table, 500 and -1, give a placeholder text, so the result can be
    // printed without a null check.
    EXPECT_STREQ(Variable_BuiltIn_Find_Name(500), "<unknown built-in variable>");
    EXPECT_STREQ(Variable_BuiltIn_Find_Name(-1), "<unknown built-in variable>");
}

// It is never called here: only its address matters, as the value expected under [[Call_Cpp]].
void F_Nothing(RValue&, CInstance*, CInstance*, int, RValue*) {}

TEST_F(Variables, ObjectModeGlobalsFallBackToPropertiesAndFunctions)
{
    g_fJSGarbageCollection = true;
    g_pGlobal = new KZObjectBase(1, KIND_UNSET); // as the loader makes it: no slot array
    // The id is far from the object's one slot, so the read has to turn it back into a name and
    // search the property list.
    int propId = Variable_FindName("gv_named_property");
    RVariable* prop = CVariableList::Alloc("gv_named_property");
    KZSetString(&prop->m_value, "shared");
    g_pGlobal->m_pProperties->Add(prop);
    {
        KZRValue a, b;
        EXPECT_TRUE(Variable_Global_GetVar(propId, ARRAY_INDEX_NONE, &a));
        EXPECT_TRUE(Variable_Global_GetVar(propId, ARRAY_INDEX_NONE, &b));
        EXPECT_STREQ(RV_Text(&a), "shared");
        // One count belongs to the property and one each to a and b.
        EXPECT_EQ(prop->m_value.pRefString->m_refCount, 3); // counted copies, released below
    }
    EXPECT_STREQ(RV_Text(&prop->m_value), "shared");

    Function_Add("gv_builtin_function", F_Nothing, 0, false);
    int fnId = Variable_FindName("gv_builtin_function");
    KZRValue fn;
    // No property has this name, so the read falls back to the function table and wraps the
    // function in an object.
    EXPECT_TRUE(Variable_Global_GetVar(fnId, ARRAY_INDEX_NONE, &fn));
    ASSERT_EQ(fn.kind, (uint32_t)KIND_OBJECT);
    RValue* call = fn.pObj->FindOrAllocValue("[[Call_Cpp]]");
    EXPECT_EQ(call->kind, (uint32_t)KIND_PTR);
    EXPECT_EQ(call->ptr, (void*)F_Nothing);
    KZObjectBase::Free(fn.pObj);
    FINALIZE_Code_Function();
    // Made with new, so it is deleted, while objects from Alloc go back through Free.
    delete g_pGlobal;
    g_pGlobal = nullptr;
    g_fJSGarbageCollection = false;
}

// Builds a chain of two objects searched from g_pScopeHead: a frame with two slots, then an outer
// object with none. TearDown clears the head before freeing them, so it never points at a freed
// object.
class ScopeChain : public testing::Test {
protected:
    void SetUp() override
    {
        g_fJSGarbageCollection = true;
        m_frame = KZObjectBase::Alloc(2, KIND_UNSET, true);
        m_outer = KZObjectBase::Alloc(0, KIND_UNSET, false);
        m_frame->m_pScopeNext = m_outer;
        g_pScopeHead = m_frame;
    }
    void TearDown() override
    {
        g_pScopeHead = nullptr;
        KZObjectBase::Free(m_frame);
        KZObjectBase::Free(m_outer);
        g_fJSGarbageCollection = false;
    }
    KZObjectBase* m_frame;
    KZObjectBase* m_outer;
};

TEST_F(ScopeChain, FindsTheFirstSetVariableAndWritesWhereItLives)
{
    int id = Variable_FindName("scope_outer_var");
    KZRValue v = Num(1), out;
    // This stores 1 under the id, and the entry added below holds 2 under the name. Reading 2
    // shows that the scope search goes by name.
    m_outer->m_pProperties->SetVar(id, ARRAY_INDEX_NONE, &v);
    RVariable* named = CVariableList::Alloc("scope_outer_var");
    RV_SetReal(&named->m_value, 2);
    m_outer->m_pProperties->Add(named);
    EXPECT_TRUE(Variable_Scope_GetVar(id, ARRAY_INDEX_NONE, &out));
    EXPECT_EQ(out.val, 2.0); // found by name in the outer object's list
    RV_SetReal(&v, 3);
    Variable_Scope_SetVar(id, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(named->m_value.val, 3.0);
    EXPECT_EQ(named->m_value.flags, 0); // an existing value keeps its flags

    // A slot of the head frame: first written there, with flags 7.
    Variable_Scope_SetVar(100001, ARRAY_INDEX_NONE, &v);
    EXPECT_EQ(m_frame->m_slots[1].val, 3.0);
    EXPECT_EQ(m_frame->m_slots[1].flags, 7);
    m_frame->m_slots[1].flags = 0;
    EXPECT_FALSE(Variable_Scope_DeleteVar(100001, ARRAY_INDEX_NONE)); // not configurable
    EXPECT_EQ(m_frame->m_slots[1].val, 3.0);
    m_frame->m_slots[1].flags = ERV_Configurable;
    EXPECT_TRUE(Variable_Scope_DeleteVar(100001, ARRAY_INDEX_NONE));
    // Deleting a slot variable leaves its cell in place and only makes it unset.
    EXPECT_EQ(m_frame->m_slots[1].kind, (uint32_t)KIND_UNSET);
    EXPECT_TRUE(Variable_Scope_DeleteVar(100001, ARRAY_INDEX_NONE)); // found nowhere
    EXPECT_FALSE(Variable_Scope_GetVar(100001, ARRAY_INDEX_NONE, &out) && out.kind != KIND_UNSET);
}

TEST_F(ScopeChain, IdsBelowTheUserRangeNameNoSlot)
{
    // Ids from a script may be anything; those below the user range never reach a slot.
    KZRValue v = Num(4), out;
    // The two lowest ids do not fit in an int once 100000 is subtracted, so the range has to be
    // checked on the id itself. 99999 would give slot -1.
    for (int id : {INT_MIN, INT_MIN + 99999, -1, 99999}) {
        Variable_Scope_SetVar(id, ARRAY_INDEX_NONE, &v);
        EXPECT_FALSE(Variable_Scope_GetVar(id, ARRAY_INDEX_NONE, &out)) << id;
        // Deleting a variable that is found nowhere counts as success.
        EXPECT_TRUE(Variable_Scope_DeleteVar(id, ARRAY_INDEX_NONE)) << id;
    }
    EXPECT_EQ(m_frame->m_slots[0].kind, (uint32_t)KIND_UNSET);
    EXPECT_EQ(m_frame->m_slots[1].kind, (uint32_t)KIND_UNSET);
}

} // namespace
