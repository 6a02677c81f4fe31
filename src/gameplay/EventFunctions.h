// The script functions that run events of the calling instance on demand (event_perform and
// its siblings) and the debug output functions (show_debug_message, show_debug_overlay,
// debug_event). InitMiscFunctions registers them.
#pragma once

#include "core/Functions.h"

#include "core/RValue.h"

// Registers event_inherited, event_perform, event_user and event_perform_object.
void AddEventFunctions();
// Registers show_debug_message, show_debug_overlay and debug_event.
void AddDebugFunctions();

// show_debug_message for compiled code: the value's text and a newline on the release console.
void KZQSL_show_debug_message(const RValue& value);

// event_inherited(): the running handler's parent object runs the same event.
void F_EventInherited(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
