// Timelines: the moment list (steps kept ascending without duplicates, so lookups are binary
// searches), the timeline table with its name index and the "TMLN" chunk reader.

#include "gameloop/TimeLine.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/NameIndex.h"
#include "platform/DataFile.h"
#include "gameloop/Event.h"

#include <cstdio>

namespace {

// The table: timelines (null for an empty slot), their names and whether this module
// allocated each name (loaded names point into the data file).
CTimeLine** s_timelines = nullptr;
const char** s_names = nullptr;
bool* s_ownsName = nullptr;
int s_count = 0;
CNameIndex s_nameIndex; // the names of the slots that hold a timeline

// Files the slot under its name when it holds a timeline, else under none.
void IndexSlot(int i) { s_nameIndex.Set(i, s_timelines[i] ? s_names[i] : nullptr); }

// Grows the three parallel arrays together, so index i means the same slot in each. s_count moves
// only after all three resizes succeed; on failure it still describes slots that exist in every
// array.
bool SetTableLength(int n)
{
    if (!MemoryManager::SetLength((void**)&s_timelines, sizeof(CTimeLine*) * (size_t)n, __FILE__, __LINE__)
        || !MemoryManager::SetLength((void**)&s_names, sizeof(const char*) * (size_t)n, __FILE__, __LINE__)
        || !MemoryManager::SetLength((void**)&s_ownsName, sizeof(bool) * (size_t)n, __FILE__, __LINE__))
        return false;
    // FreeSlot deletes the timeline pointer and reads the ownership flag of any slot below
    // s_count, so new slots must hold null and false before the count covers them.
    for (int i = s_count; i < n; ++i) {
        s_timelines[i] = nullptr;
        s_names[i] = nullptr;
        s_ownsName[i] = false;
    }
    s_count = n;
    return true;
}

// Empties one slot without moving the others. The ownership flag decides whether the name is
// freed, so it is read before it is reset, and IndexSlot runs after the timeline pointer is null
// so that the slot is filed under no name.
void FreeSlot(int i)
{
    delete s_timelines[i];
    s_timelines[i] = nullptr;
    if (s_ownsName[i])
        MemoryManager::Free(const_cast<char*>(s_names[i]));
    s_names[i] = nullptr;
    s_ownsName[i] = false;
    IndexSlot(i);
}

void FreeTable()
{
    // Slots go first, while the arrays and s_count still describe them; the arrays follow. With
    // everything null and zero afterwards, a second call does nothing harmful, so init, load and
    // shutdown can all start here.
    for (int i = 0; i < s_count; ++i)
        FreeSlot(i);
    MemoryManager::Free(s_timelines);
    MemoryManager::Free(s_names);
    MemoryManager::Free(s_ownsName);
    s_timelines = nullptr;
    s_names = nullptr;
    s_ownsName = nullptr;
    s_count = 0;
    s_nameIndex.Clear();
}

// Reports the bad field, empties the whole table and returns false, so a reader can end with
// "return Fail(...)". A timeline of -1 stands for the table itself rather than one slot.
bool Fail(int timeline, const char* field)
{
    rel_csol->Output("ERROR: TMLN chunk: timeline %d: bad %s\n", timeline, field);
    FreeTable();
    return false;
}

} // namespace

// ---- CTimeLine ----

CTimeLine::~CTimeLine()
{
    // Clear needs m_pEntries to find the events it deletes, so it runs before the arrays are
    // freed.
    Clear();
    MemoryManager::Free(m_pEntries);
    MemoryManager::Free(m_pSteps);
}

void CTimeLine::Release(STimeLineEntry& entry)
{
    if (entry.m_kind == STimeLineEntry::EVENT)
        delete entry.m_pEvent;
    // Resetting the entry to kind NONE drops the deleted pointer, so releasing it again deletes
    // nothing.
    entry = STimeLineEntry();
}

void CTimeLine::Clear()
{
    for (int i = 0; i < m_count; ++i)
        Release(m_pEntries[i]);
    // Only the count is reset; the arrays and m_capacity stay for reuse by the next load or
    // insert.
    m_count = 0;
}

bool CTimeLine::LoadFromChunk(const uint8_t* record, const char** field)
{
    Clear();
    uint32_t at = WAD_OffsetOf(record);
    const uint8_t* head = WAD_At(at, 8);
    if (!head) {
        *field = "record offset";
        return false;
    }
    int32_t moments = WAD_Int(head + 4);
    // The header takes 8 bytes and each moment 8 more, so 3 moments need 32 bytes from the
    // record's start. The product is formed in 64 bits so that a huge count cannot wrap to a small
    // span.
    if (moments < 0 || !WAD_Span(at, 8 + 8 * (uint64_t)moments)) {
        *field = "moment count";
        return false;
    }
    if (moments > m_capacity) {
        if (!MemoryManager::SetLength((void**)&m_pEntries, sizeof(STimeLineEntry) * (size_t)moments, __FILE__, __LINE__)
            || !MemoryManager::SetLength((void**)&m_pSteps, sizeof(int32_t) * (size_t)moments, __FILE__, __LINE__)) {
            *field = "moment count";
            return false;
        }
        // Raised only once both arrays have the new length; if the second resize fails, the old
        // capacity is still true of both.
        m_capacity = moments;
    }
    for (int k = 0; k < moments; ++k) {
        int32_t step = WAD_Int(head + 8 + 8 * k);
        // Lookups are binary searches: a file whose steps do not ascend is refused.
        if (k > 0 && step <= m_pSteps[k - 1]) {
            *field = "moment step order";
            return false;
        }
        // Moment k has its step at head + 8 + 8k and its list offset 4 bytes later: for k = 1,
        // bytes 16 and 20.
        const uint8_t* list = WAD_At((uint32_t)WAD_Int(head + 12 + 8 * k), 4);
        auto* ev = new CEvent();
        const char* why = "moment action list";
        if (!list || !ev->LoadFromChunk(list, &why)) {
            // The event is not in the list yet, so Clear would not find it and it has to be
            // deleted here.
            delete ev;
            *field = why;
            return false;
        }
        m_pSteps[k] = step;
        m_pEntries[k] = STimeLineEntry{STimeLineEntry::EVENT, ev, -1};
        // The count follows each finished moment, so after a failure further on it covers exactly
        // the entries that Clear must release.
        m_count = k + 1;
    }
    return true;
}

bool CTimeLine::Compile()
{
    Current_Event_Type = EVENT_TIMELINE;
    for (int i = 0; i < m_count; ++i) {
        Current_Event_Number = m_pSteps[i];
        // Script moments and entries without an event have nothing to compile here and are passed
        // over.
        if (m_pEntries[i].m_kind == STimeLineEntry::EVENT && m_pEntries[i].m_pEvent && !m_pEntries[i].m_pEvent->Compile())
            return false;
    }
    return true;
}

STimeLineEntry CTimeLine::GetEvent(int i) const { return i >= 0 && i < m_count ? m_pEntries[i] : STimeLineEntry(); }

int CTimeLine::Find(int step) const
{
    int lo = 0, hi = m_count;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (m_pSteps[mid] < step)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < m_count && m_pSteps[lo] == step ? lo : -1;
}

// Lower bound search. With steps 10, 20, 30, position 20 gives 1, 20.5 gives 2 and 31 gives 3,
// which is the count and not a valid moment index.
int CTimeLine::FindLarger(double position) const
{
    if (m_count == 0)
        return 0;
    int lo = 0, hi = m_count;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if ((double)m_pSteps[mid] < position)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Finds the first step above position and returns the index before it. With steps 10, 20, 30,
// position 20 gives 1, 19.5 gives 0 and 5 gives -1.
int CTimeLine::FindSmaller(double position) const
{
    int lo = 0, hi = m_count;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if ((double)m_pSteps[mid] <= position)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo - 1;
}

// An equal step counts as not above, so a duplicate always sits just before the returned index.
// With steps 10, 20, 30, step 20 returns 2 and the callers find 20 at index 1.
int CTimeLine::InsertPosition(int step) const
{
    int i = m_count - 1;
    while (i >= 0 && m_pSteps[i] > step)
        --i;
    return i + 1;
}

// The caller picks i with InsertPosition, which keeps the steps ascending. The entry must not
// refer into m_pEntries, because growing or shifting could change it before it is stored; both
// callers pass a temporary.
bool CTimeLine::InsertAt(int i, int step, const STimeLineEntry& entry)
{
    if (m_count == m_capacity) {
        int grown = m_capacity > 0 ? m_capacity * 2 : 4;
        if (!MemoryManager::SetLength((void**)&m_pEntries, sizeof(STimeLineEntry) * (size_t)grown, __FILE__, __LINE__)
            || !MemoryManager::SetLength((void**)&m_pSteps, sizeof(int32_t) * (size_t)grown, __FILE__, __LINE__))
            return false;
        m_capacity = grown;
    }
    // Moves from the end downwards so that no moment is overwritten before it is copied. Inserting
    // 15 into 10, 20, 30 moves 30 to index 3 and 20 to index 2, then stores 15 at index 1.
    for (int j = m_count; j > i; --j) {
        m_pEntries[j] = m_pEntries[j - 1];
        m_pSteps[j] = m_pSteps[j - 1];
    }
    m_pEntries[i] = entry;
    m_pSteps[i] = step;
    ++m_count;
    return true;
}

void CTimeLine::AddMomentScript(int step, int script)
{
    int i = InsertPosition(step);
    if (i > 0 && m_pSteps[i - 1] == step)
        return;
    InsertAt(i, step, STimeLineEntry{STimeLineEntry::SCRIPT, nullptr, script});
}

void CTimeLine::MakeMomentScript(int step, int script)
{
    int i = Find(step);
    if (i < 0)
        return;
    // NOTE: the replaced event belongs to the timeline; dropping it unfreed would leak it.
    Release(m_pEntries[i]);
    m_pEntries[i] = STimeLineEntry{STimeLineEntry::SCRIPT, nullptr, script};
}

void CTimeLine::AddMoment(int step)
{
    int i = InsertPosition(step);
    if (i > 0 && m_pSteps[i - 1] == step)
        return;
    auto* ev = new CEvent();
    // A failed insert never took ownership of the event.
    if (!InsertAt(i, step, STimeLineEntry{STimeLineEntry::EVENT, ev, -1}))
        delete ev;
}

void CTimeLine::DeleteMoment(int step)
{
    int i = Find(step);
    if (i < 0)
        return;
    Release(m_pEntries[i]);
    for (int j = i + 1; j < m_count; ++j) {
        m_pEntries[j - 1] = m_pEntries[j];
        m_pSteps[j - 1] = m_pSteps[j];
    }
    // The old last place still holds a copy of the moved entry, but it lies beyond m_count, so it
    // is not released a second time.
    --m_count;
}

// ---- The table ----

void TimeLine_Init() { FreeTable(); }

void TimeLine_Quit() { FreeTable(); }

void FINALIZE_Timeline_Main() { FreeTable(); }

bool TimeLine_Load(const uint8_t* body, int length, const uint8_t* base)
{
    FreeTable();
    int32_t n;
    if (!WAD_SlotTable("TMLN", "timeline", body, length, base, n))
        return false;
    if (!SetTableLength(n))
        return Fail(-1, "timeline count");
    for (int i = 0; i < n; ++i) {
        uint32_t off = (uint32_t)WAD_Int(body + 4 + 4 * i);
        // Offset 0 marks an empty slot; it keeps the null that SetTableLength stored, and later
        // indices are unaffected.
        if (off == 0)
            continue;
        const uint8_t* record = WAD_At(off, 8);
        if (!record)
            return Fail(i, "record offset");
        uint32_t nameOff = (uint32_t)WAD_Int(record);
        const char* name = nameOff ? WAD_Text(nameOff) : nullptr;
        if (nameOff && !name)
            return Fail(i, "name offset");
        auto* tl = new CTimeLine();
        // Stored before it is read, so that Fail, which frees the table, also deletes a half-read
        // timeline. The name points into the file and its ownership flag stays false.
        s_timelines[i] = tl;
        s_names[i] = name;
        IndexSlot(i);
        const char* field = "record";
        if (!tl->LoadFromChunk(record, &field))
            return Fail(i, field);
    }
    return true;
}

int TimeLine_Number() { return s_count; }

bool TimeLine_Exists(int index) { return TimeLine_Data(index) != nullptr; }

// The range check that TimeLine_Exists, TimeLine_Name and TimeLine_Delete rely on before they
// touch a slot.
CTimeLine* TimeLine_Data(int index) { return index >= 0 && index < s_count ? s_timelines[index] : nullptr; }

const char* TimeLine_Name(int index)
{
    // A timeline whose record has no name also gives "<undefined>".
    return TimeLine_Data(index) && s_names[index] ? s_names[index] : "<undefined>";
}

int TimeLine_Find(const char* name) { return s_nameIndex.Find(name); }

bool TimeLine_Prepare()
{
    for (int i = 0; i < s_count; ++i) {
        if (!s_timelines[i])
            continue;
        Current_Object = i;
        if (!s_timelines[i]->Compile())
            return false;
    }
    return true;
}

int TimeLine_Add()
{
    // New timelines go after the last slot; slots emptied by TimeLine_Delete are not reused.
    int index = s_count;
    if (!SetTableLength(index + 1))
        return -1;
    char name[32];
    snprintf(name, sizeof name, "__newtimeline%d", index);
    s_timelines[index] = new CTimeLine();
    // The buffer is on the stack, so the table needs a copy of its own, flagged as owned for
    // FreeSlot to free.
    s_names[index] = KZStrDup(name);
    s_ownsName[index] = true;
    // Comes after the timeline is stored, since IndexSlot files an empty slot under no name.
    IndexSlot(index);
    return index;
}

bool TimeLine_Delete(int index)
{
    if (!TimeLine_Data(index))
        return false;
    // NOTE: the slot is emptied in place, as for sprites and paths; moving the later slots down
    // would leave the last two sharing one timeline, freed twice.
    FreeSlot(index);
    return true;
}
