// The Math object: its constants, its function objects, and the natives behind them. The
// natives compute through the C mathematics library, apart from abs (the sign bit), sqrt (the
// correctly rounded hardware root), pow's special cases and random's private generator.

#include "js/MathObject.h"

#include "core/ObjectBase.h"
#include "js/MathRandom.h"
#include "js/NativeArgs.h"
#include "js/StartUp.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The NaN a missing argument gives: sign clear, every exponent and mantissa bit set.
const double MISSING_NAN = std::bit_cast<double>(0x7FFFFFFFFFFFFFFFull);
// The double nearest 1 / 2147483647: rand's largest value gives exactly 1.
constexpr double RANDOM_SCALE = 4.656612875245797e-10;

// The result starts as a number (NaN), whatever happens after.
void StartResult(RValue& result)
{
    FREE_RValue(&result);
    RV_SetReal(&result, MISSING_NAN);
}

// The shape of every one-argument function: NaN without an argument, else op of ToNumber.
template <double (*op)(double)>
void Unary(RValue& result, int argc, RValue* args)
{
    StartResult(result);
    double x;
    if (argc <= 0 || !args || !JS_ArgToNumber(argc, args, 0, &x))
        return;
    result.val = op(x);
}

double Abs(double x) { return std::bit_cast<double>(std::bit_cast<uint64_t>(x) & 0x7FFFFFFFFFFFFFFFull); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Tan(double x) { return std::tan(x); }

// To nearest, ties to even (the default rounding mode). Within the 32-bit range through lrint,
// so that a zero result is +0; NaN and the infinities unchanged; larger magnitudes are
// integers already or round the same way through rint.
// NOTE: a value just below 2^31 rounds to 2^31 and stays 2^31; it is not wrapped to int32.
double Round(double x)
{
    if (std::isnan(x) || std::isinf(x))
        return x;
    if (std::fabs(x) < 2147483648.0)
        return (double)std::lrint(x);
    return std::rint(x);
}

// y truncated toward zero to int32, an out-of-range value giving -2^31.
int32_t TruncInt32(double y) { return y > -2147483649.0 && y < 2147483648.0 ? (int32_t)y : INT32_MIN; }

bool IsOddInteger(double y)
{
    int32_t t = TruncInt32(y);
    return (double)t == y && (t & 1) != 0;
}

// pow's rules, first match wins; the library's pow only for what none of them decides.
double Pow(double x, double y)
{
    if (std::isnan(y))
        return NAN;
    if (y == 0.0)
        return 1.0;
    if (std::isnan(x))
        return NAN;
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1.0)
            return NAN;
        return (ax > 1.0) == (y > 0.0) ? INFINITY : 0.0;
    }
    if (std::isinf(x)) {
        if (x > 0.0)
            return y > 0.0 ? INFINITY : 0.0;
        if (y > 0.0)
            return IsOddInteger(y) ? -INFINITY : INFINITY;
        return IsOddInteger(y) ? -0.0 : 0.0;
    }
    if (x == 0.0) {
        if (!std::signbit(x))
            return y > 0.0 ? 0.0 : INFINITY;
        if (y > 0.0)
            return IsOddInteger(y) ? -0.0 : 0.0;
        return IsOddInteger(y) ? -INFINITY : INFINITY;
    }
    if (x < 0.0 && (double)TruncInt32(y) != y)
        return NAN;
    return std::pow(x, y);
}

// max (greater) or min: every argument converted in order; a NaN sticks; equal values keep the
// earlier one.
void Extreme(RValue& result, int argc, RValue* args, bool greater)
{
    FREE_RValue(&result);
    double running = greater ? -INFINITY : INFINITY;
    RV_SetReal(&result, running);
    for (int i = 0; args && i < argc; ++i) {
        double x;
        if (!JS_ArgToNumber(argc, args, i, &x))
            return;
        if (std::isnan(running))
            continue;
        if (std::isnan(x) || (greater ? x > running : x < running))
            running = x;
        result.val = running;
    }
}

} // namespace

void JS_Math_abs(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Abs>(result, argc, args); }
void JS_Math_acos(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Acos>(result, argc, args); }
void JS_Math_asin(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Asin>(result, argc, args); }
void JS_Math_atan(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Atan>(result, argc, args); }
void JS_Math_ceil(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Ceil>(result, argc, args); }
void JS_Math_cos(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Cos>(result, argc, args); }
void JS_Math_exp(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Exp>(result, argc, args); }
void JS_Math_floor(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Floor>(result, argc, args); }
void JS_Math_log(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Log>(result, argc, args); }
void JS_Math_round(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Round>(result, argc, args); }
void JS_Math_sin(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Sin>(result, argc, args); }
void JS_Math_sqrt(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Sqrt>(result, argc, args); }
void JS_Math_tan(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Unary<Tan>(result, argc, args); }

void JS_Math_atan2(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    StartResult(result);
    double y, x;
    if (argc < 2 || !args || !JS_ArgToNumber(argc, args, 0, &y) || !JS_ArgToNumber(argc, args, 1, &x))
        return;
    result.val = std::atan2(y, x);
}

void JS_Math_pow(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    StartResult(result);
    double x, y;
    // The exponent is converted first.
    if (argc < 2 || !args || !JS_ArgToNumber(argc, args, 1, &y) || !JS_ArgToNumber(argc, args, 0, &x))
        return;
    result.val = Pow(x, y);
}

void JS_Math_max(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Extreme(result, argc, args, true); }
void JS_Math_min(RValue& result, CInstance*, CInstance*, int argc, RValue* args) { Extreme(result, argc, args, false); }

void JS_Math_random(RValue& result, CInstance*, CInstance*, int, RValue*)
{
    FREE_RValue(&result);
    RV_SetReal(&result, (double)JS_Math_NextRandom() * RANDOM_SCALE);
}

void JS_MathObjectSetup()
{
    RValue made;
    RV_Clear(&made);
    KZObjectBase* math = KZSetInstance(&made);
    JS_StandardObjectStart(math);
    math->Add("[[Class]]", "Math", 0);
    math->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    static const struct {
        const char* name;
        double value;
    } constants[] = {
        {"E", 2.718281828459045},         {"LN10", 2.302585092994046}, {"LN2", 0.6931471805599453},
        {"LOG2E", 1.4426950408889634},    {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
        {"SQRT1_2", 0.7071067811865476},  {"SQRT2", 1.4142135623730951},
    };
    for (const auto& c : constants)
        math->Add(c.name, c.value, 0);
    static const struct {
        const char* name;
        TRoutine fn;
    } functions[] = {
        {"abs", JS_Math_abs},     {"acos", JS_Math_acos},   {"asin", JS_Math_asin},   {"atan", JS_Math_atan},
        {"atan2", JS_Math_atan2}, {"ceil", JS_Math_ceil},   {"cos", JS_Math_cos},     {"exp", JS_Math_exp},
        {"floor", JS_Math_floor}, {"log", JS_Math_log},     {"max", JS_Math_max},     {"min", JS_Math_min},
        {"pow", JS_Math_pow},     {"random", JS_Math_random}, {"round", JS_Math_round}, {"sin", JS_Math_sin},
        {"sqrt", JS_Math_sqrt},   {"tan", JS_Math_tan},
    };
    // Every function object has "length" 0, also those that take arguments.
    for (const auto& f : functions)
        math->Add(f.name, JS_SetupFunction(f.fn, 0, false), 0);
    if (g_pGlobal)
        g_pGlobal->Add("Math", math, 0);
}
