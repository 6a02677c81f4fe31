// Type conversions of the JavaScript-style layer: ToPrimitive with the objects' [[DefaultValue]],
// ToBoolean, ToNumber, ToString, ToObject and the integer conversions. Objects convert through
// their script methods (toString, valueOf), which may run the interpreter again; the engine's
// own kinds (array, pointer, vectors, accessor, iterator, unset) have no counterpart and each
// conversion states what it makes of them. ToNumber serves every built-in given a text or an
// object where it expects a number, in every mode.

#include "js/TypeConversions.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/ObjectBase.h"
#include "js/BooleanObjects.h"
#include "js/Calls.h"
#include "js/NumberObjects.h"
#include "js/ObjectModel.h"
#include "js/StringObjects.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

bool IsObjectValue(const RValue& v) { return (v.kind & KIND_MASK) == KIND_OBJECT && v.pObj; }

// ToNumber of value, then x truncated toward zero to 64 bits as the processor does (a
// magnitude of 2^63 or more, NaN and the infinities give the smallest int64, zero bits
// below 2^32). The code of ToNumber.
int ToInt64Bits(RValue& value, uint64_t* bits)
{
    RValue n;
    RV_Clear(&n);
    const int code = F_JS_ToNumber(n, value);
    if (code != 0)
        return code;
    const double x = n.val;
    *bits = x > -9223372036854775808.0 && x < 9223372036854775808.0 ? (uint64_t)(int64_t)x : (uint64_t)INT64_MIN;
    return 0;
}

// Calls the method name of O with O as this; 0 when it gave a primitive into out, 2 when an
// exception is pending, 1 when there is no callable method or it gave no primitive.
int CallConversionMethod(KZObjectBase* O, RValue& out, const char* name)
{
    RValue m;
    RV_Clear(&m);
    F_JS_Object_Get(O, &m, name);
    int code = 1;
    if (JS_IsCallable(m)) {
        RValue r;
        RV_Clear(&r);
        if (Call_KZObjectBase(O, &r, m.pObj, 0, nullptr) == 2) {
            code = 2;
        } else if (F_JS_IsPrimitive(r)) {
            FREE_RValue(&out);
            out = r;
            RV_Clear(&r);
            code = 0;
        }
        FREE_RValue(&r);
    }
    FREE_RValue(&m);
    return code;
}

} // namespace

int F_JS_Object_DefaultValue(KZObjectBase* o, RValue& out, int hint)
{
    if (!o)
        return 1;
    bool stringFirst;
    if (hint == (int)KIND_STRING)
        stringFirst = true;
    else if (hint == (int)KIND_NUMBER || hint == (int)KIND_INT32 || hint == (int)KIND_INT64)
        stringFirst = false;
    else
        stringFirst = JS_HasClass(o, "Date");
    const char* first = stringFirst ? "toString" : "valueOf";
    const char* second = stringFirst ? "valueOf" : "toString";
    const int code = CallConversionMethod(o, out, first);
    return code == 1 ? CallConversionMethod(o, out, second) : code;
}

int F_JS_ToPrimitive(RValue& result, RValue& value, int hint)
{
    if (F_JS_IsPrimitive(value)) {
        ASSIGN_RValue(&result, &value);
        return 0;
    }
    if ((value.kind & KIND_MASK) == KIND_OBJECT)
        return F_JS_Object_DefaultValue(value.pObj, result, hint);
    KZError("unhandled type for F_JS_ToPrimitive");
    return 1;
}

bool JS_ToBoolean(const RValue& v)
{
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
        return v.val != 0.0 && v.val == v.val;
    case KIND_INT32:
        return v.v32 != 0;
    case KIND_INT64:
        return v.v64 != 0;
    case KIND_STRING: {
        const char* t = RV_Text(&v);
        return t && *t;
    }
    case KIND_OBJECT:
        return true;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return false;
    case KIND_BOOL:
        return v.val != 0.0;
    default:
        KZError("unhandled type (%d) for JS_ToBoolean", (int)(v.kind & KIND_MASK));
        return false;
    }
}

int F_JS_ToNumber(RValue& out, const RValue& v)
{
    double d;
    switch (v.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
        d = REAL_RValue(&v);
        break;
    case KIND_BOOL:
        d = v.val != 0.0 ? 1.0 : 0.0;
        break;
    case KIND_NULL:
        d = 0.0;
        break;
    case KIND_STRING:
        d = JS_TextToNumber(RV_Text(&v));
        break;
    case KIND_OBJECT: {
        RValue primitive;
        RV_Clear(&primitive);
        const int code = F_JS_ToPrimitive(primitive, const_cast<RValue&>(v), KIND_NUMBER);
        if (code == 0)
            F_JS_ToNumber(out, primitive);
        FREE_RValue(&primitive);
        return code;
    }
    default:
        // undefined, and the engine's own kinds, which have no number.
        d = JS_TextNaN();
        break;
    }
    FREE_RValue(&out);
    RV_SetReal(&out, d);
    return 0;
}

int F_JS_ToString(RValue& result, RValue* in)
{
    if (!in)
        return 1;
    RValue& value = *in;
    // The result starts unset and is built aside, so value may be result itself.
    RValue made;
    RV_Clear(&made);
    made.kind = KIND_UNSET;
    int code = 0;
    const char* text = nullptr;
    char buffer[JS_NUMBER_TEXT_SIZE];
    switch (value.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
        text = JS_NumberToText(REAL_RValue(&value), buffer);
        break;
    case KIND_STRING:
        COPY_RValue(&made, &value);
        made.flags = 0;
        break;
    case KIND_UNDEFINED:
        text = "undefined";
        break;
    case KIND_NULL:
        text = "null";
        break;
    case KIND_BOOL:
        text = value.val != 0.0 ? "true" : "false";
        break;
    case KIND_OBJECT: {
        RValue primitive;
        RV_Clear(&primitive);
        code = F_JS_ToPrimitive(primitive, value, KIND_STRING);
        if (code == 0)
            code = F_JS_ToString(made, &primitive);
        FREE_RValue(&primitive);
        break;
    }
    default:
        text = "[[unknown]]";
        break;
    }
    if (text)
        KZSetString(&made, text);
    FREE_RValue(&result);
    RV_MoveCopy(&result, &made);
    return code;
}

int F_JS_ToObject(RValue& result, RValue* in)
{
    if (!in)
        return 1;
    RValue& value = *in;
    typedef void (*TConstruct)(RValue&, CInstance*, CInstance*, int, RValue*);
    TConstruct construct = nullptr;
    switch (value.kind & KIND_MASK) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
        construct = JS_Number_Constructor;
        break;
    case KIND_STRING:
        construct = JS_String;
        break;
    case KIND_BOOL:
        construct = F_JSBooleanConstruct;
        break;
    case KIND_OBJECT:
        if (!value.pObj)
            return 1;
        ASSIGN_RValue(&result, &value);
        return 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return 1;
    default:
        KZError("unhandled type (%d) for F_JS_ToObject", (int)value.kind);
        return 1;
    }
    // The wrapper is made aside: a construct routine that makes no object leaves result alone.
    RValue made, arg;
    RV_Clear(&made);
    COPY_RValue(&arg, &value);
    construct(made, nullptr, nullptr, 1, &arg);
    FREE_RValue(&arg);
    if (!IsObjectValue(made)) {
        FREE_RValue(&made);
        return 1;
    }
    FREE_RValue(&result);
    result = made;
    return 0;
}

int F_JS_ToObject(RValue* result, RValue* value)
{
    if (!result || !value)
        return 1;
    switch (value->kind & KIND_MASK) {
    case KIND_OBJECT:
        ASSIGN_RValue(result, value);
        return 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return 1;
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
        dbg_csol->Output("should be converting this to a Boolean or Number but they don't exist yet\n");
        return 1;
    case KIND_STRING:
        dbg_csol->Output("should be converting this to a String but they don't exist yet\n");
        return 1;
    default:
        KZError("unhandled type for F_JS_ToObject");
        return 1;
    }
}

double F_JS_ToInteger(RValue& value)
{
    RValue n;
    RV_Clear(&n);
    if (F_JS_ToNumber(n, value) != 0 || n.val != n.val)
        return 0.0;
    return std::isinf(n.val) || n.val == 0.0 ? n.val : std::copysign(std::floor(std::fabs(n.val)), n.val);
}

namespace {

// ToUint32, or ToInt32 when isSigned: the low 32 bits of the 64-bit truncation.
int ToInteger32(RValue& result, RValue& value, bool isSigned)
{
    uint64_t bits = 0;
    const int code = ToInt64Bits(value, &bits);
    if (code != 0)
        return code;
    FREE_RValue(&result);
    RV_SetReal(&result, isSigned ? (double)(int32_t)(uint32_t)bits : (double)(uint32_t)bits);
    return 0;
}

} // namespace

int F_JS_ToUint32(RValue& result, RValue& value) { return ToInteger32(result, value, false); }

int F_JS_ToInt32(RValue& result, RValue& value) { return ToInteger32(result, value, true); }

void JS_ToUint16(RValue& out, RValue& value)
{
    uint64_t bits = 0; // stays 0 when ToNumber fails
    ToInt64Bits(value, &bits);
    FREE_RValue(&out);
    RV_SetReal(&out, (double)(uint16_t)bits);
}

bool kzisinf(const RValue& value)
{
    uint64_t bits;
    memcpy(&bits, &value.val, sizeof bits);
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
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

bool JS_IsCallable_Object(KZObjectBase* obj)
{
    return obj && (JS_OwnEntry(obj, "[[Call_Script]]") || JS_OwnEntry(obj, "[[Call_Cpp]]"));
}

bool JS_IsCallable(const RValue& v)
{
    const uint32_t kind = v.kind & KIND_MASK;
    if (kind == KIND_OBJECT)
        return JS_IsCallable_Object(v.pObj);
    if (F_JS_IsPrimitive(v) || kind == KIND_UNSET)
        return false;
    KZError("unhandled type for JS_IsCallable");
    return false;
}

bool JS_isWhitespace(int ch)
{
    return ch == 9 || ch == 10 || ch == 12 || ch == 13 || ch == 32 || ch == 0xA0 || ch == 0x2028 || ch == 0x2029;
}

int getRadixChar(char ch, int radix)
{
    static const char radixChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    static const char upperRadixChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < radix && i < 36; ++i)
        if (ch == radixChars[i] || ch == upperRadixChars[i])
            return i;
    return -1;
}

bool isValidRadixChar(char ch, int radix) { return getRadixChar(ch, radix) >= 0; }
