// Three-way comparison of script values, used by compiled comparisons, container keys and sorts.
#pragma once

#include "core/RValue.h"

// -1, 0 or 1 as lhs is less than, equal to or greater than rhs. Numbers are equal within
// epsilon (pass g_QSLMathEpsilon, or 0 for exact). Mixed kinds are not symmetric: a number
// against a string, object, undefined or unset value gives -1, the reverse 1.
int KZCompareVal(const RValue& lhs, const RValue& rhs, double epsilon);
