// With-statements of compiled code: gathering the instances of a target into a list that the
// statement then walks from its end towards its null first entry, and the handled-instance
// list that keeps each instance of an object target once.

#include "gameloop/WithIterator.h"

#include "core/MemoryManager.h"
#include "gameloop/Instance.h"
#include "gameloop/InstanceLinkList.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

namespace {

CInstanceLinkList<&CInstance::i_handledlink> s_handledInstances;

CInstance** NewList(int n) { return (CInstance**)MemoryManager::Alloc(sizeof(CInstance*) * (size_t)n, __FILE__, __LINE__, true); }

// One instance to visit: a list of the end mark only, since the first instance is self.
int Single(SWithIterator* it, CInstance** self, CInstance** other, CInstance* first)
{
    it->m_pList = NewList(1);
    if (!it->m_pList)
        return 0;
    it->m_pCursor = it->m_pList + 1;
    *self = first;
    *other = it->m_pOriginalSelf;
    return 1;
}

void AddLiveOfArray(const SInstanceArray& a, int objIndex)
{
    for (int32_t i = 0; i < a.m_count; ++i) {
        CInstance* inst = a.m_ppItems[i];
        if (inst && Instance_IsLive(inst) && inst->i_objindex == objIndex)
            HandleInstance(inst);
    }
}

} // namespace

void ClearHandledContainer() { s_handledInstances.Clear(); }

CInstance* HandleInstance(CInstance* inst)
{
    s_handledInstances.Remove(inst);
    s_handledInstances.PushBack(inst);
    return inst;
}

bool InstanceHandled(const CInstance* inst) { return s_handledInstances.Contains(inst); }

void AddActiveInstances(int objIndex)
{
    if (CObjectWZ* obj = Object_Data(objIndex))
        for (SInstanceList::Node* n = obj->m_InstancesRecursive.m_pFirst; n; n = n->m_pNext)
            if (Instance_IsLive(n->m_pInstance))
                HandleInstance(n->m_pInstance);
}

void AddChangingInstances(int objIndex) { AddLiveOfArray(g_InstanceChangeArray, objIndex); }

void AddDeactivatingInstances(int objIndex) { AddLiveOfArray(g_InstanceActivateDeactive, objIndex); }

int CountInstances() { return s_handledInstances.m_count; }

int KZQSL_NewWithIterator(SWithIterator* it, CInstance** self, CInstance** other, int target)
{
    it->m_pOriginalSelf = *self;
    it->m_pOriginalOther = *other;
    it->m_pList = nullptr;
    it->m_pCursor = nullptr;
    switch (target) {
    case -1:
    case -6:
        return Single(it, self, other, *self);
    case -2:
        return Single(it, self, other, it->m_pOriginalOther);
    case -3: {
        int count = 0;
        if (Run_Room)
            for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
                if (Instance_IsLive(inst))
                    ++count;
        if (count == 0)
            return 0;
        it->m_pList = NewList(count);
        if (!it->m_pList)
            return 0;
        // Entry 0 stays null; entry k holds the live instance before the one that comes next,
        // and the last live instance is visited first, as self.
        CInstance* previous = nullptr;
        int k = 0;
        for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next) {
            if (!Instance_IsLive(inst))
                continue;
            it->m_pList[k++] = previous;
            previous = inst;
        }
        *other = it->m_pOriginalSelf;
        *self = previous;
        it->m_pCursor = it->m_pList + count;
        return count;
    }
    case -4:
    case -5:
    case -7:
        return -1;
    default:
        break;
    }
    if (target < 0)
        return 0;
    if (target < 100000)
        return KZQSL_NewWithIteratorEx(it, self, other, target);
    CInstance* inst = Instance_Find(target);
    if (!inst || !Instance_IsLive(inst))
        return 0;
    return Single(it, self, other, inst);
}

int KZQSL_NewWithIteratorEx(SWithIterator* it, CInstance** self, CInstance** other, int objIndex)
{
    it->m_pOriginalSelf = *self;
    it->m_pOriginalOther = *other;
    it->m_pList = nullptr;
    it->m_pCursor = nullptr;
    if (!Object_Exists(objIndex))
        return 0;
    ClearHandledContainer();
    AddActiveInstances(objIndex);
    AddChangingInstances(objIndex);
    AddDeactivatingInstances(objIndex);
    int n = CountInstances();
    if (n == 0)
        return 0;
    it->m_pList = NewList(n);
    if (!it->m_pList) {
        ClearHandledContainer();
        return 0;
    }
    int k = 1;
    while (CInstance* inst = s_handledInstances.m_pFirst) {
        s_handledInstances.Remove(inst);
        if (s_handledInstances.m_pFirst)
            it->m_pList[k++] = inst;
        else
            *self = inst;
    }
    *other = it->m_pOriginalSelf;
    it->m_pCursor = it->m_pList + n;
    return n;
}

bool KZQSL_WithIteratorNext(SWithIterator* it, CInstance** self, CInstance**)
{
    // NOTE: a call after the end mark was reached must not step in front of the list.
    if (!it->m_pList || it->m_pCursor <= it->m_pList)
        return false;
    --it->m_pCursor;
    CInstance* next = *it->m_pCursor;
    if (!next)
        return false;
    *self = next;
    return true;
}

void KZQSL_DeleteWithIterator(SWithIterator* it, CInstance** self, CInstance** other)
{
    if (it->m_pList) {
        MemoryManager::Free(it->m_pList);
        it->m_pList = nullptr;
    }
    *self = it->m_pOriginalSelf;
    *other = it->m_pOriginalOther;
}
