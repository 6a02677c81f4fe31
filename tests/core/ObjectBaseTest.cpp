/*
 * Tests how objects store their variables and how objects, slot indices and value cells are
 * recycled. A variable slot leads to a cell in one of three places: a fixed slot array, a line of
 * cells arranged by a shared layout, or a hash map made on first use. Named properties form a
 * separate list, unless the name is a registered variable with a slot. The tests share global
 * pools and tables, so they restore what they change or run in a child process when they need
 * start-up state.
 */
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/ValuePool.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "gameloop/Instance.h"
#include "support/ChildProcess.h"
#include "support/Values.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An object stored like an instance: no slot array, new cells unset.
KZObjectBase* MapObject() { return KZObjectBase::Alloc(4, KIND_UNSET, false); }

TEST(ObjectSlots, MapStartsAtEightAndGrowsAtTheEighthVariable)
{
    EXPECT_EQ(CHashMapCalculateHash<int>(0), 1u); // slot 0 is stored under hash 1
    KZObjectBase* obj = MapObject();
    EXPECT_EQ(obj->m_pIdMap, nullptr); // made on first use
    // Asking for a cell creates it. Seven fit a map of 8; the eighth makes it grow to 16.
    for (int slot = 0; slot < 7; ++slot)
        obj->InternalGetKZVarRef(slot);
    EXPECT_EQ(obj->m_pIdMap->GetSize(), 8);
    EXPECT_EQ(obj->m_pIdMap->GetCount(), 7);
    obj->InternalGetKZVarRef(7);
    EXPECT_EQ(obj->m_pIdMap->GetSize(), 16);
    // Every cell survives the growth under its own slot.
    for (int slot = 0; slot < 8; ++slot)
        RV_SetReal(obj->InternalGetKZVarRef(slot), slot);
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(obj->InternalGetKZVarRef(slot)->val, slot);
    KZObjectBase::Free(obj);
}

TEST(ObjectSlots, NeverWrittenInstanceSlotIsUnsetAndStable)
{
    CInstance inst(0, 0, 100001, -1, false);
    // The first request makes the cell, and repeating it must return the same address, as callers
    // may hold on to the pointer.
    RValue* first = inst.InternalGetKZVarRef(42);
    EXPECT_EQ(first->kind, (uint32_t)KIND_UNSET);
    EXPECT_EQ(first->flags, 0);
    EXPECT_EQ(inst.InternalGetKZVarRef(42), first);
    EXPECT_EQ(inst.m_objectKind, (int)OBJECT_KIND_INSTANCE);
    EXPECT_GE(inst.m_slotIndex, 0);
}

TEST(ObjectSlots, NegativeSlotIsAnErrorAndNoCell)
{
    KZObjectBase* obj = MapObject();
    {
        KZErrorCapture errors;
        RValue* cell = obj->InternalGetKZVarRef(-1);
        // The caller still gets a cell it can use, so it need not test for null, but the object
        // gains no map and no variable.
        ASSERT_NE(cell, nullptr);
        EXPECT_STREQ(errors.Text(), "variable slot -1 out of range");
    }
    EXPECT_EQ(obj->m_pIdMap, nullptr);
    // GetSlotCell answers a bad slot with null, unlike InternalGetKZVarRef above.
    EXPECT_EQ(obj->GetSlotCell(-1), nullptr);
    KZObjectBase::Free(obj);
}

TEST(ObjectSlots, SlotArrayObjectsBoundTheirSlots)
{
    KZObjectBase* obj = KZObjectBase::Alloc(3, KIND_UNSET, true);
    ASSERT_NE(obj->m_slots, nullptr);
    EXPECT_EQ(obj->GetSlotCell(2), &obj->m_slots[2]);
    // With 3 slots the valid range is 0 to 2, and a slot beyond it yields null.
    EXPECT_EQ(obj->GetSlotCell(3), nullptr);
    EXPECT_EQ(obj->m_slots[0].kind, (uint32_t)KIND_UNSET);
    KZObjectBase::Free(obj);
}

TEST(SlotLayouts, PlacesSlotsInTheOrderTheyAreFirstStored)
{
    // The creator holds one reference and gives it up with Release; the layout is not deleted
    // directly.
    auto* layout = new CSlotLayout();
    EXPECT_EQ(layout->Place(7), 0u);
    EXPECT_EQ(layout->Place(2), 1u);
    // Placing a known slot again returns its old place and does not count it twice.
    EXPECT_EQ(layout->Place(7), 0u);
    EXPECT_EQ(layout->Place(5000), 2u); // far past the table: it grows, the places stay
    EXPECT_EQ(layout->PlaceOf(2), 1u);
    EXPECT_EQ(layout->PlaceOf(7), 0u);
    // Slots between or beyond the placed ones have no place, and asking does not give them one.
    for (int none : {3, 4999, 1 << 30, -1})
        EXPECT_EQ(layout->PlaceOf(none), CSlotLayout::NO_PLACE) << none;
    // Valid slots run from 0 to one below the limit; a refused slot leaves the count at 3.
    for (int bad : {-1, VARIABLE_SLOT_LIMIT})
        EXPECT_EQ(layout->Place(bad), CSlotLayout::NO_PLACE) << bad;
    EXPECT_EQ(layout->Count(), 3u);
    // SlotAt is the reverse of PlaceOf: place 1 leads back to slot 2.
    EXPECT_EQ(layout->SlotAt(1), 2);
    EXPECT_EQ(layout->SlotAt(2), 5000);
    layout->Release();
}

// Objects sharing a layout, as the instances of one object do.
TEST(SlotLayouts, LaterSharersFindEveryVariablePlacedAndCellsNeverMove)
{
    auto* layout = new CSlotLayout();
    KZObjectBase* first = MapObject();
    first->BindLayout(layout);
    // The first sharer makes cells for the places known at its first store, a line of four: its
    // fifth variable goes to the map.
    const std::vector<int> slots = {9, 3, 5, 6, 1};
    // The addresses are kept to show later that neither the map nor the second sharer moved them.
    std::vector<RValue*> cells;
    for (int slot : slots) {
        cells.push_back(first->InternalGetKZVarRef(slot));
        RV_SetReal(cells.back(), slot);
    }
    EXPECT_EQ(first->m_cellCount, 4u);
    ASSERT_NE(first->m_pIdMap, nullptr);
    // Slots 9, 3, 5 and 6 took places 0 to 3, the whole line. Slot 1 has place 4, past its end,
    // and is the one map entry.
    EXPECT_EQ(first->m_pIdMap->GetCount(), 1);

    KZObjectBase* second = MapObject();
    second->BindLayout(layout);
    // The values are negated, so a cell shared by mistake between the two objects would show the
    // wrong sign.
    for (int slot : slots)
        RV_SetReal(second->InternalGetKZVarRef(slot), -slot);
    EXPECT_EQ(second->m_pIdMap, nullptr);
    // The layout already knows five places when this object first stores, so its line is made with
    // 8 cells and it needs no map.
    EXPECT_EQ(second->m_cellCount, 8u);
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(first->InternalGetKZVarRef(slots[i]), cells[i]) << slots[i];
        EXPECT_EQ(cells[i]->val, slots[i]);
        EXPECT_EQ(second->PeekSlotCell(slots[i])->val, -slots[i]);
    }
    // Each variable once, by slot; a slot never stored has no cell.
    std::vector<int> order;
    // The walk merges both stores: slot 1 lies in the map yet comes first, ahead of the slots held
    // in the line.
    for (auto [slot, cell] : first->VarCellsBySlot())
        order.push_back(slot);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5, 6, 9}));
    EXPECT_EQ(first->PeekSlotCell(4), nullptr);

    // A sharer holding variables keeps its layout; the sharers keep the layout alive.
    auto* other = new CSlotLayout();
    // Changing layouts now would make the existing cells stand for other slots, so the call has no
    // effect.
    first->BindLayout(other);
    EXPECT_EQ(first->m_pLayout, layout);
    other->Release();
    // The creator's reference goes, but both objects still hold theirs, and the lookup below
    // depends on that.
    layout->Release();
    EXPECT_EQ(second->InternalGetKZVarRef(1)->val, -1.0);
    KZObjectBase::Free(first);
    EXPECT_EQ(first->m_pLayout, nullptr) << "a recycled object starts without a layout";
    KZObjectBase::Free(second);
}

TEST(ObjectRecycling, FreedPlainObjectComesBackEmptyAndRetyped)
{
    KZObjectBase* obj = KZObjectBase::Alloc(2, KIND_UNSET, true);
    // Remembered to show that the slot array stays with the object while it waits for reuse.
    RValue* slots = obj->m_slots;
    KZRValue text = Str("kept by the slot");
    COPY_RValue(&obj->m_slots[1], &text);
    RV_SetReal(obj->InternalGetKZVarRef(0), 1); // no map is used with a slot array, but may exist
    // Taken after the map cell was made, so freeing the object must lower it by exactly one.
    int32_t inUse = __rvalue.m_inUse;
    KZObjectBase::Free(obj);
    // Index -1 marks an object that is not registered.
    EXPECT_EQ(obj->m_slotIndex, -1);
    EXPECT_EQ(text.pRefString->m_refCount, 1); // the slot released its copy
    EXPECT_EQ(__rvalue.m_inUse, inUse - 1);    // the map cell went back to the pool
    EXPECT_EQ(obj->m_slots[1].kind, (uint32_t)KIND_UNDEFINED);

    // The size matches, so the freed object is handed out again with its old array, although no
    // array is asked for this time. Its slots are reset to the new kind with value 0.
    KZObjectBase* again = KZObjectBase::Alloc(2, KIND_NUMBER, false);
    EXPECT_EQ(again, obj);
    EXPECT_EQ(again->m_slots, slots);
    EXPECT_EQ(again->m_slots[1].kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(again->m_slots[1].v64, 0);
    EXPECT_GE(again->m_slotIndex, 0);
    KZObjectBase::Free(again);
    KZObjectBase::Free(again); // a second free of an unregistered object changes nothing
    KZObjectBase* first = KZObjectBase::Alloc(1, KIND_UNSET, false);
    KZObjectBase* second = KZObjectBase::Alloc(1, KIND_UNSET, false);
    // Had the double free listed the object twice, both calls would have returned it.
    EXPECT_EQ(first, obj);
    EXPECT_NE(second, obj);
    KZObjectBase::Free(first);
    KZObjectBase::Free(second);
}

TEST(ObjectRecycling, SlotTableGrowsByHalfAndReusesTheFreedIndexFirst)
{
    // A fresh process, so that the table starts at its start-up size.
    ChildResult r = RunInChild([] {
        g_slotObjects = {nullptr, 128, 0, 0}; // as at start-up (the parent's table is left alone)
        std::string seen;
        KZObjectBase* objects[300];
        for (int i = 0; i < 289; ++i) {
            objects[i] = KZObjectBase::Alloc(0, KIND_UNSET, false);
            // Looks at the capacity on both sides of each growth. Half is added each time: 128 +
            // 64 = 192, 192 + 96 = 288, 288 + 144 = 432. The table grows when an index equal to
            // its capacity is needed.
            if (i == 0 || i == 127 || i == 128 || i == 191 || i == 192 || i == 288)
                seen += std::to_string(i) + ":" + std::to_string(g_slotObjects.m_capacity) + " ";
        }
        int freed = objects[40]->m_slotIndex;
        KZObjectBase::Free(objects[40]);
        KZObjectBase* next = KZObjectBase::Alloc(0, KIND_UNSET, false);
        // Index 40 lies far below the end of the table, so getting it back shows that a freed
        // index is preferred to a new one.
        seen += next->m_slotIndex == freed ? "reused" : "not reused";
        printf("%s", seen.c_str());
    });
    EXPECT_EQ(r.out, "0:128 127:128 128:192 191:192 192:288 288:432 reused");
}

TEST(ObjectPool, NewBlockHandsOutCellsFromTheTop)
{
    ChildResult r = RunInChild([] {
        __rvalue = {nullptr, nullptr, 0, 0}; // as at start-up
        RValue* a = RValuePool_Get();
        RValue* b = RValuePool_Get();
        // The second cell lies one below the first. Two cells in use and 65533 free make 65535 in
        // the new block.
        printf("%d %d %d", (int)(a - b), __rvalue.m_inUse, __rvalue.m_freeCount);
        RValuePool_Give(b);
        RValue local;
        RValuePool_Give(&local); // not a pool cell: ignored
        int inUse = __rvalue.m_inUse;
        // One cell remains in use, as the local value was not counted. The cell given back last is
        // the next one handed out.
        printf(" %d %s", inUse, RValuePool_Get() == b ? "same" : "other");
    });
    EXPECT_EQ(r.out, "1 2 65533 1 same");
}

// Switches the global flag on for each of its tests and off again afterwards, so that the setting
// does not reach tests outside the fixture.
class ObjectProperties : public testing::Test {
protected:
    void SetUp() override { g_fJSGarbageCollection = true; }
    void TearDown() override { g_fJSGarbageCollection = false; }
};

TEST_F(ObjectProperties, AddStoresEachKindWithTheGivenFlags)
{
    KZObjectBase* obj = KZObjectBase::Alloc(0, KIND_UNSET, false);
    ASSERT_NE(obj->m_pProperties, nullptr);
    KZObjectBase* other = KZObjectBase::Alloc(0, KIND_UNSET, false);
    // A bool is stored as a number, 1 for true, while the 64-bit integer further down keeps a kind
    // of its own.
    obj->Add("flag", true, 7);
    obj->Add("count", 3, 1);
    obj->Add("big", 5000000000LL, 0);
    obj->Add("name", "Crush", 2);
    obj->Add("child", other, 0);
    obj->AddNull("nothing", 0);
    KZRValue shared = Str("shared");
    obj->Add("copy", shared, 4);
    obj->Add("copy", shared, 4); // replacing releases the old copy

    RValue* flag = obj->FindOrAllocValue("flag");
    EXPECT_EQ(flag->kind, (uint32_t)KIND_NUMBER);
    EXPECT_EQ(flag->val, 1.0);
    EXPECT_EQ(flag->flags, 7);
    EXPECT_EQ(obj->FindOrAllocValue("count")->val, 3.0);
    EXPECT_EQ(obj->FindOrAllocValue("big")->kind, (uint32_t)KIND_INT64);
    EXPECT_STREQ(RV_Text(obj->FindOrAllocValue("name")), "Crush");
    EXPECT_EQ(obj->FindOrAllocValue("child")->pObj, other);
    EXPECT_EQ(obj->FindOrAllocValue("nothing")->kind, (uint32_t)KIND_NULL);
    // One reference belongs to the local value and one to the property. A third would mean that
    // the second Add did not release the first copy.
    EXPECT_EQ(shared.pRefString->m_refCount, 2);
    // Eight calls but seven names, as the repeated name replaces its entry.
    EXPECT_EQ(obj->m_pProperties->m_count, 7);
    KZObjectBase::Free(obj);
    EXPECT_EQ(shared.pRefString->m_refCount, 1);
    // Freeing the holder did not free the child, which is released on its own.
    KZObjectBase::Free(other);
}

TEST_F(ObjectProperties, AddingATextTakenFromTheSamePropertyKeepsIt)
{
    // The text given may be the one the property holds now, which the replacement releases.
    KZObjectBase* obj = KZObjectBase::Alloc(0, KIND_UNSET, false);
    obj->Add("name", "Crush", 0);
    // The argument points into the string being replaced, so the new text must be copied before
    // the old one is released.
    obj->Add("name", RV_Text(obj->FindOrAllocValue("name")), 1);
    EXPECT_STREQ(RV_Text(obj->FindOrAllocValue("name")), "Crush");
    EXPECT_EQ(obj->FindOrAllocValue("name")->flags, 1);
    KZObjectBase::Free(obj);
}

TEST_F(ObjectProperties, AddingTheArrayAPropertyOwnsKeepsItTheOwner)
{
    KZObjectBase* obj = KZObjectBase::Alloc(0, KIND_UNSET, false);
    RValue* cell = obj->FindOrAllocValue("list");
    KZRValue one = Num(1);
    // Storing at index 0 turns the cell into an array whose owner is the cell itself.
    SET_RValue(cell, &one, 0);
    ASSERT_EQ(cell->pRefArray->m_pOwner, cell);
    // Source and target are the same cell here, so the array must survive its own replacement,
    // with one reference left at the end.
    obj->Add("list", *cell, 2);
    EXPECT_EQ(cell->pRefArray->m_refCount, 1);
    EXPECT_EQ(cell->pRefArray->m_pOwner, cell) << "as any assignment, the cell owns the array again";
    EXPECT_EQ(cell->flags, 2);
    KZObjectBase::Free(obj);
}

TEST_F(ObjectProperties, NamedSlotsGoToTheSlotNotTheList)
{
    // Emptying the name table makes the next registered name the first one, which gives the fixed
    // number 100001.
    g_VarNamesInstance.SetCapacity(0);
    ASSERT_EQ(Code_Variable_Find_Set("speed_x", VARIABLE_SCOPE_SELF, 1), 100001);
    KZObjectBase* obj = KZObjectBase::Alloc(2, KIND_UNSET, false);
    obj->Add("speed_x", 4.5, 0);
    // The number 100001 leads to slot 1, so the value lands in that cell and the property list
    // stays empty.
    EXPECT_EQ(obj->GetSlotCell(1)->val, 4.5);
    EXPECT_EQ(obj->m_pProperties->m_count, 0);
    KZObjectBase::Free(obj);
    g_VarNamesInstance.SetCapacity(0);
}

TEST_F(ObjectProperties, SetInstanceMakesAnObjectValueOfInstanceSlots)
{
    int saved = g_nInstanceVariables;
    // A small count makes the last valid slot easy to check; the real value is put back at the
    // end.
    g_nInstanceVariables = 5;
    RValue v;
    RV_Clear(&v);
    v.flags = 3;
    KZObjectBase* obj = KZSetInstance(&v);
    EXPECT_EQ(v.kind, (uint32_t)KIND_OBJECT);
    EXPECT_EQ(v.pObj, obj);
    // Making the value an object changes its kind and pointer but keeps the flags it had.
    EXPECT_EQ(v.flags, 3);
    EXPECT_EQ(obj->m_numSlots, 5);
    EXPECT_EQ(obj->GetSlotCell(4)->kind, (uint32_t)KIND_UNSET);
    KZObjectBase::Free(obj);
    g_nInstanceVariables = saved;
}

} // namespace
