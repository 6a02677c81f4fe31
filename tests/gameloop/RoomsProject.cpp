// The room and frame tests' compiled project: a logging event handler and two logging
// creation codes.

#include "RoomsProject.h"

#include "core/KZRValue.h"
#include "core/StackTrace.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"

#include <cstdio>

std::vector<std::string> g_RoomsLog;
// Called after the event's line is logged, with the event type and sub-type, or with
// ROOMS_HOOK_ROOM_CC and 0 for room creation code. RoomsProject_InitLLVM does not reset it.
std::function<void(CInstance* self, int type, int sub)> g_RoomsHook;
bool g_RoomsEcho = false;

namespace {

// Tests compare these labels as text. Types without a name of their own show their numbers: type
// 6, sub-type 10 becomes "event6.10".
std::string EventLabel(int type, int sub)
{
    switch (type) {
    case EVENT_CREATE:
        return "create";
    case EVENT_DESTROY:
        return "destroy";
    case EVENT_ALARM:
        return "alarm" + std::to_string(sub);
    case EVENT_STEP:
        return sub == EVENT_STEP_BEGIN ? "begin_step" : sub == EVENT_STEP_END ? "end_step" : "step";
    case EVENT_CLEANUP:
        return "cleanup";
    case EVENT_OTHER:
        switch (sub) {
        case 0: return "outside";
        case 1: return "boundary";
        case 2: return "game_start";
        case 3: return "game_end";
        case 4: return "room_start";
        case 5: return "room_end";
        case 7: return "animation_end";
        default: return "other" + std::to_string(sub);
        }
    default:
        return "event" + std::to_string(type) + "." + std::to_string(sub);
    }
}

void Log(const std::string& line)
{
    g_RoomsLog.push_back(line);
    if (g_RoomsEcho) {
        printf("%s\n", line.c_str());
        // Flushed line by line, so the output so far is not lost if the program crashes.
        fflush(stdout);
    }
}

void qsl_Object_Event(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Object_Event", 1);
    // One function serves all the objects' events, so it learns which one is running from the
    // globals. They are copied first, as the hook may start other events.
    const int type = Current_Event_Type, sub = Current_Event_Number;
    // The name is looked up by index and not through the instance's object pointer, which is null
    // once the object has been deleted.
    Log(std::string(Object_Name(self->i_objindex)) + " " + EventLabel(type, sub) + " " + std::to_string(self->i_id));
    if (g_RoomsHook)
        g_RoomsHook(self, type, sub);
}

void qsl_RoomCC_room0_0_Create(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_RoomCC_room0_0_Create", 1);
    Log("cc " + std::to_string(self->i_id));
}

void qsl_Room_CreationCode(CInstance* self, CInstance*)
{
    SKZStackTrace trace("qsl_Room_CreationCode", 1);
    Log("room_cc");
    if (g_RoomsHook)
        g_RoomsHook(self, ROOMS_HOOK_ROOM_CC, 0);
}

// A script: logs the current object (a camera's id while a camera runs it) and self's id.
KZRValue& qsl_Script_log(CInstance* self, CInstance*, KZRValue& result, int, KZRValue**)
{
    SKZStackTrace trace("qsl_Script_log", 1);
    Log("script " + std::to_string(Current_Object) + " self " + std::to_string(self ? self->i_id : -1));
    return result;
}

// A script: answers its first argument.
KZRValue& qsl_Script_first(CInstance*, CInstance*, KZRValue& result, int argc, KZRValue** args)
{
    SKZStackTrace trace("qsl_Script_first", 1);
    // Without arguments the result stays as the caller set it.
    if (argc > 0)
        result = *args[0];
    return result;
}

SKZVar* g_Vars[] = {nullptr};
SKZFunc* g_Funcs[] = {nullptr};
// Scripts have a different signature from events, so they are cast to fit the table and have to be
// cast back before being called.
SCodeBinding g_QSLFuncs[] = {
    {"qsl_Object_Event", qsl_Object_Event},
    {"qsl_RoomCC_room0_0_Create", qsl_RoomCC_room0_0_Create},
    {"qsl_Room_CreationCode", qsl_Room_CreationCode},
    {"qsl_Script_log", reinterpret_cast<PFUNC_KZCEvent>(reinterpret_cast<void*>(qsl_Script_log))},
    {"qsl_Script_first", reinterpret_cast<PFUNC_KZCEvent>(reinterpret_cast<void*>(qsl_Script_first))},
};

} // namespace

void RoomsProject_InitLLVM(SLLVMVars* vars)
{
    g_RoomsLog.clear();
    vars->pWAD = nullptr;
    vars->nWADLength = 0;
    vars->nGlobalVariables = 0;
    vars->nInstanceVariables = 0;
    // Counted from the table itself, so a new entry needs no second change here.
    vars->nCodeCount = (int)(sizeof g_QSLFuncs / sizeof g_QSLFuncs[0]);
    vars->ppVars = g_Vars;
    vars->ppFuncs = g_Funcs;
    vars->pQSLFuncs = g_QSLFuncs;
    vars->ppStackTrace = &SKZStackTrace::s_pStart;
}

// Joins the lines with "; " and empties the log, so each call gives what happened since the one
// before; with nothing logged it gives an empty string.
std::string RoomsLog_Take()
{
    std::string all;
    for (const std::string& line : g_RoomsLog)
        all += (all.empty() ? "" : "; ") + line;
    g_RoomsLog.clear();
    return all;
}
