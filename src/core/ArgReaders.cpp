// Argument readers of the built-in functions. A kind a reader does not accept (the unset kind
// included) is a script error naming the built-in being called through the bridge, the
// argument's position from 1 and its kind; the reader then returns its default.

#include "core/ArgReaders.h"

#include "core/Errors.h"
#include "core/Functions.h"
#include "core/NumberText.h"
#include "core/ObjectBase.h"

#include <cfloat>
#include <cmath>

namespace {

// g_pFunction can be null, so the placeholder name keeps the %s in TypeError's message supplied
// with a real text.
const char* FunctionName() { return g_pFunction ? g_pFunction->name : "<unknown>"; }

void TypeError(const RValue* args, int i, const char* expecting)
{
    KZError("%s argument %d incorrect type (%s) expecting a %s", FunctionName(), i + 1, KindName(&args[i]), expecting);
}

// The ToNumber conversion of a string or object argument, as a number; NaN when an object
// gives no primitive value or its conversion raised an exception.
double JSNumber(const RValue& v)
{
    // Strings are converted directly from their text; only the other kinds reach the g_ObjectModel
    // hook below.
    if ((v.kind & KIND_MASK) == KIND_STRING)
        return JS_TextToNumber(RV_Text(&v));
    RValue n;
    // Preset to NaN, so a missing toNumber hook, or one that leaves n alone, yields NaN rather
    // than 0.
    RV_SetReal(&n, NAN);
    if (g_ObjectModel.toNumber)
        g_ObjectModel.toNumber(n, v);
    // The number is copied out before n is released, because n must not be read after FREE_RValue.
    double d = REAL_RValue(&n);
    FREE_RValue(&n);
    return d;
}

// Casting a double beyond float's range is undefined in C++, so such values become infinities
// explicitly: 1e39 gives INFINITY. NaN fails both comparisons and passes through the cast.
float ToFloat(double d)
{
    if (d > FLT_MAX)
        return INFINITY;
    if (d < -FLT_MAX)
        return -INFINITY;
    return (float)d;
}

} // namespace

bool KZGetBool(const RValue* args, int i)
{
    const RValue& v = args[i];
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
        // Written as a negated <= because NaN fails every comparison: v.val > 0.5 would turn NaN
        // false. 0.5 reads false, 0.6 true.
        return !(v.val <= 0.5);
    case KIND_BOOL:
        // The self-comparison rejects NaN. Unlike a number, a bool holding a negative value reads
        // true.
        return v.val != 0.0 && v.val == v.val;
    case KIND_INT32:
        return v.v32 > 0;
    case KIND_INT64:
        return v.v64 > 0;
    default:
        TypeError(args, i, "Number (KZGB)");
        return false;
    }
}

int32_t KZGetInt32(const RValue* args, int i)
{
    const RValue& v = args[i];
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return KZDoubleToInt32(v.val);
    case KIND_INT32:
        return v.v32;
    case KIND_INT64:
        // Going through unsigned types drops the high half: 4294967297 reads as 1, and 4294967295
        // as -1.
        return (int32_t)(uint32_t)(uint64_t)v.v64;
    case KIND_STRING:
    case KIND_OBJECT:
        return KZDoubleToInt32(JSNumber(v));
    default:
        TypeError(args, i, "Number (KZGI32)");
        return 0;
    }
}

uint32_t KZGetUint32(const RValue* args, int i)
{
    const RValue& v = args[i];
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        // The 64-bit step keeps values above the int32 range, such as 3000000000.0, and wraps -1.0
        // to 4294967295.
        return (uint32_t)(uint64_t)KZDoubleToInt64(v.val);
    case KIND_INT32:
        return (uint32_t)v.v32;
    case KIND_INT64:
        return (uint32_t)(uint64_t)v.v64;
    case KIND_STRING:
    case KIND_OBJECT:
        return (uint32_t)(uint64_t)KZDoubleToInt64(JSNumber(v));
    default:
        TypeError(args, i, "Number (KZGU32)");
        return 0;
    }
}

int64_t KZGetInt64(const RValue* args, int i)
{
    const RValue& v = args[i];
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return KZDoubleToInt64(v.val);
    case KIND_INT32:
        return v.v32;
    case KIND_INT64:
        return v.v64;
    case KIND_STRING:
    case KIND_OBJECT:
        return KZDoubleToInt64(JSNumber(v));
    default:
        TypeError(args, i, "Number");
        return 0;
    }
}

double KZGetReal(const RValue* args, int i)
{
    const RValue& v = args[i];
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return v.val;
    case KIND_INT32:
        return (double)v.v32;
    case KIND_INT64:
        // Beyond 2^53 a double cannot hold every integer, so 9007199254740993 reads as
        // 9007199254740992.
        return (double)v.v64;
    case KIND_STRING:
    case KIND_OBJECT:
        return JSNumber(v);
    default:
        TypeError(args, i, "Number (KZGR)");
        return 0.0;
    }
}

float KZGetFloat(const RValue* args, int i)
{
    const RValue& v = args[i];
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        return ToFloat(v.val);
    case KIND_INT32:
        // Floats hold every integer only up to 2^24, so 16777217 reads as 16777216.
        return (float)v.v32;
    case KIND_INT64:
        return (float)v.v64;
    // Strings and objects end here, so point_distance raises an error for a text argument that
    // dot_product, reading through KZGetReal, converts.
    default:
        TypeError(args, i, "Number (KZGF)");
        return 0.0f;
    }
}

void* KZGetPtr(const RValue* args, int i)
{
    const RValue& v = args[i];
    // A ptr value holding null returns the same result as the error path, so callers cannot tell
    // them apart by the result.
    if ((v.kind & KIND_MASK) == KIND_PTR)
        return v.ptr;
    TypeError(args, i, "Pointer");
    return nullptr;
}

intptr_t KZGetPtrOrInt(const RValue* args, int i)
{
    const RValue& v = args[i];
    // Bools are not accepted here, unlike in the numeric readers.
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
        return (intptr_t)KZDoubleToInt64(v.val);
    case KIND_INT32:
        return v.v32;
    case KIND_INT64:
        return (intptr_t)v.v64;
    case KIND_PTR:
        return (intptr_t)v.ptr;
    default:
        TypeError(args, i, "Number or Pointer");
        // A numeric argument of -1 gives this result too, without an error.
        return -1;
    }
}

const char* KZGetString(const RValue* args, int i)
{
    const RValue& v = args[i];
    switch (v.kind & KIND_MASK) {
    case KIND_STRING:
        return v.pRefString ? v.pRefString->m_thing : nullptr;
    case KIND_OBJECT:
        return nullptr;
    // Numbers are not turned into text; they raise the error. Callers need a null check for this
    // path, for objects and for empty holders.
    default:
        TypeError(args, i, "String (KZGS)");
        return nullptr;
    }
}
