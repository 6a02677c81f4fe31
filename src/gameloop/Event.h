// Events: the handler class, the numbering of event types and sub-types, the handler lookup
// along the parent chain, the Perform_Event family that runs handlers for an instance, the
// globals naming the running event and the readable event names of error reports.
#pragma once

#include <cstdint>

class CCode;
class CInstance;
namespace VM {
class CEventRuns;
}

// Event types (the index into an object's event table).
enum eEventType : int {
    EVENT_CREATE = 0,
    EVENT_DESTROY = 1,
    EVENT_ALARM = 2,
    EVENT_STEP = 3,
    EVENT_COLLISION = 4,
    EVENT_KEYBOARD = 5,
    EVENT_MOUSE = 6,
    EVENT_OTHER = 7,
    EVENT_DRAW = 8,
    EVENT_KEYPRESS = 9,
    EVENT_KEYRELEASE = 10,
    EVENT_CLEANUP = 12,
    EVENT_GESTURE = 13,
    EVENT_TYPE_COUNT = 14,
};
// Step sub-types.
enum eStepSubType : int { EVENT_STEP_NORMAL = 0, EVENT_STEP_BEGIN = 1, EVENT_STEP_END = 2 };
// The first user event of the other type (event_user n raises 10 + n).
constexpr int EVENT_OTHER_USER0 = 10;
// The other-event sub-type raised when an instance reaches the end of its path.
constexpr int OTHER_END_OF_PATH = 8;
// The pseudo type of a timeline moment in Current_Event_Type.
constexpr int EVENT_TIMELINE = 100000;
// Handler runs that may be nested; the next one is refused.
constexpr int EVENT_MAX_NESTING = 32;

// One event handler: the code block it runs. A slot whose marker is clear is a placeholder and
// counts as absent.
class CEvent {
public:
    CEvent() = default;
    // Deletes the code block.
    virtual ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    // Reads the action list at list (a 32-bit count, then offsets of action records; only the
    // first action's code index at byte 32 counts) and marks the event defined. Every read is
    // checked against the loaded file: false for a list that does not lie inside it, with
    // *field (when given) naming what was wrong.
    bool LoadFromChunk(const uint8_t* list, const char** field = nullptr);
    // Nothing to compile.
    bool Compile() { return true; }
    // Nothing to clear.
    void Clear() {}
    // Deletes a non-null event.
    static void Free(CEvent* ev) { delete ev; }
    // Runs the code on self and other with the relative flag cleared; Code_Execute's result.
    bool Execute(CInstance* self, CInstance* other);

    CCode* m_pCode = nullptr;
    bool m_defined = false; // loaded from the data file (else a placeholder slot)
};

// Object index on which the running handler was found (the timeline for a moment).
extern int Current_Object;
// Type of the running event (100000 for a timeline moment, -1 a shader compilation).
extern int Current_Event_Type;
// Sub-type of the running event (the step of a timeline moment).
extern int Current_Event_Number;
// Index of the running action within its event.
extern int Current_Action_Index;
// Handler runs in progress through Perform_Event_Object and its asynchronous variant.
extern int g_EventNesting;

// The handler of (type, sub) for objIndex or its nearest ancestor; for a collision also the
// handlers for the other object's ancestors, nearest first. *foundOn receives the object the
// handler was found on. Null when there is none.
CEvent* Find_Event(int objIndex, int type, int sub, int* foundOn);
// Runs (type, sub) for self with its own object; nothing for a null self.
void Perform_Event(CInstance* self, CInstance* other, int type, int sub);
// Runs (type, sub) found from objIndex, with the room-change and clean-up gates.
void Perform_Event_Object(CInstance* self, CInstance* other, int objIndex, int type, int sub);
// The same without the room-change and clean-up gates (networking and asynchronous events).
void Perform_Event_Object_ASync(CInstance* self, CInstance* other, int objIndex, int type, int sub);
// The handler of (type, sub) for the instances of one object, found once for a walk over them.
struct SFoundEvent {
    CEvent* ev = nullptr; // null when the object has none
    int foundOn = -1;     // the object on the parent chain whose handler it is
    int objIndex = -1;    // the object it was found for
    int type = 0;
    int sub = 0;
    int version = -1;     // g_ObjectEventsVersion when it was found
    // What ev's code runs: the compiled function it calls, or the code itself when it runs
    // bytecode; both null for anything else (a block is bound and given its bytecode when made,
    // so they hold while ev does).
    void (*function)(CInstance* self, CInstance* other) = nullptr;
    CCode* bytecode = nullptr;
    // The runs of bytecode prepared for a pass over the object's instances (set by the walk,
    // for the walk only); null: each run is made alone.
    VM::CEventRuns* runs = nullptr;
};
// Finds the handler of (type, sub) for instances of objIndex (Find_Event).
SFoundEvent Find_Event_Once(int objIndex, int type, int sub);
// Perform_Event(self, self, type, sub) with the handler found beforehand. An instance whose
// object changed since, or objects whose events or parents changed since, look it up again.
// (Event_PerformFound in EventWalk.h is the same, inlined into the walks.)
void Perform_Event_Found(const SFoundEvent& found, CInstance* self);
// Runs found.ev (set, and still self's handler) on self as self and other, behind the gates of
// Perform_Event_Object.
void Perform_Event_FoundHandler(const SFoundEvent& found, CInstance* self);
// Perform_Event(self, self, type, sub) through a one-object cache: the handler is looked up
// again only when self's object differs from the cached one's (or objects changed since).
void Perform_Event_Cached(SFoundEvent& cache, CInstance* self, int type, int sub);
// Runs (type, sub) on every live instance of the running room, each as its own self and other.
void Perform_Event_All(int type, int sub);
// Runs moment momentIndex of a timeline on self and other.
void Perform_Event_TimeLine(CInstance* self, CInstance* other, int timeline, int momentIndex);

// The display name of an event (a static buffer or a constant text; not to be freed).
const char* Get_Event_Name(int type, int subtype);
// The short name of an event (a static buffer or a constant text).
const char* Get_Event_Name_Short(int type, int subtype);
// The name of a key code ("F1", "Keypad-4", "<Enter>" ...; a static buffer or a constant).
const char* KeyToStr(int key);
// The name of a mouse sub-type, "<unknown>" outside 0 to 61.
const char* MouseToStr(int sub);
// The name of an other sub-type below 60, "<unknown>" outside 0 to 58.
const char* OtherToStr(int sub);
// The name of an asynchronous sub-type 60 to 75, "<unknown>" outside.
const char* WebToStr(int sub);
// "Begin" for 1, "End" for 2, else "".
const char* StepToStr(int sub);
