// Four floats, or four 32-bit integers, handled as one value in a vector register (SSE2 on
// x86-64, NEON elsewhere) through the compiler's vector extension, for the particle step that
// runs the same arithmetic over consecutive particles. The operators + - * / & | ^ << >> and
// the comparisons work lane by lane (a comparison gives -1 or 0 per lane); this header adds
// loads and stores at any alignment, selection by a mask, and the few operations the
// operators lack.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Lanes {

constexpr int kWidth = 4;

typedef float VFloat __attribute__((vector_size(16)));
typedef int32_t VInt __attribute__((vector_size(16)));
typedef uint32_t VUint __attribute__((vector_size(16)));

inline VFloat Splat(float f) { return VFloat{f, f, f, f}; }
inline VInt Splat(int32_t i) { return VInt{i, i, i, i}; }

inline VFloat Load(const float* p)
{
    VFloat v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline VInt Load(const int32_t* p)
{
    VInt v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(float* p, VFloat v) { std::memcpy(p, &v, sizeof v); }
inline void Store(int32_t* p, VInt v) { std::memcpy(p, &v, sizeof v); }
inline void Store(uint32_t* p, VInt v) { std::memcpy(p, &v, sizeof v); }

// Per lane: a where the mask is set (-1), else b.
inline VFloat Select(VInt mask, VFloat a, VFloat b) { return (VFloat)((mask & (VInt)a) | (~mask & (VInt)b)); }
inline VInt Select(VInt mask, VInt a, VInt b) { return (mask & a) | (~mask & b); }

inline VFloat Abs(VFloat v) { return (VFloat)((VInt)v & 0x7FFFFFFF); }
// The magnitude of a with the sign of b.
inline VFloat CopySign(VFloat a, VFloat b)
{
    return (VFloat)(((VInt)a & 0x7FFFFFFF) | ((VInt)b & (int32_t)0x80000000));
}
// Lanes whose sign bit is set (negative numbers, -0 and NaNs with the bit).
inline VInt SignBit(VFloat v) { return (VInt)v < 0; }

// Nearest integer, halves to even (the default rounding mode), for |v| < 2^22: adding and
// removing 1.5 * 2^23 leaves no fraction bits.
inline VFloat RoundNearest(VFloat v) { return (v + 12582912.0f) - 12582912.0f; }

// Truncated towards zero, for lanes inside the int32 range.
inline VInt Truncate(VFloat v) { return __builtin_convertvector(v, VInt); }
inline VFloat ToFloat(VInt v) { return __builtin_convertvector(v, VFloat); }

inline VFloat Sqrt(VFloat v)
{
#if defined(__SSE2__)
    return (VFloat)_mm_sqrt_ps((__m128)v);
#else
    return VFloat{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Whether any lane of a mask is set.
inline bool Any(VInt mask)
{
#if defined(__SSE2__)
    return _mm_movemask_ps((__m128)mask) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

} // namespace Lanes
