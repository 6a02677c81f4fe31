// The container id tables and the data-structure lock. Scripts hold small integer ids; each of
// the six kinds has its own table, ids are handed out lowest-free first (freed ids wait in a
// min-heap, so building many containers never scans the table) and a table doubles (from 16
// slots) and never shrinks. Every table operation here runs under the recursive data-structure
// lock, because maps (and the lists nested in them) are built and filled from other threads.
#include "containers/DsTables.h"

#include "containers/DsGrid.h"
#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsPriority.h"
#include "containers/DsQueue.h"
#include "containers/DsStack.h"
#include "containers/DsValues.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/GarbageCollect.h"
#include "core/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <mutex>

CDS_Table<CDS_List> thelists;
int32_t listnumb = 0;
CDS_Table<CDS_Map> themaps;
int32_t mapnumb = 0;

namespace Function_Data_Structures {
CDS_Table<CDS_Stack> thestacks;
int32_t stacknumb = 0;
CDS_Table<CDS_Queue> thequeues;
int32_t queuenumb = 0;
CDS_Table<CDS_Priority> theprio;
int32_t prionumb = 0;
CDS_Table<CDS_Grid> thegrids;
int32_t gridnumb = 0;
} // namespace Function_Data_Structures

using namespace Function_Data_Structures;

Mutex* g_DsMutex = nullptr;

namespace {

std::once_flag s_mutexOnce;

// Largest id count a table reaches.
constexpr int32_t kMaxIds = 0x7FFFFFFF - 16;

template <class T>
void PushFree(CDS_Table<T>& table, int32_t id)
{
    int32_t* heap = table.m_pFree;
    int32_t at = table.m_freeCount++;
    while (at > 0) {
        const int32_t parent = (at - 1) / 2;
        if (heap[parent] <= id)
            break;
        heap[at] = heap[parent];
        at = parent;
    }
    heap[at] = id;
}

template <class T>
int32_t PopFree(CDS_Table<T>& table)
{
    int32_t* heap = table.m_pFree;
    const int32_t lowest = heap[0];
    const int32_t last = heap[--table.m_freeCount];
    const int32_t count = table.m_freeCount;
    int32_t at = 0;
    for (;;) {
        int32_t child = 2 * at + 1;
        if (child >= count)
            break;
        if (child + 1 < count && heap[child + 1] < heap[child])
            ++child;
        if (last <= heap[child])
            break;
        heap[at] = heap[child];
        at = child;
    }
    if (count > 0)
        heap[at] = last;
    return lowest;
}

// The lowest freed id below count, else count (the table doubled when full, count
// raised); -1 when the table cannot grow. The id is taken from the free heap: the caller stores
// a container there. Call under the lock.
template <class T>
int32_t FindFree(CDS_Table<T>& table, int32_t& count)
{
    if (table.m_freeCount > 0)
        return PopFree(table);
    if (count >= kMaxIds)
        return -1;
    if (count >= table.m_capacity) {
        const int64_t grown = (int64_t)table.m_capacity * 2;
        const int32_t capacity = (int32_t)std::min<int64_t>(std::max<int64_t>(grown, 16), kMaxIds);
        if (!MemoryManager::SetLength((void**)&table.m_pSlots, (size_t)capacity * sizeof(T*), __FILE__, __LINE__))
            return -1;
        // Every free id is a distinct slot, so the heap never holds more than the slots.
        if (!MemoryManager::SetLength((void**)&table.m_pFree, (size_t)capacity * sizeof(int32_t), __FILE__, __LINE__))
            return -1;
        // NOTE: a reused block may hold old bytes past what was asked of it; new ids must be free.
        memset(table.m_pSlots + table.m_capacity, 0, (size_t)(capacity - table.m_capacity) * sizeof(T*));
        table.m_capacity = capacity;
    }
    return count++;
}

template <class T>
int32_t Add(CDS_Table<T>& table, int32_t& count, T* container)
{
    DS_AutoMutex lock;
    const int32_t id = FindFree(table, count);
    if (id >= 0)
        table.m_pSlots[id] = container;
    else
        delete container; // every caller hands over a new container it would only delete
    return id;
}

template <class T>
T* Get(const CDS_Table<T>& table, int32_t count, int32_t id)
{
    DS_AutoMutex lock;
    return (id >= 0 && id < count) ? table.m_pSlots[id] : nullptr;
}

template <class T>
bool Destroy(CDS_Table<T>& table, int32_t count, int32_t id)
{
    DS_AutoMutex lock;
    T* container = (id >= 0 && id < count) ? table.m_pSlots[id] : nullptr;
    if (!container)
        return false;
    // The slot is freed first, so nothing the destruction reaches can find this container again.
    table.m_pSlots[id] = nullptr;
    PushFree(table, id);
    delete container;
    return true;
}

// The slot block of a table; count = the slots in use.
template <class T>
T** Slots(const CDS_Table<T>& table, int32_t used, int32_t& count)
{
    count = used;
    return table.m_pSlots;
}

template <class T>
void MarkAll(const CDS_Table<T>& table, int32_t count, unsigned char* markMap, int length)
{
    for (int32_t i = 0; i < count; ++i) {
        if (T* container = table.m_pSlots[i])
            container->Mark4GC(markMap, length);
    }
}

} // namespace

CDS_Stack** GetTheStacks(int32_t& count) { return Slots(thestacks, stacknumb, count); }
CDS_Queue** GetTheQueues(int32_t& count) { return Slots(thequeues, queuenumb, count); }
CDS_Priority** GetThePriorityQueues(int32_t& count) { return Slots(theprio, prionumb, count); }
CDS_Grid** GetTheGrids(int32_t& count) { return Slots(thegrids, gridnumb, count); }

int32_t FindFreeDsListIndex()
{
    DS_AutoMutex lock;
    return FindFree(thelists, listnumb);
}

int32_t FindFreeDsMapIndex()
{
    DS_AutoMutex lock;
    return FindFree(themaps, mapnumb);
}

int32_t DS_AddStack(CDS_Stack* stack) { return Add(thestacks, stacknumb, stack); }
int32_t DS_AddQueue(CDS_Queue* queue) { return Add(thequeues, queuenumb, queue); }
int32_t DS_AddList(CDS_List* list) { return Add(thelists, listnumb, list); }
int32_t DS_AddMap(CDS_Map* map) { return Add(themaps, mapnumb, map); }
int32_t DS_AddPriority(CDS_Priority* priority) { return Add(theprio, prionumb, priority); }
int32_t DS_AddGrid(CDS_Grid* grid) { return Add(thegrids, gridnumb, grid); }

CDS_Stack* DS_GetStack(int32_t id) { return Get(thestacks, stacknumb, id); }
CDS_Queue* DS_GetQueue(int32_t id) { return Get(thequeues, queuenumb, id); }
CDS_List* DS_GetList(int32_t id) { return Get(thelists, listnumb, id); }
CDS_Map* DS_GetMap(int32_t id) { return Get(themaps, mapnumb, id); }
CDS_Priority* DS_GetPriority(int32_t id) { return Get(theprio, prionumb, id); }
CDS_Grid* DS_GetGrid(int32_t id) { return Get(thegrids, gridnumb, id); }

bool DS_DestroyStack(int32_t id) { return Destroy(thestacks, stacknumb, id); }
bool DS_DestroyQueue(int32_t id) { return Destroy(thequeues, queuenumb, id); }
bool DS_DestroyList(int32_t id) { return Destroy(thelists, listnumb, id); }
bool DS_DestroyMap(int32_t id) { return Destroy(themaps, mapnumb, id); }
bool DS_DestroyPriority(int32_t id) { return Destroy(theprio, prionumb, id); }
bool DS_DestroyGrid(int32_t id) { return Destroy(thegrids, gridnumb, id); }

void DS_DestroyMarked(const RValue* value)
{
    DS_AutoMutex lock;
    const int32_t id = KZDoubleToInt32(value->val);
    // NOTE: a container being cleared further up the call chain is left alone; deleting it here
    // would pull it from under its own Clear (lists and maps that name each other).
    if (value->kind & DS_MARK_MAP) {
        CDS_Map* map = Get(themaps, mapnumb, id);
        if (map && !map->IsClearing())
            Destroy(themaps, mapnumb, id);
    } else if (value->kind & DS_MARK_LIST) {
        CDS_List* list = Get(thelists, listnumb, id);
        if (list && !list->IsClearing())
            Destroy(thelists, listnumb, id);
    }
}

bool DS_Exists(int32_t id, int32_t type)
{
    DS_AutoMutex lock;
    switch (type) {
    case DS_TYPE_MAP:
        return Get(themaps, mapnumb, id) != nullptr;
    case DS_TYPE_LIST:
        return Get(thelists, listnumb, id) != nullptr;
    case DS_TYPE_STACK:
        return Get(thestacks, stacknumb, id) != nullptr;
    case DS_TYPE_QUEUE:
        return Get(thequeues, queuenumb, id) != nullptr;
    case DS_TYPE_GRID:
        return Get(thegrids, gridnumb, id) != nullptr;
    case DS_TYPE_PRIORITY:
        return Get(theprio, prionumb, id) != nullptr;
    default:
        return false;
    }
}

void DS_ReportInvalidId()
{
    Error_Show_Action("Data structure with index does not exist.", false);
}

void F_DsSetPrecision(RValue&, CInstance*, CInstance*, int argc, RValue* args)
{
    if (argc >= 1)
        DS_SetPrecision(KZGetReal(args, 0));
}

void F_DsExists(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    const bool exists = argc >= 2 && DS_Exists(KZGetInt32(args, 0), KZGetInt32(args, 1));
    FREE_RValue(&result);
    RV_SetReal(&result, exists ? 1.0 : 0.0);
}

void DS_InitMutex()
{
    std::call_once(s_mutexOnce, [] {
        g_DsMutex = new Mutex("DsMutex");
        // Every container value is a root of the collector, running room or not.
        GC_AddRoots(DS_Mark4GC);
    });
}

DS_AutoMutex::DS_AutoMutex()
{
    DS_InitMutex();
    g_DsMutex->Lock();
}

DS_AutoMutex::~DS_AutoMutex()
{
    g_DsMutex->Unlock();
}

void DS_Mark4GC(unsigned char* markMap, int length)
{
    DS_AutoMutex lock;
    MarkAll(themaps, mapnumb, markMap, length);
    MarkAll(thelists, listnumb, markMap, length);
    MarkAll(thestacks, stacknumb, markMap, length);
    MarkAll(thequeues, queuenumb, markMap, length);
    MarkAll(thegrids, gridnumb, markMap, length);
    MarkAll(theprio, prionumb, markMap, length);
}
