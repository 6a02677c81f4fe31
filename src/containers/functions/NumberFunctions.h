// The number script functions: rounding, powers and logarithms, trigonometry in radians and
// degrees (a single-precision family that snaps tiny results to 0), and the variadic min, max,
// mean, median and choose with clamp and lerp.
#pragma once

#include "core/KZRValue.h"

// Registers the family with Function_Add (one block of the math family registration).
void InitNumberFunctions();

// Direct entry points for compiled code, with the rules of the script functions.
// |x|.
double KZQSL_abs(double x);
// -1, 0 or 1; a non-number gives 1.
double KZQSL_sign(double x);
// The double-precision sine, 0 below 9.999999747378752e-6 in magnitude.
double KZQSL_sins(double x);
// The double-precision cosine, 0 below 9.999999747378752e-6 in magnitude.
double KZQSL_cos(double x);
// Degrees to radians (x * 0.017453293005625408).
double KZQSL_degtorad(double x);
// A copy of the least of count values (the earlier of equal ones) into result; 0 for none.
KZRValue& KZQSL_min(KZRValue& result, int count, KZRValue** values);
// A copy of the greatest of count values (the earlier of equal ones) into result; 0 for none.
KZRValue& KZQSL_max(KZRValue& result, int count, KZRValue** values);
// A copy of one of count values picked by the engine's generator; 0 for none.
KZRValue& KZQSL_choose(KZRValue& result, int count, KZRValue** values);
