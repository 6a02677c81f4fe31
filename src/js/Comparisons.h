// The comparison operators of the object layer that the interpreter calls in object mode:
// the abstract relational comparison (<, >, <=, >=), strict equality (===, !==) and abstract
// equality (==, !=). number, int32 and int64 are all numbers here; strings compare by code
// point. Result codes: 0 done, 1 a TypeError was raised, 2 an exception is pending.
#pragma once

#include "core/RValue.h"

// Abstract equality x == y: out's payload becomes 1.0 (equal) or 0.0; its kind is the
// caller's. Objects convert through ToPrimitive when met beside a number or a string.
int JS_Global_abstractEqualityComparison(RValue& result, RValue& x, RValue& y);
// Abstract relational comparison x < y into result: the number 1.0 or 0.0, or undefined when
// either side is NaN. leftFirst: x is converted before y (else y first).
int JS_Global_abstractRelationalComparison(RValue& result, RValue& x, RValue& y, bool leftFirst);
// Strict equality x === y.
bool JS_Global_abstractStrictEqualityComparison(RValue& x, RValue& y);
