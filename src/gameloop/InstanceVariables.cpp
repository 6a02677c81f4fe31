// Variable access on the instances a target names. Writes by target first collect the
// instances and then write them, so a built-in setter that changes an instance's object (and
// so the lists being walked) cannot pull a list node from under the walk.

#include "gameloop/InstanceVariables.h"

#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

namespace {

CInstance* FirstLiveInRoom()
{
    if (!Run_Room)
        return nullptr;
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
        if (Instance_IsLive(inst))
            return inst;
    return nullptr;
}

// The instance of an id unless it is missing or marked for destruction (a deactivated one is
// found).
CInstance* NotMarkedById(int id)
{
    CInstance* inst = Instance_Find(id);
    return inst && !inst->i_marked ? inst : nullptr;
}

// True when the instance's object is objIndex, or (withParents) has it as an ancestor.
bool OfObject(const CInstance* inst, int objIndex, bool withParents)
{
    if (inst->i_objindex == objIndex)
        return true;
    return withParents && inst->i_object && inst->i_object->IsDecendentOf(objIndex);
}

CInstance* FirstLiveInArray(const SInstanceArray& a, int objIndex, bool withParents)
{
    for (int32_t i = 0; i < a.m_count; ++i) {
        CInstance* inst = a.m_ppItems[i];
        if (inst && Instance_IsLive(inst) && OfObject(inst, objIndex, withParents))
            return inst;
    }
    return nullptr;
}

CInstance* FirstLiveOfObject(int objIndex)
{
    if (CObjectWZ* obj = Object_Data(objIndex))
        for (SInstanceList::Node* n = obj->m_InstancesRecursive.m_pFirst; n; n = n->m_pNext)
            if (n->m_pInstance && Instance_IsLive(n->m_pInstance))
                return n->m_pInstance;
    return nullptr;
}

// The first live instance of an object in its list, else among the pending ones (withParents:
// one of a descendant counts there too).
CInstance* FirstLiveOfObjectOrPending(int objIndex, bool withParents)
{
    CInstance* inst = FirstLiveOfObject(objIndex);
    if (!inst)
        inst = FirstLiveInArray(g_InstanceChangeArray, objIndex, withParents);
    if (!inst)
        inst = FirstLiveInArray(g_InstanceActivateDeactive, objIndex, withParents);
    return inst;
}

bool IsObjectIndex(int target) { return target >= 0 && target < VARIABLE_ID_USER; }

// The first live instance in the room (all) or the instance of an id unless it is marked; null
// for other targets.
CInstance* FirstOfAllOrId(int target)
{
    if (target == VARIABLE_SCOPE_ALL)
        return FirstLiveInRoom();
    return target >= VARIABLE_ID_USER ? NotMarkedById(target) : nullptr;
}

// The instances a write goes to, gathered before any is written.
class CTargetList {
public:
    CTargetList() = default;
    ~CTargetList()
    {
        if (m_ppItems != m_local)
            MemoryManager::Free(m_ppItems);
    }
    CTargetList(const CTargetList&) = delete;
    CTargetList& operator=(const CTargetList&) = delete;

    void Add(CInstance* inst)
    {
        if (m_count == m_capacity) {
            int grown = m_capacity * 2;
            auto* items = (CInstance**)MemoryManager::Alloc(sizeof(CInstance*) * (size_t)grown, __FILE__, __LINE__, false);
            if (!items)
                return;
            for (int i = 0; i < m_count; ++i)
                items[i] = m_ppItems[i];
            if (m_ppItems != m_local)
                MemoryManager::Free(m_ppItems);
            m_ppItems = items;
            m_capacity = grown;
        }
        m_ppItems[m_count++] = inst;
    }
    // Adds every live instance in the room (all), the instance of an id unless it is marked,
    // or the live instances of an object (the pending ones are the caller's). False for
    // another negative target.
    bool AddTarget(int target)
    {
        if (target == VARIABLE_SCOPE_ALL) {
            AddLiveOfRoom();
        } else if (target < 0) {
            return false;
        } else if (target >= VARIABLE_ID_USER) {
            if (CInstance* inst = NotMarkedById(target))
                Add(inst);
        } else {
            AddLiveOfObject(target);
        }
        return true;
    }
    void AddLiveOfRoom()
    {
        if (Run_Room)
            for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
                if (Instance_IsLive(inst))
                    Add(inst);
    }
    void AddLiveOfObject(int objIndex)
    {
        if (CObjectWZ* obj = Object_Data(objIndex))
            for (SInstanceList::Node* n = obj->m_InstancesRecursive.m_pFirst; n; n = n->m_pNext)
                if (n->m_pInstance && Instance_IsLive(n->m_pInstance))
                    Add(n->m_pInstance);
    }
    void AddLiveOfArray(const SInstanceArray& a, int objIndex, bool withParents)
    {
        for (int32_t i = 0; i < a.m_count; ++i) {
            CInstance* inst = a.m_ppItems[i];
            if (inst && Instance_IsLive(inst) && OfObject(inst, objIndex, withParents))
                Add(inst);
        }
    }
    int Count() const { return m_count; }
    CInstance* operator[](int i) const { return m_ppItems[i]; }

private:
    CInstance* m_local[16];
    CInstance** m_ppItems = m_local;
    int m_count = 0;
    int m_capacity = 16;
};

bool ReadSlot(CInstance* inst, int slot, int arrayIndex, RValue* out)
{
    RValue* cell = inst->GetSlotCell(slot);
    if (!cell)
        return false;
    GET_RValue(out, cell, arrayIndex);
    return true;
}

void WriteSlot(CInstance* inst, int slot, int arrayIndex, RValue* value)
{
    if (RValue* cell = inst->GetSlotCell(slot))
        SET_RValue(cell, value, arrayIndex);
}

} // namespace

bool Variable_GetValue_OBJTYPE(int objIndex, int id, int arrayIndex, RValue* out)
{
    CInstance* inst = FirstLiveOfObjectOrPending(objIndex, true);
    if (!inst) {
        g_fInstanceNotFound = true;
        return false;
    }
    return Variable_GetValue_Direct(inst, id, arrayIndex, out);
}

bool Variable_GetValue(int target, int id, int arrayIndex, RValue* out)
{
    g_fInstanceNotFound = false;
    if (IsObjectIndex(target))
        return Variable_GetValue_OBJTYPE(target, id, arrayIndex, out);
    CInstance* inst = FirstOfAllOrId(target);
    if (!inst) {
        g_fInstanceNotFound = true;
        return false;
    }
    return Variable_GetValue_Direct(inst, id, arrayIndex, out);
}

bool Variable_SetValue(int target, int id, int arrayIndex, RValue* value)
{
    CTargetList targets;
    if (!targets.AddTarget(target))
        return false;
    if (IsObjectIndex(target)) {
        targets.AddLiveOfArray(g_InstanceChangeArray, target, true);
        targets.AddLiveOfArray(g_InstanceActivateDeactive, target, true);
    }
    if (targets.Count() == 0) {
        if (IsObjectIndex(target))
            KZError("Unable to find any instance for object index '%d' name '%s'", target,
                    Object_Exists(target) ? Object_Name(target) : "(null)");
        else
            KZError("Unable to find any instance for object index '%d'", target);
        return false;
    }
    bool result = false;
    for (int i = 0; i < targets.Count(); ++i)
        result = Variable_SetValue_Direct(targets[i], id, arrayIndex, value);
    return result;
}

const char* Variable_GetObjectName(int target, int)
{
    const char* unknown = "<unknown_object>";
    if (target == VARIABLE_SCOPE_ALL) {
        CInstance* inst = FirstLiveInRoom();
        if (!inst) {
            g_fInstanceNotFound = true;
            return unknown;
        }
        return Object_Name(inst->i_objindex);
    }
    if (target < 0)
        return unknown;
    if (target < VARIABLE_ID_USER)
        return Object_Name(target);
    CInstance* inst = NotMarkedById(target);
    return inst ? Object_Name(inst->i_objindex) : unknown;
}

bool KZQSL_Variable_GetValue_OBJTYPE(int objIndex, int slot, int arrayIndex, RValue* out)
{
    CInstance* inst = FirstLiveOfObjectOrPending(objIndex, false);
    return inst ? ReadSlot(inst, slot, arrayIndex, out) : false;
}

bool KZQSL_Variable_GetValue(int target, int slot, int arrayIndex, RValue* out)
{
    if (IsObjectIndex(target))
        return KZQSL_Variable_GetValue_OBJTYPE(target, slot, arrayIndex, out);
    CInstance* inst = FirstOfAllOrId(target);
    return inst ? ReadSlot(inst, slot, arrayIndex, out) : false;
}

bool KZQSL_Variable_SetValue(int target, int slot, int arrayIndex, RValue* value)
{
    CTargetList targets;
    if (!targets.AddTarget(target))
        return false;
    if (IsObjectIndex(target))
        targets.AddLiveOfArray(g_InstanceChangeArray, target, false);
    for (int i = 0; i < targets.Count(); ++i)
        WriteSlot(targets[i], slot, arrayIndex, value);
    return true;
}
