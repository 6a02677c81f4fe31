// Events: loading a handler from its action list, the handler lookup up the parent chain (with
// the collision rule for the other object's ancestors) and the Perform_Event family, which
// every frame pass, script-raised event and timeline moment goes through. The dispatch path
// is kept short: an array lookup per object on the chain, three globals saved and restored,
// and the compiled function called through its code block.

#include "gameloop/Event.h"

#include "core/Code.h"
#include "core/Errors.h"
#include "core/Script.h"
#include "platform/DataFile.h"
#include "gameloop/EventWalk.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "gameloop/TimeLine.h"
#include "rooms/Room.h"
#include "vm/VM.h"

int Current_Object = 0;
int Current_Event_Type = 0;
int Current_Event_Number = 0;
int Current_Action_Index = 0;
int g_EventNesting = 0;

namespace {

// Bytes of an action record up to and including its code index.
constexpr uint32_t ACTION_RECORD_SIZE = 36;
constexpr uint32_t ACTION_CODE_INDEX_AT = 32;

// The handler of (type, sub) on obj or its nearest ancestor.
CEvent* WalkChain(CObjectWZ* obj, int type, int sub, int* foundOn)
{
    for (; obj; obj = obj->m_pParent) {
        if (CEvent* ev = obj->GetEventDirect(type, sub)) {
            *foundOn = obj->m_index;
            return ev;
        }
    }
    return nullptr;
}

// Saves the current-event globals and restores them when it goes.
struct SEventScope {
    int object = Current_Object;
    int type = Current_Event_Type;
    int number = Current_Event_Number;
    ~SEventScope()
    {
        Current_Object = object;
        Current_Event_Type = type;
        Current_Event_Number = number;
    }
};

// Runs a handler (run()) for foundOn's (type, sub) under the nesting bound, the current-event
// globals set around it.
template <class Run>
void RunNested(int foundOn, int type, int sub, Run run)
{
    if (g_EventNesting++ < EVENT_MAX_NESTING) {
        SEventScope scope;
        Current_Object = foundOn;
        Current_Event_Type = type;
        Current_Event_Number = sub;
        run();
    } else {
        Error_Show_Action("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting",
                          true);
    }
    --g_EventNesting;
}

// Runs a found handler under the nesting bound.
void RunHandler(CEvent* ev, CInstance* self, CInstance* other, int foundOn, int type, int sub)
{
    RunNested(foundOn, type, sub, [&] { ev->Execute(self, other); });
}

// A handler's run: the relative flag cleared for it and restored after.
struct SRelativeCleared {
    bool saved = Argument_Relative;
    SRelativeCleared() { Argument_Relative = false; }
    ~SRelativeCleared() { Argument_Relative = saved; }
};

// Calls a compiled handler as CEvent::Execute does.
inline void RunCompiled(PFUNC_KZCEvent function, CInstance* self, CInstance* other)
{
    SRelativeCleared relative;
    Code_Error_Occured = false;
    function(self, other);
}

// The gates of Perform_Event_Object. While a room change is pending only the events that
// belong to leaving or carrying instances run, and only for persistent instances or in a
// persistent room; a clean-up does not run after a code error.
bool MayRun(const CInstance* self, int type)
{
    if (New_Room != -1 && type != EVENT_CLEANUP) {
        bool persistent = (self && self->i_persistent) || (Run_Room && Run_Room->m_persistent);
        if (!persistent || !(type == EVENT_CREATE || type == EVENT_DESTROY || type == EVENT_ALARM || type == EVENT_OTHER))
            return false;
    }
    return !(type == EVENT_CLEANUP && Code_Error_Occured);
}

} // namespace

// ---- CEvent ----

CEvent::~CEvent() { delete m_pCode; }

bool CEvent::LoadFromChunk(const uint8_t* list, const char** field)
{
    const char* dummy;
    if (!field)
        field = &dummy;
    uint32_t at = WAD_OffsetOf(list);
    const uint8_t* head = WAD_At(at, 4);
    if (!head) {
        *field = "action list offset";
        return false;
    }
    int32_t count = WAD_Int(head);
    if (count < 0 || !WAD_Span(at, 4 + 4 * (uint64_t)count)) {
        *field = "action count";
        return false;
    }
    // Without compiled code or bytecode there is nothing to run: the slot stays a placeholder.
    if (!(g_fKZC || g_fCompiledToVM))
        return true;
    // Only the first action counts: it holds the whole compiled event. An event without
    // actions is defined and runs nothing.
    if (count > 0) {
        const uint8_t* action = WAD_At((uint32_t)WAD_Int(head + 4), ACTION_RECORD_SIZE);
        if (!action) {
            *field = "action offset";
            return false;
        }
        delete m_pCode;
        m_pCode = new CCode(WAD_Int(action + ACTION_CODE_INDEX_AT), false);
    }
    m_defined = true;
    return true;
}

namespace {

// Runs bytecode as a handler: straight into the interpreter, as Code_Execute's run hook would
// (one call per run), on the pass's prepared runs when given, with no result and the relative
// flag cleared around it.
void RunBytecode(CCode* code, VM::CEventRuns* runs, CInstance* self, CInstance* other)
{
    SRelativeCleared relative;
    Code_Error_Occured = false;
    auto* selfBase = reinterpret_cast<KZObjectBase*>(self);
    auto* otherBase = reinterpret_cast<KZObjectBase*>(other);
    if (runs)
        runs->Run(selfBase, otherBase);
    else
        VM::ExecBlock(code, selfBase, otherBase, nullptr);
}

// Any other block, through Code_Execute with a result it may set and drop.
[[gnu::noinline]] bool RunCode(CCode* code, CInstance* self, CInstance* other)
{
    SRelativeCleared relative;
    RValue scratch;
    RV_Clear(&scratch);
    const bool result = Code_Execute(self, other, code, &scratch, 1);
    FREE_RValue(&scratch);
    return result;
}

} // namespace

bool CEvent::Execute(CInstance* self, CInstance* other)
{
    // Compiled code and bytecode hold no result: the call Code_Execute would make, without its
    // frame. Kept small, so that the dispatch of the frame's passes takes it in.
    if (PFUNC_KZCEvent function = Code_CompiledFunction(m_pCode)) {
        RunCompiled(function, self, other);
        return true;
    }
    if (Code_RunsBytecode(m_pCode)) {
        RunBytecode(m_pCode, nullptr, self, other);
        return true;
    }
    return RunCode(m_pCode, self, other);
}

// ---- Lookup and dispatch ----

CEvent* Find_Event(int objIndex, int type, int sub, int* foundOn)
{
    *foundOn = objIndex;
    if (CEvent* ev = WalkChain(Object_Data(objIndex), type, sub, foundOn))
        return ev;
    if (type != EVENT_COLLISION)
        return nullptr;
    // A handler for a collision with X also serves X's descendants; the nearest ancestor of
    // the other object wins.
    CObjectWZ* otherObj = Object_Data(sub);
    if (!otherObj)
        return nullptr;
    for (CObjectWZ* a = otherObj->m_pParent; a; a = a->m_pParent) {
        *foundOn = objIndex;
        if (CEvent* ev = WalkChain(Object_Data(objIndex), type, a->m_index, foundOn))
            return ev;
    }
    *foundOn = objIndex;
    return nullptr;
}

void Perform_Event(CInstance* self, CInstance* other, int type, int sub)
{
    if (self)
        Perform_Event_Object(self, other, self->i_objindex, type, sub);
}

void Perform_Event_Object(CInstance* self, CInstance* other, int objIndex, int type, int sub)
{
    if (!MayRun(self, type))
        return;
    int foundOn;
    CEvent* ev = Find_Event(objIndex, type, sub, &foundOn);
    if (ev)
        RunHandler(ev, self, other, foundOn, type, sub);
}

SFoundEvent Find_Event_Once(int objIndex, int type, int sub)
{
    SFoundEvent found{nullptr, objIndex, objIndex, type, sub, g_ObjectEventsVersion};
    found.ev = Find_Event(objIndex, type, sub, &found.foundOn);
    if (found.ev) {
        found.function = Code_CompiledFunction(found.ev->m_pCode);
        found.bytecode = Code_RunsBytecode(found.ev->m_pCode) ? found.ev->m_pCode : nullptr;
    }
    return found;
}

void Perform_Event_Found(const SFoundEvent& found, CInstance* self) { Event_PerformFound(found, self); }

void Perform_Event_FoundHandler(const SFoundEvent& found, CInstance* self)
{
    if (!MayRun(self, found.type))
        return;
    if (found.function)
        RunNested(found.foundOn, found.type, found.sub, [&] { RunCompiled(found.function, self, self); });
    else if (found.bytecode)
        RunNested(found.foundOn, found.type, found.sub, [&] { RunBytecode(found.bytecode, found.runs, self, self); });
    else
        RunHandler(found.ev, self, self, found.foundOn, found.type, found.sub);
}

void Perform_Event_Cached(SFoundEvent& cache, CInstance* self, int type, int sub)
{
    if (cache.objIndex != self->i_objindex || cache.type != type || cache.sub != sub
        || cache.version != g_ObjectEventsVersion)
        cache = Find_Event_Once(self->i_objindex, type, sub);
    Perform_Event_Found(cache, self);
}

void Perform_Event_Object_ASync(CInstance* self, CInstance* other, int objIndex, int type, int sub)
{
    int foundOn;
    CEvent* ev = Find_Event(objIndex, type, sub, &foundOn);
    if (ev)
        RunHandler(ev, self, other, foundOn, type, sub);
}

void Perform_Event_All(int type, int sub)
{
    if (New_Room != -1 || !Run_Room)
        return;
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst;) {
        // Read before the handler runs: the instance may leave the list.
        CInstance* next = inst->i_next;
        if (Instance_IsLive(inst))
            Perform_Event_Object(inst, inst, inst->i_objindex, type, sub);
        inst = next;
    }
}

void Perform_Event_TimeLine(CInstance* self, CInstance* other, int timeline, int momentIndex)
{
    if (New_Room != -1)
        return;
    CTimeLine* tl = TimeLine_Data(timeline);
    if (!tl)
        return;
    STimeLineEntry entry = tl->GetEvent(momentIndex);
    if (entry.m_kind == STimeLineEntry::NONE)
        return;
    SEventScope scope;
    Current_Object = timeline;
    Current_Event_Type = EVENT_TIMELINE;
    Current_Event_Number = tl->GetStep(momentIndex);
    if (entry.m_kind == STimeLineEntry::SCRIPT) {
        RValue result;
        RV_Clear(&result);
        DynamicArrayOfRValue noArgs = {0, nullptr};
        Script_Perform(entry.m_script, self, other, 0, &result, &noArgs);
        FREE_RValue(&result);
    } else if (entry.m_pEvent) {
        entry.m_pEvent->Execute(self, other);
    }
}
