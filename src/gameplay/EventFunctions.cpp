// Events on demand and debug output. The event functions run a handler of the calling
// instance's object (or of an object named by the script) through the game loop's event
// dispatch, which also guards the nesting depth; the debug functions print on the release
// console, switch the frame-timing overlay and write memory-log events.

#include "gameplay/EventFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "containers/functions/StringEdit.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "gameloop/Event.h"
#include "gameloop/Object.h"
#include "render/Graphics.h"

#include <climits>
#include <cstring>
#include <iterator>

namespace {

// The overlay bit of GraphicsPerf::ms_DisplayFlags.
constexpr int DISPLAY_OVERLAY = 2;

void F_EventPerform(RValue&, CInstance* self, CInstance* other, int, RValue* args)
{
    Perform_Event(self, other, KZGetInt32(args, 0), KZGetInt32(args, 1));
}

// User event n is other event 10 + n.
void F_EventUser(RValue&, CInstance* self, CInstance* other, int, RValue* args)
{
    const int n = KZGetInt32(args, 0);
    if (n <= INT_MAX - EVENT_OTHER_USER0)
        Perform_Event(self, other, EVENT_OTHER, EVENT_OTHER_USER0 + n);
}

void F_EventObject(RValue&, CInstance* self, CInstance* other, int, RValue* args)
{
    Perform_Event_Object(self, other, KZGetInt32(args, 0), KZGetInt32(args, 1), KZGetInt32(args, 2));
}

void F_ShowDebugMessage(RValue&, CInstance*, CInstance*, int, RValue* args) { KZQSL_show_debug_message(args[0]); }

void F_ShowDebugOverlay(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    if (KZGetBool(args, 0))
        GraphicsPerf::ms_DisplayFlags |= DISPLAY_OVERLAY;
    else
        GraphicsPerf::ms_DisplayFlags &= ~DISPLAY_OVERLAY;
}

// A memory-log event; a text beginning with "DumpMe" also prints the memory total.
void F_DebugEvent(RValue&, CInstance*, CInstance*, int, RValue* args)
{
    const char* text = KZGetString(args, 0);
    if (!text)
        return;
    memLogEvent("%s", text);
    if (strncmp(text, "DumpMe", 6) == 0)
        MemoryManager::DumpMemory(nullptr);
}

const SFunctionEntry s_eventFunctions[] = {
    {"event_inherited", F_EventInherited, 0},
    {"event_perform", F_EventPerform, 2},
    {"event_user", F_EventUser, 1},
    {"event_perform_object", F_EventObject, 3},
};

const SFunctionEntry s_debugFunctions[] = {
    {"show_debug_message", F_ShowDebugMessage, 1},
    {"show_debug_overlay", F_ShowDebugOverlay, 1},
    {"debug_event", F_DebugEvent, 1},
};

} // namespace

// The running handler's object's parent runs the same event on self and other.
void F_EventInherited(RValue&, CInstance* self, CInstance* other, int, RValue*)
{
    const CObjectWZ* current = Object_Data(Current_Object);
    if (current && Object_Exists(current->m_parentIndex))
        Perform_Event_Object(self, other, current->m_parentIndex, Current_Event_Type, Current_Event_Number);
}

void AddEventFunctions() { Family_Register(s_eventFunctions, std::size(s_eventFunctions)); }

void AddDebugFunctions() { Family_Register(s_debugFunctions, std::size(s_debugFunctions)); }

void KZQSL_show_debug_message(const RValue& value)
{
    if (const char* text = RV_Text(&value)) {
        rel_csol->Output("%s\n", text);
        return;
    }
    int32_t size = 0;
    char* text = StringEdit_ValueText(&value, &size);
    rel_csol->Output("%s\n", text ? text : "");
    MemoryManager::Free(text);
}
