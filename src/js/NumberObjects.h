// Number objects of the JavaScript-style layer: the "Number" constructor with its five
// constants, Number.prototype with its six methods, and the Number objects that wrap a number
// in "[[PrimitiveValue]]" (ToObject of a number makes one through the construct routine).
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// Number.prototype.
extern KZObjectBase* JS_Standard_Builtin_Number_Prototype;

// Builds Number.prototype and the Number constructor and binds "Number" globally.
void JS_NumberObjectSetup();
// Number called as a function: ToNumber(args[0]), or 0 without an argument; a value that does
// not convert raises TypeError "Could not convert to a number".
void JS_Number_Call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The Number construct routine: result becomes a new Number object of ToNumber(args[0]), or of
// 0 without an argument (a failed conversion also leaves 0).
void JS_Number_Constructor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// The methods of Number.prototype; self is the this object. toString, toLocaleString and
// valueOf raise a TypeError for a this whose class is not "Number"; toFixed, toExponential and
// toPrecision read any this's numeric "[[PrimitiveValue]]" and raise TypeError "NoMessage"
// without one. Out-of-range arguments raise a RangeError.
// toString(radix): radix 2 to 36; no argument, undefined, more than one argument or 10: decimal.
void JS_Number_Prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The decimal text.
void JS_Number_Prototype_toLocaleString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The wrapped number.
void JS_Number_Prototype_valueOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// toFixed(digits 0..20, default 0): "%.*f"; magnitudes of 1e21 and above in decimal.
void JS_Number_Prototype_toFixed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// toExponential(digits 0..20, default 5): "%.*e".
void JS_Number_Prototype_toExponential(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// toPrecision(digits 1..20): "%.*g", widened to p characters in fixed notation; without an
// argument the decimal text.
void JS_Number_Prototype_toPrecision(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
