// The lists derived from the object table when the game starts: per event type and sub-type
// the objects that handle it (directly or through a parent), which the frame's event passes
// walk instead of every object, and the pairs of objects with collision events between them.

#include "gameloop/Options.h"
#include "core/MemoryManager.h"
#include "gameloop/Event.h"
#include "gameloop/Object.h"

SObjectIndexArray obj_has_event[14][256];
int32_t obj_numb_event[14][256];
SCollisionPair* obj_col_pairs = nullptr;
int32_t obj_col_capacity = 0;
int32_t obj_col_numb = 0;
int g_ObjectListsVersion = -1;

namespace {

// Lists and pair arrays grow by this many entries.
constexpr int GROW_STEP = 5;

void AppendIndex(SObjectIndexArray& a, int32_t& count, int index)
{
    if (count >= a.m_capacity) {
        int grown = a.m_capacity + GROW_STEP;
        if (!MemoryManager::SetLength((void**)&a.m_pIndices, sizeof(int32_t) * (size_t)grown, __FILE__, __LINE__))
            return;
        a.m_capacity = grown;
    }
    a.m_pIndices[count++] = index;
}

bool HasPair(int a, int b)
{
    int lo = a < b ? a : b, hi = a < b ? b : a;
    for (int i = 0; i < obj_col_numb; ++i) {
        const SCollisionPair& p = obj_col_pairs[i];
        int plo = p.m_first < p.m_second ? p.m_first : p.m_second;
        int phi = p.m_first < p.m_second ? p.m_second : p.m_first;
        if (plo == lo && phi == hi)
            return true;
    }
    return false;
}

void AppendPair(int i, int p)
{
    if (obj_col_numb >= obj_col_capacity) {
        int grown = obj_col_capacity + GROW_STEP;
        if (!MemoryManager::SetLength((void**)&obj_col_pairs, sizeof(SCollisionPair) * (size_t)grown, __FILE__, __LINE__))
            return;
        obj_col_capacity = grown;
    }
    obj_col_pairs[obj_col_numb++] = SCollisionPair{i, p, Object_Data(i), Object_Data(p), true};
}

} // namespace

void CreateList(int type, int highest)
{
    for (int sub = 0; sub < 256; ++sub)
        obj_numb_event[type][sub] = 0;
    for (int sub = 0; sub <= highest && sub < 256; ++sub)
        for (int i = 0; i < g_ObjectNumber; ++i)
            if (CObjectWZ* obj = Object_Data(i))
                if (obj->GetEventRecursive(type, sub))
                    AppendIndex(obj_has_event[type][sub], obj_numb_event[type][sub], i);
}

void CreateColPairs()
{
    obj_col_numb = 0;
    obj_col_capacity = 0;
    MemoryManager::Free(obj_col_pairs);
    obj_col_pairs = nullptr;
    if (g_ObjectNumber == 0)
        return;
    bool allPhysics = true;
    for (int i = 0; i < g_ObjectNumber && allPhysics; ++i)
        if (CObjectWZ* obj = Object_Data(i))
            allPhysics = obj->m_physicsObject;
    bool flagsOnly = !allPhysics && option_use_fast_collision;
    for (int i = 0; i < g_ObjectNumber; ++i) {
        CObjectWZ* obj = Object_Data(i);
        if (!obj)
            continue;
        for (int p = 0; p < g_ObjectNumber; ++p) {
            if (!obj->GetEventRecursive(EVENT_COLLISION, p))
                continue;
            if (!flagsOnly && HasPair(i, p))
                continue;
            obj->m_flags |= OBJECT_FLAG_COLLISIONS;
            if (CObjectWZ* other = Object_Data(p))
                other->m_flags |= OBJECT_FLAG_COLLISIONS;
            if (!flagsOnly)
                AppendPair(i, p);
        }
    }
}

void Create_Object_Lists()
{
    // NOTE: the key events cover every key value up to 255 (F12, the sided modifiers and the
    // punctuation keys lie above 128).
    static const struct {
        int type;
        int highest;
    } s_lists[] = {
        {EVENT_CREATE, 0},   {EVENT_DESTROY, 0},  {EVENT_ALARM, 12},    {EVENT_STEP, 16},
        {EVENT_KEYBOARD, 255}, {EVENT_MOUSE, 128}, {EVENT_OTHER, 128},  {EVENT_DRAW, 0},
        {EVENT_KEYPRESS, 255}, {EVENT_KEYRELEASE, 255}, {EVENT_GESTURE, 128},
    };
    // Parents or handlers may have changed: handlers found before are looked up again.
    ++g_ObjectEventsVersion;
    for (const auto& l : s_lists)
        CreateList(l.type, l.highest);
    // Collisions are found through the pairs, not through lists.
    for (int sub = 0; sub < 256; ++sub)
        obj_numb_event[EVENT_COLLISION][sub] = 0;
    CreateColPairs();
    g_ObjectListsVersion = g_ObjectEventsVersion;
}

void FINALIZE_Object_Lists()
{
    for (auto& perType : obj_has_event) {
        for (SObjectIndexArray& a : perType) {
            MemoryManager::Free(a.m_pIndices);
            a.m_pIndices = nullptr;
            a.m_capacity = 0;
        }
    }
    for (auto& perType : obj_numb_event)
        for (int32_t& n : perType)
            n = 0;
    MemoryManager::Free(obj_col_pairs);
    obj_col_pairs = nullptr;
    obj_col_capacity = 0;
    obj_col_numb = 0;
    g_ObjectListsVersion = -1;
}
