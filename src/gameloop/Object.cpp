// Objects: the object class with its event table and instance lists, and the table of objects
// by index with a name index. The table is an array indexed by object index (indices are dense: the loader's
// slots and Object_Add's next index), so a lookup on the event dispatch path is one bounds
// check and one load.

#include "gameloop/Object.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/NameIndex.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/ObjectTable.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int g_ObjectNumber = 0;
int g_ObjectEventsVersion = 0;

namespace {

// The table: slots [0, s_capacity), null for an absent index.
CObjectWZ** s_objects = nullptr;
int s_capacity = 0;
CNameIndex s_nameIndex; // the names of the objects in the table
// Objects deleted but not yet freed (Object_FreeDeleted frees them).
std::vector<CObjectWZ*> s_deleted;

// Files the object's slot under its name, when the object is the one the table holds there.
void IndexName(const CObjectWZ* obj)
{
    if (Object_Data(obj->m_index) == obj)
        s_nameIndex.Set(obj->m_index, obj->m_pName);
}

// Changes to the links of any instance list so far: a list takes the next number as its version.
uint64_t s_listChanges = 0;

// List nodes are recycled: instances come and go every step.
SInstanceList::Node* s_pFreeNodes = nullptr;

SInstanceList::Node* NewNode()
{
    if (SInstanceList::Node* n = s_pFreeNodes) {
        s_pFreeNodes = n->m_pNext;
        return n;
    }
    return (SInstanceList::Node*)MemoryManager::Alloc(sizeof(SInstanceList::Node), __FILE__, __LINE__, false);
}

void FreeNode(SInstanceList::Node* n)
{
    n->m_pNext = s_pFreeNodes;
    s_pFreeNodes = n;
}

// Takes node n out of its instance's chain of nodes.
void UnchainFromInstance(SInstanceList::Node* n)
{
    for (SInstanceList::Node** link = &n->m_pInstance->i_objectnodes; *link; link = &(*link)->m_pNextOfInstance) {
        if (*link == n) {
            *link = n->m_pNextOfInstance;
            return;
        }
    }
}

// Takes node n out of its list and frees it (the instance chain is left to the caller).
void UnlinkFromList(SInstanceList::Node* n)
{
    SInstanceList* list = n->m_pList;
    (n->m_pPrev ? n->m_pPrev->m_pNext : list->m_pFirst) = n->m_pNext;
    (n->m_pNext ? n->m_pNext->m_pPrev : list->m_pLast) = n->m_pPrev;
    --list->m_count;
    list->m_version = ++s_listChanges;
    FreeNode(n);
}

bool GrowTable(int needed)
{
    if (needed <= s_capacity)
        return true;
    int grown = s_capacity > 0 ? s_capacity : 64;
    while (grown < needed)
        grown *= 2;
    if (!MemoryManager::SetLength((void**)&s_objects, sizeof(CObjectWZ*) * (size_t)grown, __FILE__, __LINE__))
        return false;
    s_capacity = grown;
    return true;
}

void FreeEvents(SEventList& list)
{
    for (int32_t i = 0; i < list.m_count; ++i)
        delete list.m_ppEvents[i];
    MemoryManager::Free(list.m_ppEvents);
    list.m_ppEvents = nullptr;
    list.m_count = 0;
}

} // namespace

// ---- Instance lists ----

void SInstanceList::Append(CInstance* inst)
{
    Node* n = NewNode();
    if (!n)
        return;
    n->m_pInstance = inst;
    n->m_pList = this;
    n->m_pNext = nullptr;
    n->m_pPrev = m_pLast;
    (m_pLast ? m_pLast->m_pNext : m_pFirst) = n;
    m_pLast = n;
    ++m_count;
    m_version = ++s_listChanges;
    n->m_pNextOfInstance = inst->i_objectnodes;
    inst->i_objectnodes = n;
}

void SInstanceList::Remove(CInstance* inst)
{
    // The instance's chain holds its newest node first; the oldest of this list is the first
    // of the list's nodes for it.
    Node** found = nullptr;
    for (Node** link = &inst->i_objectnodes; *link; link = &(*link)->m_pNextOfInstance)
        if ((*link)->m_pList == this)
            found = link;
    if (!found)
        return;
    Node* n = *found;
    *found = n->m_pNextOfInstance;
    UnlinkFromList(n);
}

void SInstanceList::Clear()
{
    while (Node* n = m_pFirst) {
        UnchainFromInstance(n);
        UnlinkFromList(n);
    }
}

void SInstanceList_RemoveEverywhere(CInstance* inst)
{
    while (SInstanceList::Node* n = inst->i_objectnodes) {
        inst->i_objectnodes = n->m_pNextOfInstance;
        UnlinkFromList(n);
    }
}

// ---- CObjectWZ ----

CObjectWZ::CObjectWZ(int index) : m_index(index), m_pLayout(new CSlotLayout()) {}

CObjectWZ::~CObjectWZ()
{
    Clear();
    m_pLayout->Release();
}

void CObjectWZ::Clear()
{
    m_flags = OBJECT_FLAGS_DEFAULT;
    m_spriteindex = -1;
    m_depth = 0;
    m_parentIndex = -1;
    m_maskindex = -1;
    MemoryManager::Free(m_pName);
    m_pName = nullptr;
    for (SEventList& list : m_eventsArray)
        FreeEvents(list);
    free(m_pPhysicsShapePoints);
    m_pPhysicsShapePoints = nullptr;
    m_physicsShapePointCount = 0;
    ClearInstanceInfo();
    IndexName(this);
}

void CObjectWZ::SetName(const char* name)
{
    MemoryManager::Free(m_pName);
    m_pName = name && *name ? KZStrDup(name) : nullptr;
    IndexName(this);
}

void CObjectWZ::SetNameRef(char* name)
{
    MemoryManager::Free(m_pName);
    m_pName = name;
    IndexName(this);
}

void CObjectWZ::ClearInstanceInfo()
{
    m_Instances.Clear();
    m_InstancesRecursive.Clear();
}

CEvent* CObjectWZ::KZCreateEvent(int type, int sub)
{
    if ((unsigned)type >= (unsigned)EVENT_TYPE_COUNT || sub < 0)
        return nullptr;
    ++g_ObjectEventsVersion;
    SEventList& list = m_eventsArray[type];
    if (sub >= list.m_count) {
        if (!MemoryManager::SetLength((void**)&list.m_ppEvents, sizeof(CEvent*) * ((size_t)sub + 1), __FILE__, __LINE__))
            return nullptr;
        for (int32_t i = list.m_count; i <= sub; ++i)
            list.m_ppEvents[i] = new CEvent();
        list.m_count = sub + 1;
    }
    if (!list.m_ppEvents[sub])
        list.m_ppEvents[sub] = new CEvent();
    return list.m_ppEvents[sub];
}

bool CObjectWZ::Compile()
{
    for (int type = 0; type < EVENT_TYPE_COUNT; ++type) {
        const SEventList& list = m_eventsArray[type];
        for (int32_t sub = 0; sub < list.m_count; ++sub) {
            if (!list.m_ppEvents[sub])
                continue;
            Current_Event_Type = type;
            Current_Event_Number = sub;
            if (!list.m_ppEvents[sub]->Compile())
                return false;
        }
    }
    return true;
}

CEvent* CObjectWZ::InvalidEventArgument()
{
    Error_Show_Action("Invalid event argument", true);
    return nullptr;
}

CEvent* CObjectWZ::GetEventRecursive(int type, int sub)
{
    int found;
    return Find_Event(m_index, type, sub, &found);
}

bool CObjectWZ::HasEventRecursive(int type, int sub)
{
    if ((unsigned)type >= (unsigned)EVENT_TYPE_COUNT || sub < 0)
        return false;
    for (CObjectWZ* o = this; o; o = o->m_pParent)
        if (o->GetEventDirect(type, sub))
            return true;
    return false;
}

void CObjectWZ::FindDrawEvents()
{
    static constexpr int kDrawSubs[] = {0, 64, 72, 73, 74, 75, 76, 77};
    m_drawEvents = 0;
    for (int sub : kDrawSubs)
        if (HasEventRecursive(EVENT_DRAW, sub))
            m_drawEvents |= Object_DrawEventBit(sub);
    m_drawEventsVersion = g_ObjectEventsVersion;
}

bool CObjectWZ::IsDecendentOf(int index) const
{
    for (const CObjectWZ* o = m_pParent; o; o = o->m_pParent)
        if (o->m_index == index)
            return true;
    return false;
}

void CObjectWZ::AddInstance(CInstance* inst)
{
    m_Instances.Append(inst);
    for (CObjectWZ* o = this; o; o = o->m_pParent)
        o->m_InstancesRecursive.Append(inst);
}

void CObjectWZ::RemoveInstance(CInstance* inst)
{
    m_Instances.Remove(inst);
    for (CObjectWZ* o = this; o; o = o->m_pParent)
        o->m_InstancesRecursive.Remove(inst);
}

// ---- The table ----

void Object_Init()
{
    FINALIZE_Object_Main();
}

bool PatchParents()
{
    ++g_ObjectEventsVersion;
    bool ok = true;
    for (int i = 0; i < g_ObjectNumber; ++i) {
        CObjectWZ* obj = s_objects[i];
        if (obj && obj->m_parentIndex >= 0 && obj->m_parentIndex <= 99999 && Object_Data(obj->m_parentIndex))
            obj->m_pParent = Object_Data(obj->m_parentIndex);
    }
    // NOTE: every walk up the parents (event lookup, instance lists) assumes the chain ends;
    // a chain that comes back to its object is cut and refused.
    for (int i = 0; i < g_ObjectNumber; ++i) {
        CObjectWZ* obj = s_objects[i];
        if (!obj)
            continue;
        int steps = 0;
        for (CObjectWZ* p = obj->m_pParent; p; p = p->m_pParent) {
            if (p == obj || ++steps > g_ObjectNumber) {
                rel_csol->Output("ERROR: OBJT chunk: object %d: parent %d leads back to the object\n", i,
                                 obj->m_parentIndex);
                obj->m_pParent = nullptr;
                ok = false;
                break;
            }
        }
    }
    return ok;
}

bool Object_Prepare()
{
    init_csol->Output("Preparing %d objects:\n", g_ObjectNumber);
    for (int i = 0; i < g_ObjectNumber; ++i) {
        CObjectWZ* obj = s_objects[i];
        if (!obj)
            continue;
        init_csol->Output("\tObjects %d: %s\n", i, obj->m_pName ? obj->m_pName : "");
        Current_Object = i;
        if (!obj->Compile())
            return false;
    }
    return PatchParents();
}

bool Object_Exists(int index) { return Object_Data(index) != nullptr; }

CObjectWZ* Object_Data(int index) { return index >= 0 && index < g_ObjectNumber ? s_objects[index] : nullptr; }

const char* Object_Name(int index)
{
    CObjectWZ* obj = Object_Data(index);
    return obj && obj->m_pName ? obj->m_pName : "<undefined>";
}

int Object_Find(const char* name) { return s_nameIndex.Find(name); }

uint32_t Object_DrawEventsAny()
{
    static uint32_t s_any = 0;
    static int s_version = -1;
    if (s_version != g_ObjectEventsVersion) {
        s_any = 0;
        for (int i = 0; i < g_ObjectNumber; ++i)
            if (s_objects[i])
                s_any |= s_objects[i]->DrawEvents();
        s_version = g_ObjectEventsVersion;
    }
    return s_any;
}

int Object_Add()
{
    int index = g_ObjectNumber;
    if (!GrowTable(index + 1))
        return -1;
    auto* obj = new CObjectWZ(index);
    char name[32];
    snprintf(name, sizeof name, "__newobject%d", index);
    s_objects[index] = obj;
    g_ObjectNumber = index + 1;
    obj->SetName(name);
    return index;
}

bool Object_Delete(int index)
{
    ++g_ObjectEventsVersion;
    CObjectWZ* obj = Object_Data(index);
    if (!obj)
        return false;
    // Children keep their parent index (now naming no object) and instances their object
    // index, but nothing keeps a pointer to the object once it is freed.
    for (int i = 0; i < g_ObjectNumber; ++i)
        if (s_objects[i] && s_objects[i]->m_pParent == obj)
            s_objects[i]->m_pParent = nullptr;
    for (CObjectWZ* deleted : s_deleted)
        if (deleted->m_pParent == obj)
            deleted->m_pParent = nullptr;
    auto forget = [obj](CInstance* inst) {
        if (inst->i_object == obj)
            inst->i_object = nullptr;
        if (inst->i_oldobject == obj)
            inst->i_oldobject = nullptr;
    };
    for (SInstanceList::Node* n = obj->m_InstancesRecursive.m_pFirst; n; n = n->m_pNext)
        forget(n->m_pInstance);
    // NOTE: deactivated instances are in no list of the object, but in the id map.
    CInstance::ms_ID2Instance.ForEach(forget);
    // NOTE: the instances of a kept room that is not running are in neither: they left both
    // when the room was left, and join the object's lists again when it is entered.
    for (int32_t i = 0; i < Run_Room_List.m_length; ++i)
        if (CRoom* room = Run_Room_List.m_items[i])
            for (SRoomInstanceList* list : {&room->m_Active, &room->m_Deactive})
                for (CInstance* inst = list->m_pFirst; inst; inst = inst->i_next)
                    forget(inst);
    // NOTE: so are the persistent instances carried out of a room being left, whose clean-up
    // events may run (and delete their object) before the next room takes them up.
    for (int32_t i = 0; i < persnumb && i < persinst.m_length; ++i)
        if (persinst.m_pData[i])
            forget(persinst.m_pData[i]);
    s_objects[index] = nullptr;
    s_nameIndex.Set(index, nullptr);
    // NOTE: the object may be the one whose instances a pass is walking, and its handler the
    // code running now (the walk reads the list after the handler, the run its next
    // instruction): it is freed at the end of the step, when neither can reach it.
    s_deleted.push_back(obj);
    return true;
}

void Object_FreeDeleted()
{
    // A destructor runs no game code, so nothing is deleted meanwhile.
    for (CObjectWZ* obj : s_deleted)
        delete obj;
    s_deleted.clear();
}

void Object_ClearAllInstanceInfo()
{
    for (int i = 0; i < g_ObjectNumber; ++i)
        if (s_objects[i])
            s_objects[i]->ClearInstanceInfo();
}

void FINALIZE_Object_Main()
{
    ++g_ObjectEventsVersion;
    Object_FreeDeleted();
    for (int i = 0; i < g_ObjectNumber; ++i)
        delete s_objects[i];
    MemoryManager::Free(s_objects);
    s_objects = nullptr;
    s_capacity = 0;
    g_ObjectNumber = 0;
    s_nameIndex.Clear();
}

void FINALIZE_Object_Class() {}

bool Object_ResetTable(int n)
{
    FINALIZE_Object_Main();
    if (n > 0) {
        if (!GrowTable(n))
            return false;
        for (int i = 0; i < s_capacity; ++i)
            s_objects[i] = nullptr;
    }
    g_ObjectNumber = n;
    return true;
}

void Object_Store(CObjectWZ* obj)
{
    s_objects[obj->m_index] = obj;
    IndexName(obj);
}
