// Timelines: lists of moments, each a step number with an action (an event handler from the
// data file or a script attached at run time), the table of timelines and the "TMLN" chunk
// reader. An instance running a timeline executes the moments its position passes; the frame
// finds them with the lookups below and runs them with Perform_Event_TimeLine.
#pragma once

#include <cstdint>

class CEvent;

// The action of one moment: an event handler (owned by the timeline) or a script index.
struct STimeLineEntry {
    enum EKind : int32_t { NONE = 0, EVENT = 1, SCRIPT = 2 };
    EKind m_kind = NONE;
    CEvent* m_pEvent = nullptr; // EVENT
    int32_t m_script = -1;      // SCRIPT
};

class CTimeLine {
public:
    CTimeLine() = default;
    // Deletes every moment.
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // Drops every moment (event entries deleted).
    void Clear();
    // Deletes a non-null timeline.
    static void Free(CTimeLine* tl) { delete tl; }
    // Reads a timeline record {name offset, moment count, moments {step, action list offset}};
    // every read is checked against the loaded file and the steps must ascend. False, with
    // *field naming what was wrong, for a malformed record.
    bool LoadFromChunk(const uint8_t* record, const char** field);
    // Compiles every event moment (Current_Event_* set per moment); false on the first failure.
    bool Compile();
    // The entry of moment i (kind NONE out of range).
    STimeLineEntry GetEvent(int i) const;
    // The step of moment i, 0 out of range.
    int GetStep(int i) const { return i >= 0 && i < m_count ? m_pSteps[i] : 0; }
    // Number of moments.
    int GetCount() const { return m_count; }
    // Index of the moment with exactly that step, -1 when none.
    int Find(int step) const;
    // 0 when empty; the count when position is above the last step; else the first index whose
    // step is not below position.
    int FindLarger(double position) const;
    // -1 when empty or position is below the first step; else the last index whose step is not
    // above position.
    int FindSmaller(double position) const;
    // Inserts a script moment at its sorted place; nothing when the step exists.
    void AddMomentScript(int step, int script);
    // Gives the moment with exactly that step the script (its event, if any, is deleted).
    void MakeMomentScript(int step, int script);
    // Inserts a moment with a placeholder event; nothing when the step exists.
    void AddMoment(int step);
    // Removes the moment with exactly that step; nothing when there is none.
    void DeleteMoment(int step);

private:
    // Index after the last step not above step (0 when none): where step would be inserted.
    int InsertPosition(int step) const;
    // Makes room for a moment at index i; false when memory ran out.
    bool InsertAt(int i, int step, const STimeLineEntry& entry);
    static void Release(STimeLineEntry& entry);

    int m_count = 0;
    int m_capacity = 0;
    STimeLineEntry* m_pEntries = nullptr;
    int32_t* m_pSteps = nullptr;
};

// Deletes every timeline and name; the table becomes empty.
void TimeLine_Init();
// The same at shutdown.
void TimeLine_Quit();
void FINALIZE_Timeline_Main();
// The "TMLN" chunk reader (offsets from base, the loaded file's start). Every count, offset and
// length is checked against the file; a malformed record fails the load with a message naming
// the chunk and field, and leaves the table empty.
bool TimeLine_Load(const uint8_t* body, int length, const uint8_t* base);
// The number of slots.
int TimeLine_Number();
// True when the slot is in range and holds a timeline.
bool TimeLine_Exists(int index);
// The timeline's name, "<undefined>" when there is no timeline of that index.
const char* TimeLine_Name(int index);
// The lowest index of a timeline with exactly that name, -1 when none.
int TimeLine_Find(const char* name);
// The timeline of that slot, null when absent.
CTimeLine* TimeLine_Data(int index);
// Compiles every timeline (Current_Object set to its index); false on the first failure.
bool TimeLine_Prepare();
// Appends an empty timeline named "__newtimeline<index>"; its index, -1 when memory ran out.
int TimeLine_Add();
// Deletes the timeline of that slot and its name; the slot stays, empty, and every other
// index keeps its timeline. False for an index out of range or an empty slot.
bool TimeLine_Delete(int index);
