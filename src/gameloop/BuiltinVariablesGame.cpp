// Built-in variables of game-wide state: the running script's arguments, the room index and
// the room order, score, lives and health with their captions, the game's names and folders,
// the room's instances, the clock and the calendar, the running event, the last error and a
// few fixed values. None of them reads self.

#include "gameloop/BuiltinVariablesAccess.h"

#include "core/BuiltinVariables.h"
#include "core/Code.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/Script.h"
#include "core/Timing.h"
#include "core/ValueArray.h"
#include "gameloop/Command.h"
#include "gameloop/Event.h"
#include "gameloop/Header.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "gameplay/DateFunctions.h"
#include "platform/LoadSave.h"
#include "platform/Shell.h"
#include "platform/SupportFile.h"
#include "render/Graphics.h"
#include "rooms/Room.h"

#include <cstdint>


namespace {

constexpr int MAX_ARGUMENTS = 16;
constexpr const char* ARGUMENT_ERROR = "illegal access of argument, argument is not provided to script";
// The other-event type and the sub-types raised when lives or health run out.
constexpr int OTHER_EVENT = 7;
constexpr int EVENT_OTHER_NO_MORE_LIVES = 6;
constexpr int EVENT_OTHER_NO_MORE_HEALTH = 9;

// NOTE: the script's argument array holds exactly g_ArgumentCount values; a write past them
// would land outside it, so such writes are refused like reads.
RValue* ArgumentSlot(int i) { return Argument && i >= 0 && i < g_ArgumentCount ? &Argument[i] : nullptr; }

bool GetArgumentN(int n, int arrayIndex, RValue* out)
{
    BV_SetUndefined(out);
    if (RValue* arg = ArgumentSlot(n))
        GET_RValue(out, arg, arrayIndex);
    return true;
}

bool SetArgumentN(int n, int arrayIndex, RValue* value)
{
    RValue* arg = ArgumentSlot(n);
    if (!arg) {
        Error_Show_Action(ARGUMENT_ERROR, true);
        return false;
    }
    SET_RValue(arg, value, arrayIndex);
    return true;
}

// A caption read as a new string ("" when none).
void GetCaption(const RefString* caption, RValue* out) { BV_SetString(out, caption ? caption->m_thing : nullptr); }

// A string value's holder becomes the caption (one more reference); other values store nothing.
void SetCaption(RefString** caption, const RValue* value)
{
    if (RV_Kind(value) != KIND_STRING || !value->pRefString)
        return;
    value->pRefString->inc();
    if (*caption)
        (*caption)->dec();
    *caption = value->pRefString;
}

// A memory-manager text as a new string; the text is freed.
void SetOwnedString(RValue* out, char* text)
{
    BV_SetString(out, text);
    MemoryManager::Free(text);
}

} // namespace

BUILTIN_GET(Argument)
{
    BV_SetUndefined(out);
    RValue* arg = arrayIndex >= 0 ? ArgumentSlot(arrayIndex) : nullptr;
    if (!arg) {
        Error_Show_Action(ARGUMENT_ERROR, true);
        return true;
    }
    COPY_RValue(out, arg);
    return true;
}

BUILTIN_SET(Argument)
{
    int i = SlotIndex(arrayIndex, MAX_ARGUMENTS);
    return SetArgumentN(i, ARRAY_INDEX_NONE, value);
}

#define ARGUMENT_N(n)                                                         \
    BUILTIN_GET(Argument##n) { return GetArgumentN(n, arrayIndex, out); }     \
    BUILTIN_SET(Argument##n) { return SetArgumentN(n, arrayIndex, value); }

ARGUMENT_N(0)
ARGUMENT_N(1)
ARGUMENT_N(2)
ARGUMENT_N(3)
ARGUMENT_N(4)
ARGUMENT_N(5)
ARGUMENT_N(6)
ARGUMENT_N(7)
ARGUMENT_N(8)
ARGUMENT_N(9)
ARGUMENT_N(10)
ARGUMENT_N(11)
ARGUMENT_N(12)
ARGUMENT_N(13)
ARGUMENT_N(14)
ARGUMENT_N(15)

BUILTIN_GET(ArgumentRelative)
{
    BV_SetNumber(out, Argument_Relative ? 1.0 : 0.0);
    return true;
}

BUILTIN_GET(ArgumentCount)
{
    BV_SetUndefined(out);
    BV_SetNumber(out, g_ArgumentCount);
    return true;
}

BUILTIN_GET(Room)
{
    BV_SetNumber(out, Current_Room);
    return true;
}

// NOTE: the value is read as a number of any kind (an int32, int64 or bool value too), not as
// its payload bytes taken for a double.
BUILTIN_SET(Room)
{
    Command_GotoRoom(BV_Rounded(value));
    return true;
}

BUILTIN_GET(RoomFirst)
{
    BV_SetNumber(out, Room_First());
    return true;
}

BUILTIN_GET(RoomLast)
{
    BV_SetNumber(out, Room_Last());
    return true;
}

BUILTIN_GET(TransitionKind)
{
    BV_SetNumber(out, Transition_Kind);
    return true;
}

// Transitions are not drawn: the kind stays 0.
BUILTIN_SET(TransitionKind)
{
    dbg_csol->Output("BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn SV_TransitionKind() .\n");
    Transition_Kind = 0;
    return true;
}

BUILTIN_GET(TransitionSteps)
{
    BV_SetNumber(out, 0.0);
    return true;
}

BUILTIN_SET(TransitionSteps) { return true; }

BUILTIN_GET(Score)
{
    BV_SetNumber(out, Score);
    return true;
}

BUILTIN_SET(Score)
{
    Score = BV_Rounded(value);
    return true;
}

BUILTIN_GET(Lives)
{
    BV_SetNumber(out, Lives);
    return true;
}

// Running out of lives (from above 0 to 0 or below) raises "no more lives" for every instance.
BUILTIN_SET(Lives)
{
    int before = Lives;
    Lives = BV_Rounded(value);
    if (before > 0 && Lives <= 0)
        Perform_Event_All(OTHER_EVENT, EVENT_OTHER_NO_MORE_LIVES);
    return true;
}

BUILTIN_GET(Health)
{
    BV_SetNumber(out, Health);
    return true;
}

// Running out of health raises "no more health" for every instance.
BUILTIN_SET(Health)
{
    double before = Health;
    Health = BV_Real(value);
    if (before > 0 && Health <= 0)
        Perform_Event_All(OTHER_EVENT, EVENT_OTHER_NO_MORE_HEALTH);
    return true;
}

BUILTIN_GET(ShowScore)
{
    BV_SetNumber(out, Score_ShowCaption ? 1.0 : 0.0);
    return true;
}

BUILTIN_SET(ShowScore)
{
    Score_ShowCaption = BV_FlagAbove0(value);
    Score_ShowCaptionSet = true;
    return true;
}

BUILTIN_GET(ShowLives)
{
    BV_SetNumber(out, Lives_ShowCaption ? 1.0 : 0.0);
    return true;
}

BUILTIN_SET(ShowLives)
{
    Lives_ShowCaption = BV_FlagAbove0(value);
    return true;
}

BUILTIN_GET(ShowHealth)
{
    BV_SetNumber(out, Health_ShowCaption ? 1.0 : 0.0);
    return true;
}

BUILTIN_SET(ShowHealth)
{
    Health_ShowCaption = BV_FlagAbove0(value);
    return true;
}

BUILTIN_GET(CaptionScore)
{
    GetCaption(Score_Caption, out);
    return true;
}

BUILTIN_SET(CaptionScore)
{
    SetCaption(&Score_Caption, value);
    return true;
}

BUILTIN_GET(CaptionLives)
{
    GetCaption(Lives_Caption, out);
    return true;
}

BUILTIN_SET(CaptionLives)
{
    SetCaption(&Lives_Caption, value);
    return true;
}

BUILTIN_GET(CaptionHealth)
{
    GetCaption(Health_Caption, out);
    return true;
}

BUILTIN_SET(CaptionHealth)
{
    SetCaption(&Health_Caption, value);
    return true;
}

BUILTIN_GET(GameId)
{
    BV_SetNumber(out, Game_Id);
    return true;
}

BUILTIN_GET(GameGuid)
{
    BV_SetString(out, "");
    return true;
}

BUILTIN_GET(GameDisplayName)
{
    BV_SetString(out, g_pGameDisplayName);
    return true;
}

BUILTIN_GET(GameProjectName)
{
    BV_SetString(out, g_pGameProjectName);
    return true;
}

BUILTIN_GET(GameSaveId)
{
    BV_SetString(out, GetSavePrePend());
    return true;
}

BUILTIN_GET(WorkingDirectory)
{
    BV_SetString(out, g_pWorkingDirectory);
    return true;
}

BUILTIN_GET(TempDirectory)
{
    SetOwnedString(out, File_TempDir());
    return true;
}

BUILTIN_GET(ProgramDirectory)
{
    SetOwnedString(out, ExtractFilePath(GetExeName()));
    return true;
}

BUILTIN_GET(InstanceCount)
{
    BV_SetNumber(out, Run_Room ? Run_Room->m_Active.m_Count : 0);
    return true;
}

// The id of the i-th instance of the room's list (destroyed and deactivated ones counted
// where the list holds them); noone (-4) outside the list.
BUILTIN_GET(InstanceId)
{
    double id = -4.0;
    if (Run_Room && arrayIndex >= 0 && arrayIndex < Run_Room->m_Active.m_Count) {
        CInstance* inst = Run_Room->m_Active.m_pFirst;
        for (int i = 0; inst && i < arrayIndex; ++i)
            inst = inst->i_next;
        if (inst)
            id = inst->i_id;
    }
    BV_SetNumber(out, id);
    return true;
}

BUILTIN_GET(Fps)
{
    BV_SetNumber(out, Fps);
    return true;
}

BUILTIN_GET(FpsReal)
{
    BV_SetNumber(out, g_curRoomFPS);
    return true;
}

BUILTIN_GET(CurrentTime)
{
    BV_SetNumber(out, (double)(Timing_Time() / 1000));
    return true;
}

BUILTIN_GET(CurrentYear)
{
    BV_SetNumber(out, CurrentTimeToTM().tm_year + 1900);
    return true;
}

BUILTIN_GET(CurrentMonth)
{
    BV_SetNumber(out, CurrentTimeToTM().tm_mon + 1);
    return true;
}

BUILTIN_GET(CurrentDay)
{
    BV_SetNumber(out, CurrentTimeToTM().tm_mday);
    return true;
}

BUILTIN_GET(CurrentWeekday)
{
    BV_SetNumber(out, CurrentTimeToTM().tm_wday);
    return true;
}

BUILTIN_GET(CurrentHour)
{
    BV_SetNumber(out, CurrentTimeToTM().tm_hour);
    return true;
}

BUILTIN_GET(CurrentMinute)
{
    BV_SetNumber(out, CurrentTimeToTM().tm_min);
    return true;
}

BUILTIN_GET(CurrentSecond)
{
    BV_SetNumber(out, CurrentTimeToTM().tm_sec);
    return true;
}

BUILTIN_GET(EventType)
{
    BV_SetNumber(out, Current_Event_Type);
    return true;
}

BUILTIN_GET(EventNumber)
{
    BV_SetNumber(out, Current_Event_Number);
    return true;
}

BUILTIN_GET(EventObject)
{
    BV_SetNumber(out, Current_Object);
    return true;
}

BUILTIN_GET(EventAction)
{
    BV_SetNumber(out, Current_Action_Index);
    return true;
}

BUILTIN_GET(SecureMode)
{
    BV_SetNumber(out, 0.0);
    return true;
}

// NOTE: inverted as the engine has it: a data file with its debug flag set reads 0.
BUILTIN_GET(DebugMode)
{
    BV_SetUndefined(out);
    BV_SetNumber(out, g_DebugWad ? 0.0 : 1.0);
    return true;
}

BUILTIN_GET(PointerInvalid)
{
    BV_SetUndefined(out);
    RV_SetPtr(out, (void*)(intptr_t)-1);
    return true;
}

BUILTIN_GET(PointerNull)
{
    BV_SetUndefined(out);
    RV_SetPtr(out, nullptr);
    return true;
}

BUILTIN_GET(Undefined)
{
    BV_SetUndefined(out);
    return true;
}

BUILTIN_GET(ErrorOccurred)
{
    BV_SetNumber(out, Display_Error_Occurred ? 1.0 : 0.0);
    return true;
}

// NOTE: read as a number of any kind, not as payload bytes taken for a double.
BUILTIN_SET(ErrorOccurred)
{
    Display_Error_Occurred = BV_Real(value) >= 0.5;
    return true;
}

BUILTIN_GET(ErrorLast)
{
    GetCaption(Display_Error_Message, out);
    return true;
}

BUILTIN_SET(ErrorLast)
{
    SetCaption(&Display_Error_Message, value);
    return true;
}

BUILTIN_GET(ApplicationSurface)
{
    g_ApplicationSurfaceSeen = true;
    BV_SetNumber(out, g_ApplicationSurface);
    return true;
}
