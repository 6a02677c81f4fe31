// The script and timeline resource functions: query scripts, call a script by its index with
// the arguments that follow, and edit timelines and their moments. Each looks the resource up
// by index on every call; a missing resource answers -1, 0, "<undefined>" or nothing, and only
// the delete functions and script_execute report.

#include "drawing/functions/ResourceFunctions.h"

#include "drawing/functions/ResourceDelete.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Script.h"
#include "gameloop/Instance.h"
#include "gameloop/TimeLine.h"
#include "js/JavaScript.h"

#include <cstring>
#include <iterator>

namespace {

// A script call uses its result slot and at most this many argument slots.
constexpr int SCRIPT_EXECUTE_SLOTS = 16;

void F_ScriptExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, Script_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_ScriptGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    KZCreateString(&result, Script_Name(KZGetInt32(args, 0)));
}

void F_ScriptGetText(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    CScript* script = Script_Data(KZGetInt32(args, 0));
    char* text = script ? script->GetText() : nullptr;
    if (!text) {
        KZCreateString(&result, "");
        return;
    }
    KZAdoptString(&result, text, (int32_t)strlen(text));
}

// True for the kinds whose payload a script call passes on: numbers, strings, arrays, pointers,
// objects, integers, bools and iterators; every other kind arrives with an empty payload.
bool PassesPayload(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_ARRAY:
    case KIND_PTR:
    case KIND_OBJECT:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_ITERATOR:
        return true;
    default:
        return false;
    }
}

// The copy of an argument: strings and arrays are shared and counted (an array without an
// owner takes the copy).
void CopyArgument(RValue* to, const RValue* from)
{
    if (!PassesPayload(from)) {
        to->v64 = 0;
        to->flags = from->flags;
        to->kind = from->kind;
        return;
    }
    // NOTE: the counted copy only borrows what an owned pointer points at, so the call's release
    // of its arguments leaves the caller's object alone.
    COPY_RValue(to, from);
}

void F_TimeLineExists(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_SetReal(result, TimeLine_Exists(KZGetInt32(args, 0)) ? 1.0 : 0.0);
}

void F_TimeLineGetName(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    KZCreateString(&result, TimeLine_Name(KZGetInt32(args, 0)));
}

void F_TimeLineAdd(RValue& result, CInstance*, CInstance*, int, RValue*) { Result_SetReal(result, TimeLine_Add()); }

void F_TimeLineDelete(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    Result_Deleted(result, TimeLine_Delete(KZGetInt32(args, 0)), "Trying to delete non-existing timeline.");
}

void F_TimeLineMomentClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    const int step = KZGetInt32(args, 1);
    if (CTimeLine* timeline = TimeLine_Data(index))
        timeline->DeleteMoment(step);
}

void F_TimeLineClear(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (CTimeLine* timeline = TimeLine_Data(KZGetInt32(args, 0)))
        timeline->Clear();
}

void F_TimeLineMomentAdd(RValue&, CInstance*, CInstance*, int, RValue*)
{
    dbg_csol->Output("timeline_moment_add :: deprecated function\n");
}

void F_TimeLineMomentAddScript(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const int index = KZGetInt32(args, 0);
    const int step = KZGetInt32(args, 1);
    const int script = KZGetInt32(args, 2);
    CTimeLine* timeline = TimeLine_Data(index);
    if (!timeline)
        return;
    if (timeline->Find(step) >= 0)
        timeline->MakeMomentScript(step, script);
    else
        timeline->AddMomentScript(step, script);
}

void F_TimeLineSize(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CTimeLine* timeline = TimeLine_Data(KZGetInt32(args, 0));
    Result_SetReal(result, timeline ? timeline->GetCount() : -1);
}

void F_TimeLineMaxMoment(RValue& result, CInstance*, CInstance*, int, RValue* args)
{
    const CTimeLine* timeline = TimeLine_Data(KZGetInt32(args, 0));
    if (!timeline) {
        Result_SetReal(result, -1);
        return;
    }
    const int count = timeline->GetCount();
    Result_SetReal(result, count > 0 ? timeline->GetStep(count - 1) : 0);
}

const SFunctionEntry s_scriptFunctions[] = {
    {"script_name", F_ScriptGetName, 1},
    {"script_exists", F_ScriptExists, 1},
    {"script_get_name", F_ScriptGetName, 1},
    {"script_get_text", F_ScriptGetText, 1},
    {"script_execute", F_ScriptExecute, -1},
};

const SFunctionEntry s_timelineFunctions[] = {
    {"timeline_name", F_TimeLineGetName, 1},
    {"timeline_exists", F_TimeLineExists, 1},
    {"timeline_get_name", F_TimeLineGetName, 1},
    {"timeline_add", F_TimeLineAdd, 0, true},
    {"timeline_delete", F_TimeLineDelete, 1, true},
    {"timeline_moment_clear", F_TimeLineMomentClear, 2, true},
    {"timeline_clear", F_TimeLineClear, 1, true},
    {"timeline_moment_add", F_TimeLineMomentAdd, 3, true},
    {"timeline_moment_add_script", F_TimeLineMomentAddScript, 3, true},
    {"timeline_size", F_TimeLineSize, 1, true},
    {"timeline_max_moment", F_TimeLineMaxMoment, 1, true},
};

} // namespace

// script_execute(script, arguments...): registered for any number of arguments, so argc may
// be 0; nothing past argc is read.
void F_ScriptExecute(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
{
    if (argc < 1) {
        Error_Show_Action("Trying to execute non-existing script.", false);
        return;
    }
    if (g_fJSGarbageCollection && (args[0].kind & KIND_MASK) == KIND_OBJECT && JS_IsCallable(args[0])) {
        Call_RValue(self, &result, &args[0], argc - 1, args + 1);
        return;
    }
    const int script = KZGetInt32(args, 0);
    if (!Script_Exists(script)) {
        Error_Show_Action("Trying to execute non-existing script.", false);
        return;
    }
    // Slot 0 is the call's result, the rest its arguments; further arguments are dropped.
    RValue local[1 + SCRIPT_EXECUTE_SLOTS];
    for (RValue& v : local)
        RV_Clear(&v);
    int count = argc - 1;
    if (count > SCRIPT_EXECUTE_SLOTS - 1)
        count = SCRIPT_EXECUTE_SLOTS - 1;
    for (int i = 0; i < count; ++i)
        CopyArgument(&local[1 + i], &args[1 + i]);
    // Script_Perform sets g_ArgumentCount to count for the call and restores it afterwards.
    DynamicArrayOfRValue arguments{SCRIPT_EXECUTE_SLOTS, local + 1};
    Script_Perform(script, self, other, count, &local[0], &arguments);
    if (Code_Error_Occured) {
        Code_Error_Occured = false;
        Error_Show_Action(Code_Error_String && Code_Error_String->m_thing ? Code_Error_String->m_thing : "", false);
    }
    // The script's result moves into ours (an owned pointer stays owned, by us now).
    FREE_RValue(&result);
    RV_MoveCopy(&result, &local[0]);
    if (!PassesPayload(&result))
        result.v64 = 0;
    RV_Clear(&local[0]);
    for (RValue& v : local)
        FREE_RValue(&v);
}

void InitScriptResourceFunctions() { Family_Register(s_scriptFunctions, std::size(s_scriptFunctions)); }

void InitTimelineResourceFunctions() { Family_Register(s_timelineFunctions, std::size(s_timelineFunctions)); }
