// One-row array results of built-in functions.
#pragma once

#include "core/RValue.h"

// Makes result a new one-row array of the n reals that follow, in order (n of 0 gives an empty
// array). Whatever result held is released first.
void CreateArray(RValue& result, int n, ...);
// The same with the n reals of values.
void CreateArrayOf(RValue& result, const double* values, int n);
// The same with n pairs {double, const char*}: an element whose text is not null becomes a
// string holding a copy of it, otherwise the real.
void CreateArrayValOrString(RValue& result, int n, ...);
