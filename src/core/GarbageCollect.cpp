// The collector of script objects. Marking is depth-first through a work list rather than the
// call stack, so long chains of objects cannot run the stack out. Arrays are walked too: an
// object kept only inside an array of a live variable is live. The mark map has one byte per
// entry of g_slotObjects, so no object needs clearing between passes: each pass raises the
// counter and an object is marked when its m_gcMark has reached it.

#include "core/GarbageCollect.h"

#include "core/GameFlags.h"
#include "core/Hooks.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/VariableList.h"

#include <unordered_set>

namespace {

constexpr int MAX_ROOT_MARKERS = 32;
TGCRootMarker s_markers[MAX_ROOT_MARKERS];
int s_markerCount = 0;
TGCRootMarker s_instanceRoots = nullptr;

// Objects marked and waiting to have their values walked.
KZObjectBase** s_pending = nullptr;
int s_pendingCount = 0;
int s_pendingCapacity = 0;
bool s_draining = false;
// Arrays walked in this pass (an array may contain itself).
std::unordered_set<const RefDynamicArrayOfRValue*>* s_pArraysSeen = nullptr;

bool Push(KZObjectBase* obj)
{
    if (s_pendingCount == s_pendingCapacity) {
        int grown = s_pendingCapacity > 0 ? s_pendingCapacity * 2 : 256;
        if (!MemoryManager::SetLength((void**)&s_pending, sizeof(KZObjectBase*) * (size_t)grown, __FILE__, __LINE__))
            return false;
        s_pendingCapacity = grown;
    }
    s_pending[s_pendingCount++] = obj;
    return true;
}

void ScanObject(KZObjectBase* obj, uint8_t* map, int length)
{
    obj->ForEachVarCell([map, length](int, RValue* cell) { RVALUE_GC(cell, map, length); });
    if (CVariableList* props = obj->m_pProperties) {
        for (RVariable* e : props->m_buckets) {
            for (; e; e = e->m_pNext) {
                RVALUE_GC(&e->m_key, map, length);
                RVALUE_GC(&e->m_value, map, length);
            }
        }
    }
    if (obj->m_slots)
        for (int32_t i = 0; i < obj->m_numSlots; ++i)
            RVALUE_GC(&obj->m_slots[i], map, length);
    // A kept locals object keeps the scopes it encloses (a function's captured scope chain).
    if (obj->m_pScopeNext)
        obj->m_pScopeNext->Mark4GC(map, length);
}

} // namespace

void KZObjectBase::Mark4GC(uint8_t* map, int length)
{
    if (m_gcMark >= ms_currentCounter)
        return;
    m_gcMark = ms_currentCounter;
    if (m_slotIndex >= 0 && m_slotIndex < length)
        map[m_slotIndex] = 1;
    if (!Push(this)) {
        ScanObject(this, map, length); // no room for the work list: fall back to recursion
        return;
    }
    if (s_draining)
        return;
    s_draining = true;
    while (s_pendingCount > 0)
        ScanObject(s_pending[--s_pendingCount], map, length);
    s_draining = false;
}

void RVALUE_GC(RValue* v, uint8_t* map, int length)
{
    switch (v->kind & KIND_MASK) {
    case KIND_OBJECT:
    case KIND_ACCESSOR:
        if (v->pObj)
            v->pObj->Mark4GC(map, length);
        break;
    case KIND_ARRAY: {
        RefDynamicArrayOfRValue* a = v->pRefArray;
        if (!a || !s_pArraysSeen || !s_pArraysSeen->insert(a).second)
            break;
        for (int32_t i = 0; i < a->m_rowCount; ++i) {
            const DynamicArrayOfRValue& row = a->m_pRows[i];
            for (int32_t j = 0; j < row.length; ++j)
                RVALUE_GC(&row.items[j], map, length);
        }
        break;
    }
    default:
        break;
    }
}

bool MarkAndSweep(KZObjectBase* query)
{
    if (!g_fJSGarbageCollection)
        return false;
    ++KZObjectBase::ms_currentCounter;
    const int n = g_slotObjects.m_capacity;
    auto* map = (uint8_t*)MemoryManager::Alloc((size_t)n, __FILE__, __LINE__, true);
    if (!map)
        return false;
    std::unordered_set<const RefDynamicArrayOfRValue*> arraysSeen;
    s_pArraysSeen = &arraysSeen;

    if (g_pGlobal)
        g_pGlobal->Mark4GC(map, n);
    if (s_instanceRoots)
        s_instanceRoots(map, n);
    else
        Hook_Missing("GC_SetInstanceRoots (the running room's instances as roots of the collector)");
    for (int i = 0; i < s_markerCount; ++i)
        s_markers[i](map, n);
    s_pArraysSeen = nullptr;

    bool result = false;
    if (query) {
        result = query->m_slotIndex < 0 || query->m_slotIndex >= n || map[query->m_slotIndex] == 0;
    } else {
        for (int i = 0; i < n && i < g_slotObjects.m_capacity; ++i)
            if (!map[i] && g_slotObjects.m_pEntries && g_slotObjects.m_pEntries[i])
                KZObjectBase::Free(g_slotObjects.m_pEntries[i]);
    }
    MemoryManager::Free(map);
    return result;
}

bool GC_AddRoots(TGCRootMarker marker)
{
    for (int i = 0; i < s_markerCount; ++i)
        if (s_markers[i] == marker)
            return true;
    if (!marker || s_markerCount >= MAX_ROOT_MARKERS)
        return false;
    s_markers[s_markerCount++] = marker;
    return true;
}

void GC_RemoveRoots(TGCRootMarker marker)
{
    for (int i = 0; i < s_markerCount; ++i) {
        if (s_markers[i] == marker) {
            s_markers[i] = s_markers[--s_markerCount];
            return;
        }
    }
}

void GC_SetInstanceRoots(TGCRootMarker marker) { s_instanceRoots = marker; }
