// The vector script functions, the math epsilon, and the registration of the math family.
// Angles are degrees, counter-clockwise on screen with y growing downwards. Most vector
// functions read their arguments as floats and compute in single precision, which scripts can
// see in the last digits (lengthdir_x(10, 60) is 4.9999995); dot_product and dot_product_3d
// compute in double precision.

#include "containers/functions/VectorFunctions.h"

#include "containers/functions/ArrayFunctions.h"
#include "containers/functions/FunctionFamily.h"
#include "containers/functions/NumberFunctions.h"
#include "containers/functions/RandomFunctions.h"
#include "containers/functions/StringFunctions.h"
#include "core/ArgReaders.h"
#include "core/KZRValue.h"

#include <cmath>

void (*g_pSetLLVMVar)(int setting, void* value) = nullptr;

namespace {

constexpr float DEG_TO_RAD_F = 0.017453292f;
constexpr float RAD_TO_DEG_F = 57.295776f;

// The integral part of v when v lies within 0.0001 beyond it (away from zero), else v.
float SnapLength(float v)
{
    float whole;
    float fraction = modff(v, &whole);
    return std::fabs(fraction) < 0.0001f ? whole : v;
}

float Length2(float x, float y) { return sqrtf(x * x + y * y); }
float Length3(float x, float y, float z) { return sqrtf(x * x + y * y + z * z); }

void F_PointDistance(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float x1 = KZGetFloat(a, 0), y1 = KZGetFloat(a, 1);
    float x2 = KZGetFloat(a, 2), y2 = KZGetFloat(a, 3);
    float dx = x2 - x1, dy = y2 - y1;
    Result_SetReal(r, dx == 0 && dy == 0 ? 0.0f : Length2(dx, dy));
}

void F_PointDistance3D(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float x1 = KZGetFloat(a, 0), y1 = KZGetFloat(a, 1), z1 = KZGetFloat(a, 2);
    float x2 = KZGetFloat(a, 3), y2 = KZGetFloat(a, 4), z2 = KZGetFloat(a, 5);
    float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    Result_SetReal(r, dx == 0 && dy == 0 && dz == 0 ? 0.0f : Length3(dx, dy, dz));
}

void F_PointDirection(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float x1 = KZGetFloat(a, 0), y1 = KZGetFloat(a, 1);
    float x2 = KZGetFloat(a, 2), y2 = KZGetFloat(a, 3);
    Result_SetReal(r, KZQSL_point_direction(x1, y1, x2, y2));
}

void F_LengthdirX(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float len = KZGetFloat(a, 0), dir = KZGetFloat(a, 1);
    Result_SetReal(r, KZQSL_lengthdir_x(len, dir));
}

void F_LengthdirY(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float len = KZGetFloat(a, 0), dir = KZGetFloat(a, 1);
    Result_SetReal(r, KZQSL_lengthdir_y(len, dir));
}

void F_DotProduct(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double x1 = KZGetReal(a, 0), y1 = KZGetReal(a, 1);
    double x2 = KZGetReal(a, 2), y2 = KZGetReal(a, 3);
    Result_SetReal(r, x1 * x2 + y1 * y2);
}

void F_DotProduct3D(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    double x1 = KZGetReal(a, 0), y1 = KZGetReal(a, 1), z1 = KZGetReal(a, 2);
    double x2 = KZGetReal(a, 3), y2 = KZGetReal(a, 4), z2 = KZGetReal(a, 5);
    Result_SetReal(r, x1 * x2 + y1 * y2 + z1 * z2);
}

// A zero vector gives a non-number (0 / 0).
void F_DotProductNormalised(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float x1 = KZGetFloat(a, 0), y1 = KZGetFloat(a, 1);
    float x2 = KZGetFloat(a, 2), y2 = KZGetFloat(a, 3);
    Result_SetReal(r, (x1 * x2 + y1 * y2) / (Length2(x1, y1) * Length2(x2, y2)));
}

void F_DotProduct3DNormalised(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float x1 = KZGetFloat(a, 0), y1 = KZGetFloat(a, 1), z1 = KZGetFloat(a, 2);
    float x2 = KZGetFloat(a, 3), y2 = KZGetFloat(a, 4), z2 = KZGetFloat(a, 5);
    Result_SetReal(r, (x1 * x2 + y1 * y2 + z1 * z2) / (Length3(x1, y1, z1) * Length3(x2, y2, z2)));
}

// The signed difference a - b in [-180, 180).
void F_AngleDifference(RValue& r, CInstance*, CInstance*, int, RValue* a)
{
    float from = KZGetFloat(a, 0), to = KZGetFloat(a, 1);
    Result_SetReal(r, fmodf(fmodf(from - to, 360.0f) + 540.0f, 360.0f) - 180.0f);
}

void F_MathSetEpsilon(RValue&, CInstance*, CInstance*, int, RValue* a)
{
    double e = KZGetReal(a, 0);
    if (!(e >= 0 && e < 1))
        return; // negative, 1 or more, or not a number
    // NOTE: an epsilon of exactly 0 would make equality exact; the smallest kept is 1e-11.
    g_QSLMathEpsilon = e == 0 ? 1e-11 : e;
    if (g_pSetLLVMVar)
        g_pSetLLVMVar(1, &g_QSLMathEpsilon);
}

void F_MathGetEpsilon(RValue& r, CInstance*, CInstance*, int, RValue*) { Result_SetReal(r, g_QSLMathEpsilon); }

// In registration order: the order fixes the functions' indices.
const SFunctionEntry s_functions[] = {
    {"point_distance", F_PointDistance, 4},
    {"point_direction", F_PointDirection, 4},
    {"lengthdir_x", F_LengthdirX, 2},
    {"lengthdir_y", F_LengthdirY, 2},
    {"point_distance_3d", F_PointDistance3D, 6},
    {"dot_product", F_DotProduct, 4},
    {"dot_product_normalised", F_DotProductNormalised, 4},
    {"dot_product_normalized", F_DotProductNormalised, 4},
    {"dot_product_3d", F_DotProduct3D, 6},
    {"dot_product_3d_normalised", F_DotProduct3DNormalised, 6},
    {"dot_product_3d_normalized", F_DotProduct3DNormalised, 6},
    {"math_set_epsilon", F_MathSetEpsilon, 1},
    {"math_get_epsilon", F_MathGetEpsilon, 0},
    // NOTE: registered with the two arguments it reads, so a call can never read past them.
    {"angle_difference", F_AngleDifference, 2},
};

} // namespace

void InitVectorFunctions() { Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]); }

void InitMathFunctions()
{
    InitArrayFunctions();
    InitRandomFunctions();
    InitNumberFunctions();
    InitStringFunctions();
    InitVectorFunctions();
}

float KZQSL_point_direction(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    if (dx == 0) {
        if (dy > 0)
            return 270.0f;
        return dy < 0 ? 90.0f : 0.0f;
    }
    float d = atan2f(dy, dx) * RAD_TO_DEG_F;
    return d > 0 ? 360.0f - d : -d;
}

float KZQSL_lengthdir_x(float len, float dir) { return SnapLength(len * cosf(dir * DEG_TO_RAD_F)); }

float KZQSL_lengthdir_y(float len, float dir) { return SnapLength(len * sinf(dir * -DEG_TO_RAD_F)); }
