// The conversions and comparisons of the object layer that the interpreter's operators call.
// TODO: placeholder until the JavaScript object runtime exists: primitives follow the usual
// rules; objects have no default value, so converting one fails (code 1) and objects compare
// by identity.

#include "js/JavaScript.h"

#include "core/ObjectBase.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The gate of the conversions here: a kind not listed, KIND_UNSET included, makes them return code
// 1 and sends both equality tests on to a strict comparison.
bool IsPrimitive(const RValue& v)
{
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_NULL:
    case KIND_BOOL:
        return true;
    default:
        return false;
    }
}

// ToNumber, then the value modulo 2^32 (NaN and the infinities give 0).
int ToUint32Bits(RValue& value, uint32_t* bits)
{
    // F_JS_ToNumber reports success with NaN for an object, so without this test an object would
    // turn into 0 instead of failing.
    if (!IsPrimitive(value))
        return 1;
    RValue n;
    RV_Clear(&n);
    int r = F_JS_ToNumber(n, value);
    if (r != 0)
        return r;
    double d = n.val;
    *bits = std::isfinite(d) ? (uint32_t)(uint64_t)(int64_t)std::fmod(std::trunc(d), 4294967296.0) : 0u;
    return 0;
}

bool IsString(const RValue& v) { return (v.kind & KIND_MASK) == KIND_STRING; }
// Null text reads as "", so callers can index it or pass it to strcmp.
const char* Text(const RValue& v) { return v.pRefString && v.pRefString->m_thing ? v.pRefString->m_thing : ""; }
double Number(const RValue& v)
{
    RValue n;
    RV_Clear(&n);
    F_JS_ToNumber(n, v);
    return n.val;
}
// KIND_BOOL is left out: strict equality must keep true and 1 apart.
bool IsNumeric(uint32_t kind) { return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64; }

} // namespace

int F_JS_ToPrimitive(RValue& result, RValue& value, int)
{
    if (!IsPrimitive(value))
        return 1;
    // The value is copied before result is freed, so both may be the same variable.
    RValue copy;
    COPY_RValue(&copy, &value);
    FREE_RValue(&result);
    result = copy;
    return 0;
}

int F_JS_ToInt32(RValue& result, RValue& value)
{
    uint32_t bits = 0;
    int r = ToUint32Bits(value, &bits);
    if (r != 0)
        return r;
    FREE_RValue(&result);
    // Bits from 2^31 up turn negative: 4294967295 gives -1, where F_JS_ToUint32 keeps 4294967295.
    RV_SetReal(&result, (double)(int32_t)bits);
    return 0;
}

int F_JS_ToUint32(RValue& result, RValue& value)
{
    uint32_t bits = 0;
    int r = ToUint32Bits(value, &bits);
    if (r != 0)
        return r;
    FREE_RValue(&result);
    RV_SetReal(&result, (double)bits);
    return 0;
}

bool JS_ToBoolean(const RValue& value)
{
    switch (value.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        // The self-comparison makes NaN false; it would pass the test against 0.0.
        return value.val != 0.0 && value.val == value.val;
    case KIND_INT32:
        return value.v32 != 0;
    case KIND_INT64:
        return value.v64 != 0;
    case KIND_STRING:
        // Only empty text is false; "0" is true, as no number is read.
        return Text(value)[0] != 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
    case KIND_UNSET:
        return false;
    default:
        return true;
    }
}

bool kzisinf(double value)
{
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    // Tests for an exponent of all ones, so NaN answers true as well as both infinities.
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
}

int JS_Global_abstractRelationalComparison(RValue& result, RValue& x, RValue& y, bool)
{
    FREE_RValue(&result);
    // An object operand does not fail the call: the code is still 0, with result left as for NaN.
    if (!IsPrimitive(x) || !IsPrimitive(y)) {
        RV_Clear(&result);
        return 0;
    }
    // Two strings compare by bytes, so "10" < "9" holds; with one number among them, 10 < 9 does
    // not.
    if (IsString(x) && IsString(y)) {
        RV_SetBool(&result, strcmp(Text(x), Text(y)) < 0);
        return 0;
    }
    double a = Number(x), b = Number(y);
    if (a != a || b != b)
        RV_Clear(&result); // undefined
    else
        RV_SetBool(&result, a < b);
    return 0;
}

bool JS_Global_abstractStrictEqualityComparison(RValue& x, RValue& y)
{
    uint32_t kx = x.kind & KIND_MASK, ky = y.kind & KIND_MASK;
    // Number kinds compare by value: an int32 1 equals a real 1.0, and NaN differs from itself.
    if (IsNumeric(kx) && IsNumeric(ky))
        return Number(x) == Number(y);
    if (kx != ky)
        return false;
    switch (kx) {
    case KIND_UNDEFINED:
    case KIND_NULL:
        return true;
    case KIND_STRING:
        return strcmp(Text(x), Text(y)) == 0;
    case KIND_BOOL:
        return (x.val != 0.0) == (y.val != 0.0);
    default:
        return x.ptr == y.ptr;
    }
}

int JS_Global_abstractEqualityComparison(RValue& result, RValue& x, RValue& y)
{
    uint32_t kx = x.kind & KIND_MASK, ky = y.kind & KIND_MASK;
    bool equal;
    bool nullish = (kx == KIND_UNDEFINED || kx == KIND_NULL), nullishY = (ky == KIND_UNDEFINED || ky == KIND_NULL);
    // Null and undefined equal each other and nothing else; settled first, since ToNumber would
    // make null equal to 0. Other mixed primitives compare as numbers: "1" equals true.
    if (nullish || nullishY)
        equal = nullish && nullishY;
    else if (IsPrimitive(x) && IsPrimitive(y) && kx != ky && !(IsNumeric(kx) && IsNumeric(ky)))
        equal = Number(x) == Number(y);
    else
        equal = JS_Global_abstractStrictEqualityComparison(x, y);
    // Freed only once equal is known, so result may be x or y.
    FREE_RValue(&result);
    RV_SetBool(&result, equal);
    return 0;
}
