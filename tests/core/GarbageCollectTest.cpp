/*
 * Tests the mark and sweep pass over registered objects. It marks from the roots, which are the
 * global object, the instances of the running room and any registered marker functions, and then
 * frees what was not reached. Called with null it collects; called with an object it frees nothing
 * and returns true if that object is unreachable. Objects carry their place in g_slotObjects, and
 * that place is how the tests tell a kept object from a freed one.
 */
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"
#include "support/Values.h"

#include <gtest/gtest.h>

namespace {

// Object/GC mode with a global object and no room; every pass frees what the test left
// unreachable.
class Collector : public testing::Test {
protected:
    void SetUp() override
    {
        g_fJSGarbageCollection = true;
        g_pGlobal = KZObjectBase::Alloc(4, KIND_UNSET, false);
    }
    void TearDown() override
    {
        // The roots go first, room and then global object, so the pass below finds nothing to hold
        // on to.
        Run_Room = nullptr;
        KZObjectBase::Free(g_pGlobal);
        g_pGlobal = nullptr;
        MarkAndSweep(nullptr); // whatever the test left behind
        // Switched off last, because the pass does nothing while this flag is false.
        g_fJSGarbageCollection = false;
    }

    static KZObjectBase* NewObject() { return KZObjectBase::Alloc(2, KIND_UNSET, false); }
    // Writes pointer and kind straight into the cell. The kind matters as much as the pointer,
    // since marking goes by it.
    static void Refer(KZObjectBase* from, int slot, KZObjectBase* to, uint32_t kind = KIND_OBJECT)
    {
        RValue* cell = from->GetSlotCell(slot);
        cell->pObj = to;
        cell->kind = kind;
    }
    static bool Registered(KZObjectBase* obj, int index)
    {
        // The index is tested first, as a freed object has -1 and must not be used to read the
        // table.
        return index >= 0 && g_slotObjects.m_pEntries[index] == obj && obj->m_slotIndex == index;
    }
};

TEST_F(Collector, UnreachableCycleIsFreedReachableChainKept)
{
    KZObjectBase* a = NewObject();
    KZObjectBase* b = NewObject();
    Refer(a, 0, b);
    // The two hold each other but no root leads to them. Local variables such as a and b do not
    // count as roots.
    Refer(b, 0, a);
    KZObjectBase* kept = NewObject();
    KZObjectBase* keptChild = NewObject();
    Refer(g_pGlobal, 3, kept);
    Refer(kept, 1, keptChild);
    Refer(keptChild, 0, kept); // a cycle that is reachable
    // Noted before the pass, which sets the index of a freed object to -1.
    int ia = a->m_slotIndex, ib = b->m_slotIndex;

    EXPECT_FALSE(MarkAndSweep(nullptr));
    EXPECT_EQ(g_slotObjects.m_pEntries[ia], nullptr);
    EXPECT_EQ(g_slotObjects.m_pEntries[ib], nullptr);
    EXPECT_EQ(a->m_slotIndex, -1); // plain objects wait on the free list
    EXPECT_EQ(b->m_slotIndex, -1);
    EXPECT_TRUE(Registered(kept, kept->m_slotIndex));
    EXPECT_TRUE(Registered(keptChild, keptChild->m_slotIndex));
    EXPECT_TRUE(Registered(g_pGlobal, g_pGlobal->m_slotIndex));
}

TEST_F(Collector, AccessorValueKeepsItsPairAlive)
{
    KZObjectBase* holder = NewObject();
    KZObjectBase* pair = NewObject();
    pair->m_objectKind = OBJECT_KIND_ACCESSOR;
    Refer(g_pGlobal, 0, holder);
    // The pair hangs on a cell of kind KIND_ACCESSOR, so marking must follow that kind as well as
    // plain objects.
    Refer(holder, 0, pair, KIND_ACCESSOR);
    KZObjectBase* orphan = NewObject();
    orphan->m_objectKind = OBJECT_KIND_ACCESSOR; // deleted, not recycled, when unreachable
    // The orphan is deleted by the pass, so its index has to be read now and the object not
    // touched afterwards.
    int io = orphan->m_slotIndex;
    MarkAndSweep(nullptr);
    EXPECT_TRUE(Registered(pair, pair->m_slotIndex));
    EXPECT_EQ(g_slotObjects.m_pEntries[io], nullptr);
}

TEST_F(Collector, PropertyKeysAndArraysKeepObjectsAlive)
{
    KZObjectBase* keyed = NewObject();
    KZObjectBase* inArray = NewObject();
    KZObjectBase* nested = NewObject();
    ASSERT_NE(g_pGlobal->m_pProperties, nullptr);
    RValue key = {{0}, 0, KIND_OBJECT};
    key.pObj = keyed;
    // The object is reachable only as the key of this property, not through a slot.
    g_pGlobal->m_pProperties->Add(CVariableList::Alloc(&key));
    // An array held by a global, holding an object and an array that holds itself and another.
    KZRValue array, inner;
    KZRValue objValue;
    objValue.kind = KIND_OBJECT;
    objValue.pObj = inArray;
    SET_RValue(&array, &objValue, 0);
    objValue.pObj = nested;
    SET_RValue(&inner, &objValue, 1);
    // The array becomes an element of itself, so marking has to notice arrays it has already
    // visited or it would not end.
    SET_RValue(&inner, &inner, 0);
    SET_RValue(&array, &inner, ARRAY_INDEX_ROW);
    SET_RValue(g_pGlobal->GetSlotCell(1), &array, ARRAY_INDEX_NONE);
    // The local lets go of the nested object, which is then held through the arrays.
    objValue.kind = KIND_UNDEFINED;

    MarkAndSweep(nullptr);
    EXPECT_TRUE(Registered(keyed, keyed->m_slotIndex));
    EXPECT_TRUE(Registered(inArray, inArray->m_slotIndex));
    EXPECT_TRUE(Registered(nested, nested->m_slotIndex));
}

TEST_F(Collector, ObjectsHeldInPlacedCellsAreKept)
{
    auto* layout = new CSlotLayout();
    g_pGlobal->BindLayout(layout);
    // Gives up the test's own reference; from here the binding has to keep the layout alive.
    layout->Release();
    KZObjectBase* kept = NewObject();
    KZObjectBase* dropped = NewObject();
    Refer(g_pGlobal, 2, kept);
    ASSERT_NE(g_pGlobal->m_pCells, nullptr);
    int id = dropped->m_slotIndex;
    MarkAndSweep(nullptr);
    EXPECT_TRUE(Registered(kept, kept->m_slotIndex));
    EXPECT_EQ(g_slotObjects.m_pEntries[id], nullptr);
}

TEST_F(Collector, RunningRoomInstancesAreRootsOthersNeedARegisteredRoot)
{
    // Static, so that the lambda can use it without a capture and still convert to a plain
    // function pointer.
    static KZObjectBase* s_carried = nullptr;
    CRoom room;
    CInstance* inst = room.AddInstance(0, 0, -1);
    KZObjectBase* owned = NewObject();
    Refer(inst, 5, owned);
    KZObjectBase* carried = NewObject(); // e.g. held by an instance carried to the next room
    s_carried = carried;
    TGCRootMarker marker = [](uint8_t* map, int length) { s_carried->Mark4GC(map, length); };
    ASSERT_TRUE(GC_AddRoots(marker));

    // No room running: the registered root still holds; the instance's object does not.
    EXPECT_TRUE(MarkAndSweep(owned));
    // False means reachable: the marker leads to this object, while the true above reports the
    // instance's object as unreachable.
    EXPECT_FALSE(MarkAndSweep(carried));
    // From here the chain runs from room to instance to slot 5, and the owned object counts as
    // reachable.
    Run_Room = &room;
    EXPECT_FALSE(MarkAndSweep(owned)); // asking frees nothing
    MarkAndSweep(nullptr);
    EXPECT_TRUE(Registered(inst, inst->m_slotIndex));
    EXPECT_TRUE(Registered(owned, owned->m_slotIndex));
    EXPECT_TRUE(Registered(carried, carried->m_slotIndex));

    // The marker was the one thing holding the carried object, so the next pass frees it.
    GC_RemoveRoots(marker);
    int ic = carried->m_slotIndex;
    MarkAndSweep(nullptr);
    EXPECT_EQ(g_slotObjects.m_pEntries[ic], nullptr);
    // Cleared while the room still exists, so that no pass can walk a room whose instances are
    // gone.
    Run_Room = nullptr;
    room.ClearInstances();
}

TEST_F(Collector, LongChainIsMarkedWithoutDeepRecursion)
{
    KZObjectBase* head = NewObject();
    Refer(g_pGlobal, 0, head);
    KZObjectBase* tail = head;
    // One nested call per link would need about 200000 stack frames, so marking has to keep its
    // own list of pending objects.
    for (int i = 0; i < 200000; ++i) {
        KZObjectBase* next = NewObject();
        Refer(tail, 0, next);
        tail = next;
    }
    EXPECT_FALSE(MarkAndSweep(tail));
    // Cutting the first link makes the whole chain unreachable at once.
    Refer(g_pGlobal, 0, nullptr, KIND_UNDEFINED);
    MarkAndSweep(nullptr);
    // The tail can still be read because plain objects go to the free list, and its -1 shows that
    // the sweep got to the far end.
    EXPECT_EQ(tail->m_slotIndex, -1);
}

TEST(CollectorOff, DoesNothingOutsideObjectMode)
{
    g_fJSGarbageCollection = false;
    KZObjectBase* loose = KZObjectBase::Alloc(0, KIND_UNSET, false);
    uint32_t counter = KZObjectBase::ms_currentCounter;
    EXPECT_FALSE(MarkAndSweep(nullptr));
    // False here means that nothing was done, not that the object is reachable; no root refers to
    // it.
    EXPECT_FALSE(MarkAndSweep(loose));
    EXPECT_EQ(KZObjectBase::ms_currentCounter, counter);
    EXPECT_GE(loose->m_slotIndex, 0);
    // Freed by hand, since no pass will collect it in this mode.
    KZObjectBase::Free(loose);
}

} // namespace
