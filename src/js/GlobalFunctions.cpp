// The global functions of object mode. parseInt and parseFloat read the leading number of a
// text the way scripts expect; isNaN and isFinite test a value after ToNumber.

#include "js/GlobalFunctions.h"

#include "core/NumberText.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/TypeConversions.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void SetNumber(RValue& result, double d)
{
    FREE_RValue(&result);
    RV_SetReal(&result, d);
}

void SetBool(RValue& result, bool b)
{
    FREE_RValue(&result);
    RV_SetBool(&result, b);
}

// The number of argument 0 after ToNumber; NaN when it does not convert.
double NumberOfFirst(int argc, const RValue* args)
{
    RValue n;
    RV_Clear(&n);
    int r = F_JS_ToNumber(n, JS_Arg(argc, args, 0));
    double d = r == 0 && RV_Kind(&n) == KIND_NUMBER ? n.val : JS_TextNaN();
    FREE_RValue(&n);
    return d;
}

// Skips the white space both parse functions accept: tab, line feed, form feed, carriage
// return and space (not the vertical tab).
const char* SkipWhite(const char* p)
{
    while (*p == 9 || *p == 10 || *p == 12 || *p == 13 || *p == 32)
        ++p;
    return p;
}

// The start of parseInt and parseFloat: ToString of argument 0 into text, white space skipped.
// Null when the function has finished: without arguments (result NaN), when the argument does
// not convert (a TypeError with message raised) or when an exception is pending.
const char* ParseStart(RValue& result, RValue& text, int argc, RValue* args, const char* message)
{
    if (argc < 1 || !args) {
        SetNumber(result, JS_TextNaN());
        return nullptr;
    }
    RValue copy;
    COPY_RValue(&copy, &args[0]);
    int r = F_JS_ToString(text, &copy);
    FREE_RValue(&copy);
    if (r == 1)
        JSThrowTypeError(message);
    if (r != 0 || RV_Kind(&text) != KIND_STRING)
        return nullptr;
    return SkipWhite(RV_Text(&text) ? RV_Text(&text) : "");
}

// The radix of parseInt from argument 1: 0 when it makes the result NaN; *prefix tells
// whether a "0x" prefix may follow.
int Radix(int argc, const RValue* args, bool* prefix)
{
    RValue n;
    RV_Clear(&n);
    int r = F_JS_ToNumber(n, JS_Arg(argc, args, 1));
    *prefix = true;
    if (r != 0 || RV_Kind(&n) != KIND_NUMBER) {
        FREE_RValue(&n);
        return 16;
    }
    double d = n.val;
    if (std::isnan(d) || d == 0.0 || std::isinf(d))
        return 10;
    RValue int32;
    RV_Clear(&int32);
    F_JS_ToInt32(int32, n);
    int radix = RV_Kind(&int32) == KIND_NUMBER ? (int)int32.val : 0;
    if (radix == 0)
        return 10;
    if (radix < 2 || radix > 36)
        return 0;
    *prefix = radix == 16;
    return radix;
}

} // namespace

void F_JS_IsNaN(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    SetBool(result, std::isnan(NumberOfFirst(argc, args)));
}

void F_JS_IsFinite(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue n;
    RV_SetReal(&n, NumberOfFirst(argc, args));
    SetBool(result, !kzisinf(n));
}

void JS_Global_parseInt(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue text;
    RV_Clear(&text);
    const char* p = ParseStart(result, text, argc, args, "parseInt expects a string as the first argument");
    if (!p) {
        FREE_RValue(&text);
        return;
    }
    int32_t sign = 1;
    if (*p == '+') {
        ++p;
    } else if (*p == '-') {
        ++p;
        sign = -1;
    }
    bool prefix = false;
    int radix = Radix(argc, args, &prefix);
    if (radix != 0 && prefix && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        radix = 16;
    }
    if (radix == 0 || getRadixChar(*p, radix) < 0) {
        FREE_RValue(&text);
        SetNumber(result, JS_TextNaN());
        return;
    }
    // 32-bit arithmetic that wraps on overflow, done unsigned to keep it defined.
    uint32_t value = 0;
    for (int digit; (digit = getRadixChar(*p, radix)) >= 0; ++p)
        value = value * (uint32_t)radix + (uint32_t)digit;
    FREE_RValue(&text);
    SetNumber(result, (double)(int32_t)(value * (uint32_t)sign));
}

void JS_Global_parseFloat(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    RValue text;
    RV_Clear(&text);
    const char* start = ParseStart(result, text, argc, args, "parseFloat expects a string as the first argument");
    if (!start) {
        FREE_RValue(&text);
        return;
    }
    char* end = nullptr;
    errno = 0;
    double d = strtod(start, &end);
    bool read = end != start;
    double value;
    if (errno == ERANGE)
        value = std::isinf(d) || !read ? JS_TextNaN() : d; // overflow is NaN, underflow its value
    else
        value = read ? d : JS_TextNaN();
    FREE_RValue(&text);
    SetNumber(result, value);
}

void JS_Global_unimplemented(RValue&, CInstance*, CInstance*, int, RValue*)
{
    JSThrowReferenceError("unimplemented function");
}
