// The comparison operators of the object layer. Operands convert with ToPrimitive (hint
// number), which may call script methods: a conversion that finds no primitive raises a
// TypeError here, and one that left an exception pending passes it on untouched.

#include "js/Comparisons.h"

#include "js/CodepointIterator.h"
#include "js/Exceptions.h"
#include "js/TypeConversions.h"

#include <cstring>

namespace {

bool IsNumberKind(uint32_t kind) { return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64; }

const char* TextOf(const RValue& v) { return RV_Text(&v) ? RV_Text(&v) : ""; }

// The comparison's type of a value: the number kinds are one type.
uint32_t TypeOf(const RValue& v)
{
    const uint32_t kind = v.kind & KIND_MASK;
    return IsNumberKind(kind) ? KIND_NUMBER : kind;
}

// px < py for two strings, by code point.
bool StringLess(const char* px, const char* py)
{
    const size_t ly = strlen(py);
    if (strncmp(px, py, ly) == 0)
        return false;
    if (strncmp(py, px, strlen(px)) == 0)
        return true;
    CCodepointIterator_UTF8 a(px), b(py);
    for (;;) {
        const uint32_t ca = a.GetNext(), cb = b.GetNext();
        if (ca != cb)
            return ca < cb;
        if (ca == 0)
            return false;
    }
}

// A conversion's code: 1 raises the TypeError text and stays 1; 2 passes on.
int Raised(int code, const char* text)
{
    if (code == 1)
        JSThrowTypeError(text);
    return code;
}

// Abstract equality of x and y into *equal; the result code.
int Equal(RValue& x, RValue& y, bool* equal)
{
    const uint32_t tx = TypeOf(x), ty = TypeOf(y);
    if (tx == ty) {
        *equal = JS_Global_abstractStrictEqualityComparison(x, y);
        return 0;
    }
    const bool nullishX = tx == KIND_UNDEFINED || tx == KIND_NULL, nullishY = ty == KIND_UNDEFINED || ty == KIND_NULL;
    if (nullishX && nullishY) {
        *equal = true;
        return 0;
    }
    // One side converts: ToNumber of a string beside a number, or of a bool (the left first);
    // ToPrimitive of an object beside a number or a string.
    bool left, toNumber = true;
    if (tx == KIND_NUMBER && ty == KIND_STRING)
        left = false;
    else if ((tx == KIND_STRING && ty == KIND_NUMBER) || tx == KIND_BOOL)
        left = true;
    else if (ty == KIND_BOOL)
        left = false;
    else if ((tx == KIND_NUMBER || tx == KIND_STRING) && ty == KIND_OBJECT)
        left = false, toNumber = false;
    else if (tx == KIND_OBJECT && (ty == KIND_NUMBER || ty == KIND_STRING))
        left = true, toNumber = false;
    else {
        *equal = false;
        return 0;
    }
    static const char* const texts[2][2] = {
        {"Failed to convert right-hand-side of == to a primitive.", "Failed to convert left-hand-side of == to a primitive."},
        {"Failed to convert right-hand-side of == to a number.", "Failed to convert left-hand-side of == to a number."},
    };
    RValue converted;
    RV_Clear(&converted);
    RValue& side = left ? x : y;
    int code = Raised(toNumber ? F_JS_ToNumber(converted, side) : F_JS_ToPrimitive(converted, side, KIND_NUMBER),
                      texts[toNumber][left]);
    if (code == 0)
        code = left ? Equal(converted, y, equal) : Equal(x, converted, equal);
    FREE_RValue(&converted);
    return code;
}

} // namespace

int JS_Global_abstractRelationalComparison(RValue& result, RValue& x, RValue& y, bool leftFirst)
{
    FREE_RValue(&result);
    RV_SetReal(&result, 0.0);
    RValue px, py;
    RV_Clear(&px);
    RV_Clear(&py);
    static const char* const leftText = "Comparison failed to convert left argument to primitive value.";
    static const char* const rightText = "Comparison failed to convert right argument to primitive value.";
    int code;
    if (leftFirst) {
        code = Raised(F_JS_ToPrimitive(px, x, KIND_NUMBER), leftText);
        if (code == 0)
            code = Raised(F_JS_ToPrimitive(py, y, KIND_NUMBER), rightText);
    } else {
        code = Raised(F_JS_ToPrimitive(py, y, KIND_NUMBER), rightText);
        if (code == 0)
            code = Raised(F_JS_ToPrimitive(px, x, KIND_NUMBER), leftText);
    }
    if (code == 0) {
        bool less;
        if (RV_Kind(&px) == KIND_STRING && RV_Kind(&py) == KIND_STRING) {
            less = StringLess(TextOf(px), TextOf(py));
        } else {
            // Primitives always convert.
            RValue n;
            RV_Clear(&n);
            F_JS_ToNumber(n, px);
            const double nx = n.val;
            F_JS_ToNumber(n, py);
            const double ny = n.val;
            if (nx != nx || ny != ny) {
                RV_Clear(&result);
                FREE_RValue(&px);
                FREE_RValue(&py);
                return 0;
            }
            // The infinities order as the IEEE comparison does; equal values and zeros of either
            // sign are not less.
            less = nx < ny;
        }
        result.val = less ? 1.0 : 0.0;
    }
    FREE_RValue(&px);
    FREE_RValue(&py);
    return code;
}

bool JS_Global_abstractStrictEqualityComparison(RValue& x, RValue& y)
{
    const uint32_t tx = TypeOf(x), ty = TypeOf(y);
    if (tx != ty)
        return false;
    switch (tx) {
    case KIND_NUMBER:
        if ((x.kind & KIND_MASK) == KIND_INT64 && (y.kind & KIND_MASK) == KIND_INT64)
            return x.v64 == y.v64;
        return REAL_RValue(&x) == REAL_RValue(&y);
    case KIND_STRING:
        return strcmp(TextOf(x), TextOf(y)) == 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
        return true;
    case KIND_OBJECT:
        return x.pObj == y.pObj;
    case KIND_BOOL:
        return x.val == y.val;
    default:
        return false;
    }
}

int JS_Global_abstractEqualityComparison(RValue& result, RValue& x, RValue& y)
{
    bool equal = false;
    const int code = Equal(x, y, &equal);
    if (code != 0)
        return code;
    // Only the payload is written; the kind is the caller's.
    if (RV_HoldsRef(&result))
        FREE_RValue(&result);
    result.val = equal ? 1.0 : 0.0;
    return 0;
}
