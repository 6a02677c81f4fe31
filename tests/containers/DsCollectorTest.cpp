#include "containers/DsList.h"
#include "containers/DsTables.h"
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/ObjectBase.h"
#include "gameloop/Run.h"

#include <gtest/gtest.h>

// A script object referred to only by a container value survives collection, with or without a
// running room; once the container is gone, the object goes too.
TEST(DsCollector, ContainerValuesAreRoots)
{
    g_fJSGarbageCollection = true;
    Run_Room = nullptr;
    KZObjectBase* obj = KZObjectBase::Alloc(2, KIND_UNSET, false);
    RValue v;
    v.pObj = obj;
    v.flags = 0;
    v.kind = KIND_OBJECT;
    auto* list = new CDS_List();
    list->Add(&v);
    int id = DS_AddList(list);

    EXPECT_FALSE(MarkAndSweep(obj));
    MarkAndSweep(nullptr);
    EXPECT_EQ(g_slotObjects.m_pEntries[obj->m_slotIndex], obj);

    int slot = obj->m_slotIndex;
    EXPECT_TRUE(DS_DestroyList(id));
    MarkAndSweep(nullptr);
    EXPECT_EQ(g_slotObjects.m_pEntries[slot], nullptr);
    g_fJSGarbageCollection = false;
}
