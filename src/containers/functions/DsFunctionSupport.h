// What the ds script-function families share: storing container values and texts in results,
// and reading the optional legacy flag of the read functions.
#pragma once

#include "containers/DsTables.h"
#include "containers/DsValues.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/RValue.h"

#include <initializer_list>

// result = a counted copy of v (what it held released).
inline void Result_Copy(RValue& result, const RValue* v) { ASSIGN_RValue(&result, v); }

// result = a counted copy of v without container marks, so scripts never hold a marked value.
inline void Result_CopyUnmarked(RValue& result, const RValue* v)
{
    ASSIGN_RValue(&result, v);
    result.kind &= KIND_MASK;
}

// result = a copy of v without marks, or undefined when v is null.
inline void Result_CopyOrUndefined(RValue& result, const RValue* v)
{
    if (v)
        Result_CopyUnmarked(result, v);
    else
        FREE_RValue(&result);
}

// result = a container's text (a memory-manager block the result takes over; null gives "").
void Result_SetContainerText(RValue& result, char* text);

// The container named by argument 0 (get is DS_GetStack, DS_GetList, ...), or null after the
// id message.
template <class T>
T* Ds_Container(RValue* args, T* (*get)(int32_t))
{
    T* container = get(KZGetInt32(args, 0));
    if (!container)
        DS_ReportInvalidId();
    return container;
}

// The legacy flag of ds_*_read: argument 2 as an int32 > 0, read only when exactly three
// arguments were passed.
inline bool Ds_LegacyArg(int argc, RValue* args) { return argc == 3 && KZGetInt32(args, 2) > 0; }

// Calls a script-function body, as the C-linkage functions do, with the given values as its
// arguments; then releases the values and the result.
void Ds_CallBody(TRoutine body, std::initializer_list<RValue*> values);
// A number value.
inline RValue Ds_Number(double d)
{
    RValue v;
    RV_SetReal(&v, d);
    return v;
}
