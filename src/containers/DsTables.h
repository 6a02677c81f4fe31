// The id tables of the six container kinds, the id rule (lowest freed id first, tables double
// from 16 slots and never shrink), the shared id check and its message, ds_exists, and the one
// lock of the data structures.
//
// Locking: every access to the map table or to a map's entries runs under DS_AutoMutex (maps
// are filled from other threads); the table functions below take the lock themselves, and code
// that reads a container found by id holds a DS_AutoMutex for the whole operation.
#pragma once

#include "core/Mutex.h"
#include "core/RValue.h"

#include <cstdint>

class CDS_Stack;
class CDS_Queue;
class CDS_List;
class CDS_Map;
class CDS_Priority;
class CDS_Grid;
class CInstance;

// One id table: the slots allocated and the slot array (a null slot is a free id), and the
// freed ids below the count as a min-heap of m_capacity entries, so the lowest free id is found
// without a scan. Beside each table lies the count of ids handed out so far; slots at or above
// it are never read.
template <class T>
struct CDS_Table {
    int32_t m_capacity = 0;
    T** m_pSlots = nullptr;
    int32_t m_freeCount = 0;
    int32_t* m_pFree = nullptr;
};

extern CDS_Table<CDS_List> thelists;
extern int32_t listnumb;
extern CDS_Table<CDS_Map> themaps;
extern int32_t mapnumb;

namespace Function_Data_Structures {
extern CDS_Table<CDS_Stack> thestacks;
extern int32_t stacknumb;
extern CDS_Table<CDS_Queue> thequeues;
extern int32_t queuenumb;
extern CDS_Table<CDS_Priority> theprio;
extern int32_t prionumb;
extern CDS_Table<CDS_Grid> thegrids;
extern int32_t gridnumb;
} // namespace Function_Data_Structures

// The slot arrays of the other four kinds, with their counts (for the collector and tools).
CDS_Stack** GetTheStacks(int32_t& count);
CDS_Queue** GetTheQueues(int32_t& count);
CDS_Priority** GetThePriorityQueues(int32_t& count);
CDS_Grid** GetTheGrids(int32_t& count);

// The lowest free list or map id, the table grown as needed; the slot is left for the caller,
// who must hold a DS_AutoMutex until it has stored the container (the id is taken from the free
// ids: one left empty is not handed out again). -1 when the table cannot grow.
int32_t FindFreeDsListIndex();
int32_t FindFreeDsMapIndex();

// Takes over a new container and stores it under the lowest free id of its kind (under the
// lock); the id, or -1 (the container deleted) when the table cannot grow.
int32_t DS_AddStack(CDS_Stack* stack);
int32_t DS_AddQueue(CDS_Queue* queue);
int32_t DS_AddList(CDS_List* list);
int32_t DS_AddMap(CDS_Map* map);
int32_t DS_AddPriority(CDS_Priority* priority);
int32_t DS_AddGrid(CDS_Grid* grid);

// The container of a valid id (0 <= id < count and the slot not null), else null. Hold a
// DS_AutoMutex while using a map (or a list that async code may fill).
CDS_Stack* DS_GetStack(int32_t id);
CDS_Queue* DS_GetQueue(int32_t id);
CDS_List* DS_GetList(int32_t id);
CDS_Map* DS_GetMap(int32_t id);
CDS_Priority* DS_GetPriority(int32_t id);
CDS_Grid* DS_GetGrid(int32_t id);

// Deletes the container of a valid id and frees the id (lists and maps destroy their nested
// marked containers); false when the id is not valid.
bool DS_DestroyStack(int32_t id);
bool DS_DestroyQueue(int32_t id);
bool DS_DestroyList(int32_t id);
bool DS_DestroyMap(int32_t id);
bool DS_DestroyPriority(int32_t id);
bool DS_DestroyGrid(int32_t id);

// Destroys the nested list or map that a marked value names, when it exists and is not being
// cleared already (so containers that name each other cannot destroy one another twice).
void DS_DestroyMarked(const RValue* value);

// Container type codes of ds_exists.
enum eDsType { DS_TYPE_MAP = 1, DS_TYPE_LIST = 2, DS_TYPE_STACK = 3, DS_TYPE_QUEUE = 4, DS_TYPE_GRID = 5, DS_TYPE_PRIORITY = 6 };
// True when id is valid for the kind named by type (under the lock); false for other types.
bool DS_Exists(int32_t id, int32_t type);
// Reports "Data structure with index does not exist." (not fatal).
void DS_ReportInvalidId();

// ds_set_precision(prec): theprec = |prec|.
void F_DsSetPrecision(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// ds_exists(id, type): 1 when id is a live container of that type, else 0.
void F_DsExists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// The data-structure lock (recursive, named "DsMutex"), never destroyed.
extern Mutex* g_DsMutex;
// Creates g_DsMutex; start-up calls it before other threads exist. Safe to call again, and
// from any thread.
void DS_InitMutex();

// Holds g_DsMutex for its scope (creating it on first use).
class DS_AutoMutex {
public:
    DS_AutoMutex();
    ~DS_AutoMutex();
    DS_AutoMutex(const DS_AutoMutex&) = delete;
    DS_AutoMutex& operator=(const DS_AutoMutex&) = delete;
};

// Marks every container's values for the collector, under the lock: maps, lists, then stacks,
// queues, grids and priority queues.
void DS_Mark4GC(unsigned char* markMap, int length);
