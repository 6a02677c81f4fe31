// The hooks of the JavaScript-style object layer.
// TODO: placeholder until the JavaScript object runtime exists. ToNumber follows the usual
// rules for the value kinds of the core runtime; objects give NaN.

#include "js/JavaScript.h"

#include <cctype>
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

namespace {

// A string as a number: blanks around it are ignored, empty text is 0, "0x" starts a
// hexadecimal number, anything unreadable is NaN.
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
    char* stop = nullptr;
    double d;
    if (end - t > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        d = (double)strtoull(t + 2, &stop, 16);
    else
        d = strtod(t, &stop);
    return stop == end ? d : NAN;
}

} // namespace

void F_JS_ToNumber(RValue& out, const RValue& v)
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
}

void INITIALIZE_JavaScript() {}

void JS_ResourceSetup() {}
