// Container pages for the debugger (at most 50 elements from a first position) and the pokes
// that replace one element.

#include "vm/DebugWriters.h"

#include "containers/DsGrid.h"
#include "containers/DsList.h"
#include "containers/DsMap.h"
#include "containers/DsPriority.h"
#include "containers/DsQueue.h"
#include "containers/DsStack.h"
#include "containers/DsTables.h"
#include "core/Console.h"
#include "vm/DebugWrite.h"

namespace {

// Written where the container's size would stand when the id finds nothing; the function then
// returns, so no count or elements follow it.
constexpr uint32_t NO_CONTAINER = 0xFFFFFFFFu;

// Releases what the element held and stores a counted copy of value.
void Replace(RValue* cell, const RValue* value)
{
    RValue copy;
    // The copy is taken before the old content is released: if value refers to the same data as
    // the cell, freeing first could drop the last reference to it.
    COPY_RValue(&copy, value);
    FREE_RValue(cell);
    *cell = copy;
}

// A negative first asks for the whole container, so reading begins at position 0.
int PageStart(int first) { return first < 0 ? 0 : first; }

// The map entry at position in iteration order, or null.
MapStore* MapEntryAt(CDS_Map* map, int position)
{
    // Entries have no index, so reaching one takes a step per position; null comes back when the
    // map ends sooner.
    MapStore* e = map->First();
    for (int i = 0; e && i < position; ++i)
        e = map->Next(e);
    return e;
}

} // namespace

// Writes the total size, then the number of elements the caller must write next, and returns that
// number. With pages of 50 and size 120, first 0 gives 50 and first 100 gives 20. A negative first
// gives everything or nothing: size 30 gives 30, size 120 gives 0.
int VM::WriteDSSizeCount(IBuffer* buffer, int size, int first)
{
    int n;
    if (first < 0)
        n = size <= DBG_PAGE ? size : 0;
    else
        n = size - first <= DBG_PAGE ? size - first : DBG_PAGE;
    // A first beyond the end makes the difference negative: size 120 and first 130 give -10, sent
    // as 0.
    if (n < 0)
        n = 0;
    Dbg_U32(buffer, (uint32_t)size);
    Dbg_U32(buffer, (uint32_t)n);
    return n;
}

void VM::GetDSList(IBuffer* buffer, int id, int first)
{
    CDS_List* list = DS_GetList(id);
    if (!list) {
        Dbg_U32(buffer, NO_CONTAINER);
        return;
    }
    int n = WriteDSSizeCount(buffer, list->Size(), first);
    for (int i = 0; i < n; ++i)
        WriteRValueToBuffer(buffer, list->GetValue(PageStart(first) + i));
}

void VM::GetDSStack(IBuffer* buffer, int id, int first)
{
    CDS_Stack* stack = DS_GetStack(id);
    if (!stack) {
        Dbg_U32(buffer, NO_CONTAINER);
        return;
    }
    int n = WriteDSSizeCount(buffer, stack->Size(), first);
    // Position 0 is the top of the stack, the last array slot in use: with m_count 5 and first 1,
    // the page starts at slot 3 and runs downwards.
    for (int i = 0; i < n; ++i)
        WriteRValueToBuffer(buffer, &stack->m_pValues[stack->m_count - 1 - PageStart(first) - i]);
}

void VM::GetDSQueue(IBuffer* buffer, int id, int first)
{
    CDS_Queue* queue = DS_GetQueue(id);
    if (!queue) {
        Dbg_U32(buffer, NO_CONTAINER);
        return;
    }
    int n = WriteDSSizeCount(buffer, queue->Size(), first);
    // Positions count from m_head: with m_head 3 and first 2, the page starts at slot 5.
    for (int i = 0; i < n; ++i)
        WriteRValueToBuffer(buffer, &queue->m_pValues[queue->m_head + PageStart(first) + i]);
}

void VM::GetDSPriority(IBuffer* buffer, int id, int first)
{
    CDS_Priority* prio = DS_GetPriority(id);
    if (!prio) {
        Dbg_U32(buffer, NO_CONTAINER);
        return;
    }
    int n = WriteDSSizeCount(buffer, prio->Size(), first);
    // Elements go out in array order, not sorted by priority, each value followed by its priority
    // from the same index.
    for (int i = 0; i < n; ++i) {
        int at = PageStart(first) + i;
        WriteRValueToBuffer(buffer, &prio->m_pValues[at]);
        Dbg_F64(buffer, prio->m_pPriorities[at].val);
    }
}

void VM::GetDSMap(IBuffer* buffer, int id, int first)
{
    // Taken before the lookup because the entry pointer is carried from one step to the next
    // below.
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(id);
    if (!map) {
        Dbg_U32(buffer, NO_CONTAINER);
        return;
    }
    int size = map->Size();
    int n = WriteDSSizeCount(buffer, size, first);
    // The start is searched for once; the loop then follows Next instead of walking from the front
    // for each entry.
    MapStore* e = MapEntryAt(map, PageStart(first));
    for (int i = 0; i < n; ++i) {
        if (!e) {
            dbg_csol->Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", size, first, n);
            continue;
        }
        WriteRValueToBuffer(buffer, &e->m_key);
        WriteRValueToBuffer(buffer, &e->m_value);
        e = map->Next(e);
    }
}

void VM::GetDSGrid(IBuffer* buffer, int id, int first)
{
    CDS_Grid* grid = DS_GetGrid(id);
    if (!grid) {
        Dbg_U32(buffer, NO_CONTAINER);
        return;
    }
    int w = grid->GetWidth(), h = grid->GetHeight();
    int columns;
    // Here first is a column: 0 or more sends that single column, negative sends the whole grid if
    // its cells fit the limit. The product is 64-bit so that large dimensions can't overflow it.
    if (first < 0)
        columns = (int64_t)w * h <= DBG_GRID_CELLS ? w : 0;
    else
        columns = first < w ? 1 : 0;
    Dbg_U32(buffer, (uint32_t)w);
    Dbg_U32(buffer, (uint32_t)h);
    Dbg_U32(buffer, (uint32_t)columns);
    // Cells go out column by column: a grid 2 wide and 3 high sends (0,0), (0,1), (0,2), then
    // (1,0).
    for (int c = 0; c < columns; ++c)
        for (int y = 0; y < h; ++y)
            WriteRValueToBuffer(buffer, grid->Get(PageStart(first) + c, y));
}

int VM::PokeDSList(int id, int position, const RValue* value)
{
    CDS_List* list = DS_GetList(id);
    // The position is not tested here; a null from GetValue is what makes the poke return 0.
    RValue* cell = list ? list->GetValue(position) : nullptr;
    if (!cell)
        return 0;
    Replace(cell, value);
    return 1;
}

int VM::PokeDSStack(int id, int position, const RValue* value)
{
    CDS_Stack* stack = DS_GetStack(id);
    if (!stack || position < 0 || position >= stack->Size())
        return 0;
    // Counts from the top as GetDSStack does, so a position seen in a page names the same element
    // here.
    Replace(&stack->m_pValues[stack->m_count - 1 - position], value);
    return 1;
}

int VM::PokeDSQueue(int id, int position, const RValue* value)
{
    CDS_Queue* queue = DS_GetQueue(id);
    if (!queue || position < 0 || position >= queue->Size())
        return 0;
    Replace(&queue->m_pValues[queue->m_head + position], value);
    return 1;
}

int VM::PokeDSPriority(int id, int position, const RValue* value)
{
    CDS_Priority* prio = DS_GetPriority(id);
    if (!prio || position < 0 || position >= prio->Size())
        return 0;
    // Only the value changes; the priority at this index stays as it was.
    Replace(&prio->m_pValues[position], value);
    return 1;
}

int VM::PokeDSMap(int id, int position, const RValue* value)
{
    DS_AutoMutex lock;
    CDS_Map* map = DS_GetMap(id);
    if (!map || position < 0 || position >= map->Size())
        return 0;
    // Uses the iteration order of GetDSMap, so position 3 is the fourth entry it lists.
    MapStore* e = MapEntryAt(map, position);
    if (!e)
        return 0;
    e->SetValue(value);
    return 1;
}

int VM::PokeDSGrid(int id, int x, int y, const RValue* value)
{
    CDS_Grid* grid = DS_GetGrid(id);
    // Get serves as the test of the coordinates before Set stores the value.
    if (!grid || !grid->Get(x, y))
        return 0;
    return grid->Set(x, y, value) ? 1 : 0;
}
