// The Math object of the JavaScript-style layer: eight read-only constants and eighteen
// functions over doubles. Every function gives a number; a missing argument gives NaN.
#pragma once

#include "core/RValue.h"

class CInstance;

// Builds the Math object (class "Math", constants and function objects, all attributes 0)
// and binds "Math" globally.
void JS_MathObjectSetup();

// The natives of Math's function objects (self and other are ignored). Each converts its
// arguments with ToNumber: a failure raises TypeError "NoMessage", a pending exception is
// passed on.
void JS_Math_abs(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_acos(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_asin(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_atan(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// atan2(y, x).
void JS_Math_atan2(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_ceil(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_cos(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_exp(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_floor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_log(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// max and min of all arguments (-Infinity and +Infinity with none); a NaN argument wins.
void JS_Math_max(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_min(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// pow(x, y): converts y before x, then the special cases of the layer before the library's pow.
void JS_Math_pow(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// A number from 0 to 1, both included, from the private generator (js/MathRandom.h).
void JS_Math_random(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Rounds to nearest, ties to even; a zero result is +0.
void JS_Math_round(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_sin(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_sqrt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Math_tan(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
