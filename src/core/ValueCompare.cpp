// Three-way comparison of script values. The pair of kinds selects the rule: doubles compare
// with a tolerance, a double against an int32 in single precision, integers exactly, strings by
// strcmp, arrays and pointers by identity.

#include "core/ValueCompare.h"

#include <cmath>
#include <cstring>

namespace {

template <typename T> int Tolerant(T l, T r, double epsilon)
{
    T d = l - r;
    if (std::fabs((double)d) > epsilon)
        return d < 0 ? -1 : 1;
    return 0; // includes NaN
}

template <typename T> int Exact(T l, T r) { return l < r ? -1 : (l == r ? 0 : 1); }

bool IsReal(uint32_t k) { return k == KIND_NUMBER || k == KIND_BOOL; }

int CompareStrings(const RValue& lhs, const RValue& rhs)
{
    if (!lhs.pRefString || !rhs.pRefString)
        return 1;
    const char* l = lhs.pRefString->m_thing;
    const char* r = rhs.pRefString->m_thing;
    if (l && r) {
        int c = strcmp(l, r);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // A null text counts as empty, but never sorts below a non-empty text.
    const char* other = l ? l : r;
    return (!other || !*other) ? 0 : 1;
}

} // namespace

int KZCompareVal(const RValue& lhs, const RValue& rhs, double epsilon)
{
    uint32_t lk = lhs.kind & KIND_MASK;
    uint32_t rk = rhs.kind & KIND_MASK;

    if (IsReal(lk) && IsReal(rk))
        return Tolerant(lhs.val, rhs.val, epsilon);
    if (lk == KIND_NUMBER && rk == KIND_INT32)
        return Tolerant((float)lhs.val, (float)rhs.v32, epsilon);
    if (lk == KIND_INT32 && rk == KIND_NUMBER)
        return Tolerant((float)lhs.v32, (float)rhs.val, epsilon);
    if (lk == KIND_BOOL && rk == KIND_INT32)
        return Exact(KZDoubleToInt32(lhs.val), rhs.v32);
    if (lk == KIND_INT32 && rk == KIND_BOOL)
        return Exact(lhs.v32, KZDoubleToInt32(rhs.val));
    if (lk == KIND_INT32 && rk == KIND_INT32)
        return Exact(lhs.v32, rhs.v32);
    if (lk == KIND_INT32 && rk == KIND_INT64)
        return Exact((int64_t)lhs.v32, rhs.v64);
    if (lk == KIND_INT64 && rk == KIND_INT32)
        return Exact(lhs.v64, (int64_t)rhs.v32);
    if (lk == KIND_INT64 && rk == KIND_INT64)
        return Exact(lhs.v64, rhs.v64);
    if (IsReal(lk) && rk == KIND_INT64)
        return Exact(KZDoubleToInt64(lhs.val), rhs.v64);
    if (lk == KIND_INT64 && IsReal(rk))
        return Exact(lhs.v64, KZDoubleToInt64(rhs.val));
    if (lk == KIND_STRING && rk == KIND_STRING)
        return CompareStrings(lhs, rhs);
    if (lk == KIND_ARRAY && rk == KIND_ARRAY)
        return (lhs.pRefArray && lhs.pRefArray == rhs.pRefArray) ? 0 : 1;
    if (lk == KIND_PTR && rk == KIND_PTR) {
        if (lhs.ptr == rhs.ptr)
            return 0;
        return (uintptr_t)lhs.ptr < (uintptr_t)rhs.ptr ? 1 : -1;
    }
    if (lk == KIND_UNDEFINED && rk == KIND_UNDEFINED)
        return 0;
    return lk == KIND_NUMBER ? -1 : 1;
}
