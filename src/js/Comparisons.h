// The comparison operators of the object layer that the interpreter calls in object mode.
// TODO: placeholders until the comparisons are built: objects compare by identity.
#pragma once

#include "core/RValue.h"

// Abstract equality into result (a bool value); non-zero when it raised an exception.
int JS_Global_abstractEqualityComparison(RValue& result, RValue& x, RValue& y);
// Abstract relational comparison x < y into result: true, false or undefined; non-zero when it
// raised an exception.
int JS_Global_abstractRelationalComparison(RValue& result, RValue& x, RValue& y, bool leftFirst);
// Strict equality.
bool JS_Global_abstractStrictEqualityComparison(RValue& x, RValue& y);
