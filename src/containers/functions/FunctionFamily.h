// What the math and string script-function families share: the registration table entry and
// the helpers that store results. Each store releases what the result held only after the new
// content is ready, since a result may be one of the function's own arguments.
#pragma once

#include "core/Functions.h"
#include "core/RValue.h"

#include <cstddef>
#include <cstdint>

// One row of a family's registration table.
struct SFunctionEntry {
    const char* name;
    TRoutine function;
    int argumentCount; // -1: any number
    bool flag = false;
};

// Registers the rows with Function_Add, in table order (which fixes the functions' indices).
void Family_Register(const SFunctionEntry* table, size_t count);
// Gives the registered rows of those names the table's functions (their places, and so their
// indices, stay); the argument counts are the registered ones.
void Family_Replace(const SFunctionEntry* table, size_t count);

// Stores a number; the result's flags stay as the caller set them.
inline void Result_SetReal(RValue& result, double d)
{
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    result.val = d;
    result.kind = KIND_NUMBER;
}

// Stores a bool.
inline void Result_SetBool(RValue& result, bool b)
{
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    RV_SetBool(&result, b);
}

// Stores a text made by an edit operation (a memory-manager block the result takes over).
// A null block means the result could not be made: the error "<function> : result string too
// long" is reported (not fatal) and the result is the empty string.
void Result_SetText(RValue& result, char* block, int32_t size, const char* function);

// The text of string argument i, the empty text for a null string.
const char* Arg_Text(const RValue* args, int i);
