// Type conversions of the JavaScript-style layer.
// TODO: placeholder for ToNumber, ToObject and ToString: ToNumber follows the usual rules for
// the value kinds of the core runtime (objects give NaN); ToObject passes objects through and
// ToString strings.

#include "js/TypeConversions.h"

#include "core/Errors.h"
#include "core/ObjectBase.h"
#include "js/ObjectModel.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A string as a number: blanks around it are ignored and empty text is 0; "0x" and hex digits
// only (no sign, no blank), or decimal digits with an optional sign and exponent, or
// "Infinity" with an optional sign. Anything else is NaN.
// NOTE: strtod alone would also take hexadecimal after a sign, "inf" and "nan", and strtoull
// a sign or blanks after "0x" and saturates at 64 bits; those forms are not numbers here.
double TextToNumber(const char* t)
{
    if (!t)
        return 0.0;
    while (isspace((unsigned char)*t))
        ++t;
    const char* end = t + strlen(t);
    while (end > t && isspace((unsigned char)end[-1]))
        --end;
    if (end == t)
        return 0.0;
    if (end - t > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        double d = 0.0;
        for (const char* p = t + 2; p < end; ++p) {
            if (!isxdigit((unsigned char)*p))
                return NAN;
            d = d * 16.0 + (isdigit((unsigned char)*p) ? *p - '0' : (tolower((unsigned char)*p) - 'a' + 10));
        }
        return d;
    }
    const char* digits = t + (*t == '+' || *t == '-');
    if (end - digits == 8 && strncmp(digits, "Infinity", 8) == 0)
        return *t == '-' ? -INFINITY : INFINITY;
    if (!isdigit((unsigned char)*digits) && *digits != '.')
        return NAN;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return NAN;
    char* stop = nullptr;
    double d = strtod(t, &stop);
    return stop == end ? d : NAN;
}

} // namespace

int F_JS_ToNumber(RValue& out, const RValue& v)
{
    double d;
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_BOOL:
        d = v.val;
        break;
    case KIND_INT32:
        d = v.v32;
        break;
    case KIND_INT64:
        d = (double)v.v64;
        break;
    case KIND_STRING:
        d = TextToNumber(RV_Text(&v));
        break;
    case KIND_NULL:
        d = 0.0;
        break;
    default:
        d = NAN;
        break;
    }
    FREE_RValue(&out);
    RV_SetReal(&out, d);
    return 0;
}

int F_JS_ToObject(RValue& result, RValue& value)
{
    uint32_t kind = value.kind & KIND_MASK;
    if ((kind != KIND_OBJECT && kind != KIND_PTR) || !value.ptr)
        return 1;
    FREE_RValue(&result);
    COPY_RValue(&result, &value);
    return 0;
}

int F_JS_ToString(RValue& result, RValue& value)
{
    char text[40];
    const char* s = text;
    double d;
    switch (value.kind & KIND_MASK) {
    case KIND_STRING: {
        RValue copy;
        COPY_RValue(&copy, &value);
        FREE_RValue(&result);
        result = copy;
        return 0;
    }
    case KIND_NUMBER:
        d = value.val;
        break;
    case KIND_INT32:
        d = value.v32;
        break;
    case KIND_INT64:
        d = (double)value.v64;
        break;
    case KIND_BOOL:
        s = value.val != 0.0 ? "true" : "false";
        break;
    case KIND_UNDEFINED:
        s = "undefined";
        break;
    case KIND_NULL:
        s = "null";
        break;
    default:
        return 1;
    }
    if (s == text) {
        // The shortest text that reads back as the same number.
        if (d != d)
            s = "NaN";
        else if (std::isinf(d))
            s = d > 0 ? "Infinity" : "-Infinity";
        else
            *std::to_chars(text, text + sizeof text - 1, d == 0.0 ? 0.0 : d).ptr = 0;
    }
    FREE_RValue(&result);
    KZCreateString(&result, s);
    return 0;
}

bool JS_ToBoolean(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
        return v->val != 0.0 && v->val == v->val;
    case KIND_INT32:
        return v->v32 != 0;
    case KIND_INT64:
        return v->v64 != 0;
    case KIND_STRING: {
        const char* t = RV_Text(v);
        return t && *t;
    }
    case KIND_OBJECT:
        return true;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return false;
    case KIND_BOOL:
        return v->val != 0.0;
    default:
        KZError("unhandled type (%d) for JS_ToBoolean", (int)(v->kind & KIND_MASK));
        return false;
    }
}

bool JS_IsCallable_Object(KZObjectBase* obj)
{
    return obj && (JS_OwnEntry(obj, "[[Call_Script]]") || JS_OwnEntry(obj, "[[Call_Cpp]]"));
}

bool JS_IsCallable(const RValue* v)
{
    switch (v->kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_NULL:
    case KIND_BOOL:
    case KIND_UNSET:
        return false;
    case KIND_OBJECT:
        return JS_IsCallable_Object(v->pObj);
    default:
        KZError("unhandled type for JS_IsCallable");
        return false;
    }
}

// TODO: placeholders until the conversions are built.
int F_JS_Object_DefaultValue(KZObjectBase*, RValue&, int) { return 1; }

double F_JS_ToInteger(RValue& value)
{
    RValue n;
    RV_Clear(&n);
    if (F_JS_ToNumber(n, value) != 0 || n.val != n.val)
        return 0.0;
    return std::isinf(n.val) || n.val == 0.0 ? n.val : std::copysign(std::floor(std::fabs(n.val)), n.val);
}

void JS_ToUint16(RValue& out, RValue& value)
{
    double d = F_JS_ToInteger(value);
    FREE_RValue(&out);
    RV_SetReal(&out, std::isfinite(d) ? (double)(uint16_t)(int64_t)d : 0.0);
}

bool F_JS_IsPrimitive(const RValue& value)
{
    switch (value.kind & KIND_MASK) {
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

bool JS_isWhitespace(int ch)
{
    return ch == 9 || ch == 10 || ch == 12 || ch == 13 || ch == 32 || ch == 0xA0 || ch == 0x2028 || ch == 0x2029;
}

int getRadixChar(char ch, int radix)
{
    static const char lower[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    static const char upper[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < radix && i < 36; ++i)
        if (ch == lower[i] || ch == upper[i])
            return i;
    return -1;
}

bool isValidRadixChar(char ch, int radix) { return getRadixChar(ch, radix) >= 0; }
