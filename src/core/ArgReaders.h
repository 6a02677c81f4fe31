// Argument readers: convert argument i of a built-in's argument array to the C type the
// built-in needs, and report any other kind naming the built-in, the position and the kind.
// Shared by the runner and the compiled project.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// number > 0.5 (NaN true), bool != 0 (NaN false), int32 and int64 > 0.
bool KZGetBool(const RValue* args, int i);
// Numbers truncated toward zero, int64 by its low 32 bits, strings and objects as numbers.
int32_t KZGetInt32(const RValue* args, int i);
// As KZGetInt32, numbers through int64 (so 4294967295.0 reads as 0xFFFFFFFF).
uint32_t KZGetUint32(const RValue* args, int i);
// Numbers truncated toward zero, int32 sign-extended, strings and objects as numbers.
int64_t KZGetInt64(const RValue* args, int i);
// The number; integers converted, strings and objects through the ToNumber conversion.
double KZGetReal(const RValue* args, int i);
// Numbers and integers rounded to float; strings are not accepted.
float KZGetFloat(const RValue* args, int i);
// The pointer of a ptr value.
void* KZGetPtr(const RValue* args, int i);
// A pointer-sized integer from a number, int32, int64 or ptr value (-1 on error).
intptr_t KZGetPtrOrInt(const RValue* args, int i);
// The text of a string (null for a null holder; null for an object, without an error). The
// text belongs to the value.
const char* KZGetString(const RValue* args, int i);
