// The hooks of the JavaScript-style object layer.
// TODO: placeholder until the JavaScript object runtime exists. ToNumber follows the usual
// rules for the value kinds of the core runtime; objects give NaN.

#include "js/JavaScript.h"

#include "core/Errors.h"
#include "core/ObjectBase.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

void JS_GetProperty(KZObjectBase*, RValue* out, const char*)
{
    FREE_RValue(out);
    out->kind = KIND_UNSET;
}

bool JS_IsCallable(const RValue*) { return false; }

void Call_RValue(KZObjectBase*, RValue*, RValue*, int, RValue*) {}

void Call_Accessor_Get(KZObjectBase*, RValue* out, RValue*) { FREE_RValue(out); }

void Call_Accessor_Set(KZObjectBase*, RValue*, RValue*) {}

void InitJavaScriptFunctions() {}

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

void INITIALIZE_JavaScript() {}

void JS_ResourceSetup() {}

bool g_fDoExceptionUnwind = false;
VMExec* g_caughtExec = nullptr;
uint8_t* g_pExceptionSP = nullptr;
RValue g_exceptionVar = {{0}, 0, KIND_UNDEFINED};

void JSThrowTypeError(const char* message) { KZError("Unable to find a handler for exception %s", message); }

void JSThrowReferenceError(const char* message) { KZError("Unable to find a handler for exception %s", message); }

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

void JSArrayGet(KZObjectBase*, RValue*, RValue* result) { FREE_RValue(result); }

void F_JS_Object_Get(KZObjectBase*, RValue* result, const char*) { FREE_RValue(result); }

void JS_Object_Put(KZObjectBase*, RValue*, const char*, bool) {}

bool JS_CanPut(KZObjectBase*, const char*) { return true; }

void CreateArgumentsObject(RValue* result, KZObjectBase*, int, RValue*) { FREE_RValue(result); }
