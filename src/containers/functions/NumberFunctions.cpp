// The number script functions. Most are one C library call on an argument read with the
// argument readers. The trigonometric family reads single-precision arguments, computes in
// single precision and snaps results below 1e-5 in magnitude to exactly 0, which scripts see:
// sin(pi) is 0, dcos(90) is 0. The variadic functions copy one of their arguments whole, kind
// included, into the result.

#include "containers/functions/NumberFunctions.h"

#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/Random.h"

#include <cmath>

namespace {

// Degrees to radians and back with the single-precision pi of the script language.
constexpr double DEG_TO_RAD = 0.017453293005625408;
constexpr double RAD_TO_DEG = 57.29577791868205;
constexpr float DEG_TO_RAD_F = 0.017453292f;
constexpr float RAD_TO_DEG_F = 57.295776f;

float Snap(float r) { return std::fabs(r) < 1e-5f ? 0.0f : r; }
double SnapDouble(double r) { return std::fabs(r) < 9.999999747378752e-6 ? 0.0 : r; }

// Round half to even through a 32-bit integer; a value outside its range (or NaN) gives the
// integer indefinite value, as the rounding instruction of the original target does.
double Round32(double x)
{
    double r = std::nearbyint(x);
    if (r >= -2147483648.0 && r <= 2147483647.0)
        return (double)(int32_t)r;
    return (double)INT32_MIN;
}

double Real0(RValue* args) { return KZGetReal(args, 0); }
float Float0(RValue* args) { return KZGetFloat(args, 0); }

void F_Abs(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, std::fabs(Real0(a))); }
void F_Round(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Round32(Real0(a))); }
void F_Floor(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, std::floor(Real0(a))); }
void F_Ceil(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, std::ceil(Real0(a))); }
void F_Sign(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, KZQSL_sign(Real0(a))); }
void F_Sqr(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double x = Real0(a);
    Result_SetReal(r, x * x);
}
void F_Exp(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, std::exp(Real0(a))); }
void F_Ln(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, std::log(Real0(a))); }
void F_Log2(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, std::log(Real0(a)) * 1.4426950408889634); }
void F_Log10(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, std::log10(Real0(a))); }
void F_DegToRad(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Real0(a) * DEG_TO_RAD); }
void F_RadToDeg(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Real0(a) * RAD_TO_DEG); }

void F_Frac(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double whole;
    Result_SetReal(r, std::modf(Real0(a), &whole));
}

void F_Sqrt(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double x = Real0(a);
    if (x < 0) {
        // The game goes on; the result keeps what it held.
        Error_Show_Action("Cannot apply sqrt to negative number.", false);
        return;
    }
    Result_SetReal(r, std::sqrt(x));
}

void F_Power(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double x = KZGetReal(a, 0);
    double y = KZGetReal(a, 1);
    Result_SetReal(r, std::pow(x, y));
}

void F_Logn(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double n = KZGetReal(a, 0);
    double x = KZGetReal(a, 1);
    Result_SetReal(r, std::log(x) / std::log(n));
}

void F_Sin(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Snap(sinf(Float0(a)))); }
void F_Cos(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Snap(cosf(Float0(a)))); }
void F_Tan(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Snap(tanf(Float0(a)))); }
void F_DSin(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Snap(sinf(Float0(a) * DEG_TO_RAD_F))); }
void F_DCos(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Snap(cosf(Float0(a) * DEG_TO_RAD_F))); }
void F_DTan(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Snap(tanf(Float0(a) * DEG_TO_RAD_F))); }
void F_ArcTan(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Snap(atanf(Float0(a)))); }
void F_DArcTan(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, Snap(atanf(Float0(a))) * RAD_TO_DEG_F); }

float ArcTan2(RValue* a)
{
    float y = KZGetFloat(a, 0);
    float x = KZGetFloat(a, 1);
    return Snap(atan2f(y, x));
}
void F_ArcTan2(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, ArcTan2(a)); }
void F_DArcTan2(RValue& r, CInstance*, CInstance*, int, RValue* a) { Result_SetReal(r, ArcTan2(a) * RAD_TO_DEG_F); }

// The inverse sine or cosine, or false (after the error report) outside [-1, 1] or for NaN.
bool ArcOf(RValue* a, bool cosine, float* out)
{
    float x = Float0(a);
    if (!(x >= -1.0f && x <= 1.0f)) {
        Error_Show_Action(cosine ? "Error in function arccos()." : "Error in function arcsin().", false);
        return false;
    }
    *out = Snap(cosine ? acosf(x) : asinf(x));
    return true;
}

// NOTE: a failed arcsin leaves the result as it was, a failed arccos makes it 0.
void F_ArcSin(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float v;
    if (ArcOf(a, false, &v))
        Result_SetReal(r, v);
}
void F_ArcCos(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float v = 0;
    ArcOf(a, true, &v);
    Result_SetReal(r, v);
}
void F_DArcSin(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float v;
    if (ArcOf(a, false, &v))
        Result_SetReal(r, v * RAD_TO_DEG_F);
}
void F_DArcCos(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float v = 0;
    ArcOf(a, true, &v);
    Result_SetReal(r, v * RAD_TO_DEG_F);
}

// The index of the argument min (or max) picks. For min a candidate is replaced unless it is
// less than or equal to the next value, so a non-number on either side is replaced; for max
// only a greater value replaces. Equal values keep the earlier one.
template <typename ReadReal> int PickIndex(int count, bool max, ReadReal read)
{
    int best = 0;
    double candidate = read(0);
    for (int i = 1; i < count; ++i) {
        double x = read(i);
        if (max ? candidate < x : !(candidate <= x)) {
            best = i;
            candidate = x;
        }
    }
    return best;
}

void MinMax(RValue& r, int argc, RValue* a, bool max)
{
    if (argc <= 0) {
        Result_SetReal(r, 0);
        return;
    }
    int best = PickIndex(argc, max, [a](int i) { return KZGetReal(a, i); });
    ASSIGN_RValue(&r, &a[best]);
}

void F_Min(RValue& r, CInstance*, CInstance*, int argc, RValue* a) { MinMax(r, argc, a, false); }
void F_Max(RValue& r, CInstance*, CInstance*, int argc, RValue* a) { MinMax(r, argc, a, true); }

void F_Mean(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    double sum = 0;
    for (int i = 0; i < argc; ++i)
        sum += KZGetReal(a, i);
    Result_SetReal(r, argc > 0 ? sum / argc : 0.0);
}

void F_Median(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    if (argc <= 0) {
        Result_SetReal(r, 0);
        return;
    }
    double* v = (double*)MemoryManager::Alloc((size_t)argc * sizeof(double), __FILE__, __LINE__, false);
    if (!v) {
        Error_Show_Action("median : out of memory", false);
        return;
    }
    for (int i = 0; i < argc; ++i)
        v[i] = KZGetReal(a, i);
    // NOTE: an insertion sort, since unordered pairs (NaN) compare as equal and the library
    // sorts require a consistent order; argument lists are short.
    for (int i = 1; i < argc; ++i) {
        double x = v[i];
        int j = i;
        for (; j > 0 && x < v[j - 1]; --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
    double median = v[argc / 2];
    MemoryManager::Free(v);
    Result_SetReal(r, median);
}

void F_Choose(RValue& r, CInstance*, CInstance*, int argc, RValue* a)
{
    if (argc <= 0) {
        Result_SetReal(r, 0);
        return;
    }
    ASSIGN_RValue(&r, &a[KZRandom(argc)]);
}

void F_Clamp(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double x = KZGetReal(a, 0);
    double lo = KZGetReal(a, 1);
    double hi = KZGetReal(a, 2);
    double m = lo > x ? lo : x;
    Result_SetReal(r, m < hi ? m : hi);
}

void F_Lerp(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double from = KZGetReal(a, 0);
    double to = KZGetReal(a, 1);
    double t = KZGetReal(a, 2);
    Result_SetReal(r, (to - from) * t + from);
}

// In registration order: the order fixes the functions' indices.
const SFunctionEntry s_functions[] = {
    {"abs", F_Abs, 1},
    {"round", F_Round, 1},
    {"floor", F_Floor, 1},
    {"ceil", F_Ceil, 1},
    {"sign", F_Sign, 1},
    {"frac", F_Frac, 1},
    {"sqrt", F_Sqrt, 1},
    {"sqr", F_Sqr, 1},
    {"exp", F_Exp, 1},
    {"ln", F_Ln, 1},
    {"log2", F_Log2, 1},
    {"log10", F_Log10, 1},
    {"sin", F_Sin, 1},
    {"cos", F_Cos, 1},
    {"tan", F_Tan, 1},
    {"arcsin", F_ArcSin, 1},
    {"arccos", F_ArcCos, 1},
    {"arctan", F_ArcTan, 1},
    {"arctan2", F_ArcTan2, 2},
    {"dsin", F_DSin, 1},
    {"dcos", F_DCos, 1},
    {"dtan", F_DTan, 1},
    {"darcsin", F_DArcSin, 1},
    {"darccos", F_DArcCos, 1},
    {"darctan", F_DArcTan, 1},
    {"darctan2", F_DArcTan2, 2},
    {"degtorad", F_DegToRad, 1},
    {"radtodeg", F_RadToDeg, 1},
    {"power", F_Power, 2},
    {"logn", F_Logn, 2},
    {"min", F_Min, -1},
    {"max", F_Max, -1},
    {"min3", F_Min, 3},
    {"max3", F_Max, 3},
    {"mean", F_Mean, -1},
    {"median", F_Median, -1},
    {"choose", F_Choose, -1},
    {"clamp", F_Clamp, 3, true},
    {"lerp", F_Lerp, 3, true},
};

// A copy of values[index] into result.
KZRValue& CopyOut(KZRValue& result, KZRValue** values, int index)
{
    ASSIGN_RValue(&result, values[index]);
    return result;
}

} // namespace

void InitNumberFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

double KZQSL_abs(double x) { return std::fabs(x); }

double KZQSL_sign(double x) { return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0); }

double KZQSL_sins(double x) { return SnapDouble(std::sin(x)); }

double KZQSL_cos(double x) { return SnapDouble(std::cos(x)); }

double KZQSL_degtorad(double x) { return x * DEG_TO_RAD; }

KZRValue& KZQSL_min(KZRValue& result, int count, KZRValue** values)
{
    if (count <= 0 || !values) {
        Result_SetReal(result, 0);
        return result;
    }
    return CopyOut(result, values, PickIndex(count, false, [values](int i) { return KZGetReal(values[i], 0); }));
}

KZRValue& KZQSL_max(KZRValue& result, int count, KZRValue** values)
{
    if (count <= 0 || !values) {
        Result_SetReal(result, 0);
        return result;
    }
    return CopyOut(result, values, PickIndex(count, true, [values](int i) { return KZGetReal(values[i], 0); }));
}

KZRValue& KZQSL_choose(KZRValue& result, int count, KZRValue** values)
{
    if (count <= 0 || !values) {
        Result_SetReal(result, 0);
        return result;
    }
    return CopyOut(result, values, (int)KZRandom(count));
}
