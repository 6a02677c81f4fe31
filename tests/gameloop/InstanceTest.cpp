/*
 * Builds instances in a small game world and checks what creating, finding, changing, copying and
 * removing them does to the shared state around them. An instance made through the room takes its
 * settings from its object, an id from a global counter, and places in the room's active list, its
 * object's list and the id map. An object change takes effect on the instance at once, but the
 * lists follow only when it is relinked. Removal works by marking first and sweeping afterwards.
 * Counters and maps are static, so tests that depend on exact ids or counts set them or put them
 * back.
 */
#include "assets/Sprite.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "gameloop/Instance.h"
#include "GameWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class Instances : public GameWorld {
protected:
    void TearDown() override
    {
        GameWorld::TearDown();
        Sprite_Init();
    }
    // Instance ids of the running room's active list, in list order.
    std::string RoomOrder() const
    {
        // Ids are printed less 100000, each followed by a space, so 100004 then 100001 gives "4 1
        // ". The expected strings therefore end in a space and rely on the first instance of the
        // test getting id 100001.
        std::string s;
        for (CInstance* i = m_room.m_Active.m_pFirst; i; i = i->i_next)
            s += std::to_string(i->i_id - 100000) + " ";
        return s;
    }
};

TEST_F(Instances, NewInstanceTakesDefaultsAndItsObjectsSettings)
{
    int obj = MakeObject();
    Object_Data(obj)->m_depth = 12;
    Object_Data(obj)->m_maskindex = 3;
    Object_Data(obj)->m_flags = 1 | 4 | 16; // solid, persistent, not visible
    // The instance must copy this static counter, not advance it: 41 goes in and i_createcounter
    // is 41 below. It is static and would outlive the test, hence the reset to 0 further down.
    CInstance::ms_CurrentCreateCounter = 41;
    CInstance* inst = m_room.AddInstance(5, 6, obj);
    EXPECT_EQ(inst->i_spriteindex, -1);
    EXPECT_EQ(inst->i_imageindex, 0.0f);
    EXPECT_EQ(inst->i_imagescalex, 1.0f);
    EXPECT_EQ(inst->i_imagescaley, 1.0f);
    EXPECT_EQ(inst->i_imageblend, 0xFFFFFFu);
    EXPECT_EQ(inst->i_gravitydir, 270.0f);
    // There are twelve timers, 0 to 11, and -1 means not set. Index 12 is the first one out of
    // range: reading it also gives -1, and writing it must do nothing.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(inst->GetTimer(i), -1);
    EXPECT_EQ(inst->GetTimer(12), -1);
    inst->SetTimer(12, 5); // ignored
    inst->SetTimer(11, 5);
    EXPECT_EQ(inst->GetTimer(11), 5);
    // The creation position also fills the start and previous positions, so a new instance has not
    // moved yet.
    EXPECT_EQ(inst->i_xstart, 5.0f);
    EXPECT_EQ(inst->i_yprevious, 6.0f);
    EXPECT_EQ(inst->i_depth, 12.0f);
    EXPECT_EQ(inst->i_sortdepth, 12.0f);
    EXPECT_EQ(inst->i_maskindex, 3);
    EXPECT_TRUE(inst->i_solid);
    EXPECT_FALSE(inst->i_visible);
    EXPECT_TRUE(inst->i_persistent);
    EXPECT_EQ(inst->i_createcounter, 41);
    EXPECT_EQ(inst->i_pathindex, -1);
    EXPECT_EQ(inst->i_timelineindex, -1);
    EXPECT_EQ(inst->i_mousestate, 2);
    EXPECT_EQ(inst->i_layerid, -1);
    EXPECT_EQ(inst->m_objectKind, OBJECT_KIND_INSTANCE);
    // The instance stores its own position in the global slot table. This has to be an ASSERT,
    // because a negative index would make the next line read outside the array.
    ASSERT_GE(inst->m_slotIndex, 0);
    EXPECT_EQ(g_slotObjects.m_pEntries[inst->m_slotIndex], inst);
    CInstance::ms_CurrentCreateCounter = 0;

    // No object -1: index 0 is kept, but no object.
    CInstance orphan(0, 0, 5, -1, true);
    EXPECT_EQ(orphan.i_objindex, 0);
    EXPECT_EQ(orphan.i_object, nullptr);
    EXPECT_TRUE(orphan.i_visible);
}

TEST_F(Instances, IdsComeFromTheCounterAndTheMapNeverFindsTheDestroyed)
{
    int obj = MakeObject();
    // The counter holds the last id given out and is raised before use: from 100000 the first
    // instance gets 100001 and the 3000th gets 103000.
    room_maxid = 100000;
    std::vector<CInstance*> made;
    for (int i = 0; i < 3000; ++i)
        made.push_back(m_room.AddInstance(0, 0, obj));
    EXPECT_EQ(made[0]->i_id, 100001);
    EXPECT_EQ(made[2999]->i_id, 103000);
    EXPECT_EQ(room_maxid, 103000);
    EXPECT_EQ(CInstance::ms_ID2Instance.Count(), 3000);
    for (int i = 0; i < 3000; i += 7)
        EXPECT_EQ(Instance_Find(100001 + i), made[i]);
    // These are the ids just outside the range in use, one below the first and one above the last.
    EXPECT_EQ(Instance_Find(100000), nullptr);
    EXPECT_EQ(Instance_Find(103001), nullptr);

    // Marking takes two steps, the flag and the static count, and the sweep must bring the count
    // back to 0. Even positions are marked, so ids 100001, 100003 and so on go, and 1500 of 3000
    // remain.
    for (int i = 0; i < 3000; i += 2) {
        made[i]->i_marked = true;
        ++CInstance::ms_markedCount;
    }
    m_room.RemoveMarked();
    EXPECT_EQ(CInstance::ms_markedCount, 0);
    EXPECT_EQ(m_room.m_Active.m_Count, 1500);
    EXPECT_EQ(Object_Data(obj)->m_Instances.m_count, 1500);
    // Position 0 (id 100001) must be gone and position 1 (id 100002) still found. The check goes
    // by id, not through the pointers in made, since half of those instances were removed.
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(Instance_Find(100001 + i) != nullptr, i % 2 == 1) << i;
    // The next instance still gets a new id, never a destroyed one's.
    EXPECT_EQ(m_room.AddInstance(0, 0, obj)->i_id, 103001);

    // A new id moves the instance in the map.
    CInstance* inst = made[1];
    inst->SetID(200000, true);
    EXPECT_EQ(Instance_Find(200000), inst);
    EXPECT_EQ(Instance_Find(100002), nullptr);
    // With false only the instance's own field changes and the map still files it under 200000.
    // The field is set back by hand at the end, so that it agrees with the map key again before
    // the world is torn down.
    inst->SetID(200001, false);
    EXPECT_EQ(inst->i_id, 200001);
    EXPECT_EQ(Instance_Find(200000), inst);
    inst->i_id = 200000;
}

TEST_F(Instances, IdMapKeepsTheFirstOfTwoEntriesForOneId)
{
    CInstanceIDMap map;
    CInstance a(0, 0, 7, -1, false), b(0, 0, 7, -1, false);
    EXPECT_EQ(map.Find(7), nullptr);
    map.Insert(7, &a);
    // 519 is 7 + 512, so the two ids agree in their low nine bits. A map that picks its bucket
    // from those bits has to tell them apart by comparing the whole id.
    map.Insert(7 + 512, &b);
    map.Insert(7, &b);
    EXPECT_EQ(map.Find(7), &a);
    EXPECT_EQ(map.Find(519), &b);
    // Given an instance, Delete removes only the entry that matches both id and instance, so a
    // stays and a second try finds nothing. Without one, it removes the entry still there for the
    // id.
    EXPECT_TRUE(map.Delete(7, &b));
    EXPECT_FALSE(map.Delete(7, &b));
    EXPECT_EQ(map.Find(7), &a);
    EXPECT_TRUE(map.Delete(7));
    EXPECT_EQ(map.Find(7), nullptr);
    EXPECT_EQ(map.Count(), 1);
    // TakeAny removes what it returns, so the map is empty after b and the next call gives null.
    EXPECT_EQ(map.TakeAny(), &b);
    EXPECT_EQ(map.TakeAny(), nullptr);
}

TEST_F(Instances, SpriteChangeResetsAnImageIndexBeyondTheFrames)
{
    int sprite = Sprite_AddEmpty();
    Sprite_Data(sprite)->m_numb = 4;
    CInstance inst(0, 0, 1, -1, false);
    // With 4 frames, an index of 4 or more goes back to 0: 3.9 stays and 4.0 is reset. NaN stays
    // because a comparison such as NaN >= 4 is false.
    struct {
        float before, after;
    } cases[] = {{5.5f, 0.0f}, {3.9f, 3.9f}, {4.0f, 0.0f}, {0.0f, 0.0f}, {NAN, NAN}};
    for (const auto& c : cases) {
        inst.i_imageindex = c.before;
        // Cleared for each row, because the call must mark the box dirty even from the second row
        // on, where the sprite is already the one being set.
        inst.i_bboxdirty = false;
        inst.SetSpriteIndex(sprite);
        // NaN is not equal to itself, so EXPECT_EQ could not check this row.
        if (std::isnan(c.after))
            EXPECT_TRUE(std::isnan(inst.i_imageindex));
        else
            EXPECT_EQ(inst.i_imageindex, c.after) << c.before;
        EXPECT_TRUE(inst.i_bboxdirty);
    }
    EXPECT_EQ(inst.GetImageNumber(), 4);
    inst.i_imageindex = 0.5f;
    inst.SetSpriteIndex(-1); // no sprite: no frames
    EXPECT_EQ(inst.i_imageindex, 0.0f);
    EXPECT_EQ(inst.GetImageNumber(), 0);
    inst.i_bboxdirty = false;
    // Setting -1 changes nothing here, so the box stays clean; 2 is a real change.
    inst.Set_MaskIndex(-1);
    EXPECT_FALSE(inst.i_bboxdirty);
    inst.Set_MaskIndex(2);
    EXPECT_TRUE(inst.i_bboxdirty);
}

TEST_F(Instances, TwoObjectChangesInOneStepKeepTheFirstOldObject)
{
    int a = MakeObject(), b = MakeObject(), c = MakeObject();
    Object_Data(c)->m_depth = 15;
    // These become ids 1, 2 and 3. The fourth instance, at depth -5, goes to the front, as the
    // active list runs from the lowest depth to the highest.
    for (int depth : {0, 10, 20})
        m_room.AddInstance(0, 0, depth, a);
    CInstance* inst = m_room.AddInstance(0, 0, -5, a);
    EXPECT_EQ(RoomOrder(), "4 1 2 3 ");

    inst->ChangeObjectIndex(b);
    inst->ChangeObjectIndex(c);
    // Until the relink the instance still sits in a's list, so i_oldobject must go on naming a. If
    // the second change replaced it with b, the relink would look in the wrong list. The instance
    // is also queued only once for both changes.
    EXPECT_EQ(inst->i_oldobject, Object_Data(a));
    EXPECT_EQ(inst->i_object, Object_Data(c));
    EXPECT_EQ(inst->i_objindex, c);
    EXPECT_EQ(inst->i_depth, 15.0f);
    EXPECT_EQ(g_InstanceChangeArray.m_count, 1);
    EXPECT_EQ(g_InstanceChangeDepth.m_count, 1);
    // The lists change only when the frame relinks.
    EXPECT_EQ(Object_Data(a)->m_Instances.m_count, 4);
    EXPECT_EQ(Object_Data(c)->m_Instances.m_count, 0);
    // Moves the instance from a's list to c's without passing through b, and sorts it again by its
    // new depth: 0, 10, 15, 20 gives "1 2 4 3 ".
    inst->RelinkObjectTypes();
    EXPECT_EQ(inst->i_oldobject, nullptr);
    EXPECT_EQ(Object_Data(a)->m_Instances.m_count, 3);
    EXPECT_EQ(Object_Data(b)->m_Instances.m_count, 0);
    EXPECT_EQ(Object_Data(c)->m_Instances.m_count, 1);
    EXPECT_EQ(RoomOrder(), "1 2 4 3 ");
    EXPECT_EQ(m_room.m_Active.m_Count, 4);

    // Depth 10 goes after the existing 10, before the 20.
    inst->i_depth = 10;
    inst->ChangeObjectIndex(a);
    // An object change also sets the depth, as the change to c did with 15, so the wanted depth is
    // written again after it.
    inst->i_depth = 10;
    inst->RelinkObjectTypes();
    EXPECT_EQ(RoomOrder(), "1 2 4 3 ");
    // No object change is pending now, yet the relink still moves the instance to fit its depth.
    // At an equal depth it goes behind those already there.
    inst->i_depth = 0;
    inst->RelinkObjectTypes();
    EXPECT_EQ(RoomOrder(), "1 4 2 3 ");
    inst->i_depth = -1;
    inst->RelinkObjectTypes();
    EXPECT_EQ(RoomOrder(), "4 1 2 3 ");
}

TEST_F(Instances, RemovedInstanceLeavesNoPointerBehind)
{
    int a = MakeObject(), b = MakeObject();
    int child = MakeObject(a);
    CInstance* inst = m_room.AddInstance(0, 0, child);
    CInstance* waking = m_room.AddInstance(0, 0, a);
    inst->ChangeObjectIndex(b); // destroyed before the frame relinks it
    g_InstanceActivateDeactive.Add(inst);
    inst->i_marked = true;
    waking->i_marked = true;
    m_room.RemoveMarked();
    EXPECT_EQ(g_InstanceChangeArray.m_count, 0);
    EXPECT_EQ(g_InstanceChangeDepth.m_count, 0);
    EXPECT_EQ(g_InstanceActivateDeactive.m_count, 0);
    // The recursive list of a also covers objects derived from it, so both instances were in it:
    // one through child, one directly.
    EXPECT_EQ(Object_Data(a)->m_InstancesRecursive.m_count, 0);
    EXPECT_EQ(Object_Data(child)->m_Instances.m_count, 0);
    EXPECT_EQ(Object_Data(b)->m_Instances.m_count, 0);
    EXPECT_EQ(m_room.m_Active.m_Count, 0);
}

// An instance keeps its variables in cells its object's layout places: the instances after the
// first find all of them placed, and an instance keeps its cells through an object change while
// the new object's instances get that object's layout.
TEST_F(Instances, VariablesStayInTheirCellsThroughAnObjectChange)
{
    int a = MakeObject(), b = MakeObject();
    CInstance* first = m_room.AddInstance(0, 0, a);
    KZCreateString(first->InternalGetKZVarRef(3), "three");
    RV_SetReal(first->InternalGetKZVarRef(8), 8);
    CInstance* second = m_room.AddInstance(0, 0, a);
    EXPECT_EQ(second->m_pLayout, Object_Data(a)->m_pLayout);
    RV_SetReal(second->InternalGetKZVarRef(8), 80);
    RValue* cell = second->InternalGetKZVarRef(8);
    // Slots 3 and 8 were placed in the object's layout by the first instance, so the second needs
    // no id map of its own.
    EXPECT_EQ(second->m_pIdMap, nullptr);

    second->ChangeObjectIndex(b);
    second->RelinkObjectTypes();
    KZCreateString(second->InternalGetKZVarRef(3), "thirty");
    // The cell must be at the same address, not merely hold the same value: neither the object
    // change nor the new slot 3 may move it.
    EXPECT_EQ(second->InternalGetKZVarRef(8), cell);
    EXPECT_EQ(REAL_RValue(cell), 80.0);
    EXPECT_STREQ(RV_Text(second->GetSlotCell(3)), "thirty");
    EXPECT_STREQ(RV_Text(first->GetSlotCell(3)), "three");
    EXPECT_EQ(REAL_RValue(first->GetSlotCell(8)), 8.0);
    CInstance* third = m_room.AddInstance(0, 0, b);
    EXPECT_EQ(third->m_pLayout, Object_Data(b)->m_pLayout);
    // The second instance's value in slot 8 belongs to it alone and must not show up in a new
    // instance of b.
    EXPECT_EQ(RV_Kind(third->GetSlotCell(8)), (uint32_t)KIND_UNSET);
}

TEST_F(Instances, AssignCopiesStateAndVariablesButNotThePathOrigin)
{
    int obj = MakeObject();
    CInstance* from = m_room.AddInstance(3, 4, obj);
    from->SetSpeed(2);
    from->i_pathxstart = 50;
    from->SetTimer(3, 9);
    from->i_timelineindex = 2;
    from->i_layerid = 6;
    RV_SetReal(from->InternalGetKZVarRef(4), 1.5);
    KZCreateString(from->InternalGetKZVarRef(9), "kept");

    CInstance carried(0, 0, 1, -1, false);
    carried.i_pathxstart = 7;
    RV_SetReal(carried.InternalGetKZVarRef(2), 8); // dropped: the other has no slot 2
    carried.Assign(from, true);
    EXPECT_EQ(carried.i_id, from->i_id);
    EXPECT_EQ(carried.i_x, 3.0f);
    EXPECT_EQ(carried.i_speed, 2.0f);
    EXPECT_EQ(carried.i_hspeed, 2.0f);
    EXPECT_EQ(carried.GetTimer(3), 9);
    EXPECT_EQ(carried.i_timelineindex, 2);
    EXPECT_EQ(carried.i_layerid, 6);
    EXPECT_EQ(carried.i_object, Object_Data(obj));
    EXPECT_EQ(carried.i_pathxstart, 7.0f);
    // The copy joins the object's instance list too, beside the original.
    EXPECT_EQ(Object_Data(obj)->m_Instances.m_count, 2);
    EXPECT_EQ(REAL_RValue(carried.InternalGetKZVarRef(4)), 1.5);
    EXPECT_STREQ(carried.InternalGetKZVarRef(9)->pRefString->get(), "kept");
    // Both cells point to the same string object; the text is shared, not duplicated.
    EXPECT_EQ(carried.InternalGetKZVarRef(9)->pRefString, from->InternalGetKZVarRef(9)->pRefString);
    // Looks without creating a cell, so the check itself cannot bring slot 2 back.
    EXPECT_EQ(carried.PeekSlotCell(2), nullptr);
}

} // namespace
