// Variable access on the instances a target names: -3 all live instances of the running room,
// 0 to 99,999 an object index with its descendants, 100,000 and up an instance id. Shared by
// the runner and the compiled project.
#pragma once

#include "core/RValue.h"

// ---- By target, with variable ids ----

// Reads from the first instance the target names; false (and g_fInstanceNotFound) when none.
bool Variable_GetValue(int target, int id, int arrayIndex, RValue* out);
// Reads from the first live instance of an object (or a descendant), also among the instances
// changing object or activation this step.
bool Variable_GetValue_OBJTYPE(int objIndex, int id, int arrayIndex, RValue* out);
// Writes every instance the target names; a target that names none is a fatal error.
bool Variable_SetValue(int target, int id, int arrayIndex, RValue* value);
// The object name of the target, "<unknown_object>" when it names none.
const char* Variable_GetObjectName(int target, int unused);

// ---- By target, with slots (compiled code) ----

// Reads slot of the first instance the target names; false when none.
bool KZQSL_Variable_GetValue(int target, int slot, int arrayIndex, RValue* out);
// As above for an object index: only instances whose own object is objIndex.
bool KZQSL_Variable_GetValue_OBJTYPE(int objIndex, int slot, int arrayIndex, RValue* out);
// Writes slot of every instance the target names; reports nothing.
bool KZQSL_Variable_SetValue(int target, int slot, int arrayIndex, RValue* value);
