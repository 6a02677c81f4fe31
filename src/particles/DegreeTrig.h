// Sine, cosine and the angle of a vector in degrees, in single precision, for the particle
// step: a particle's direction and speed are floats, and these keep them to a few units in
// their last place at a fraction of the cost of the library's double-precision functions. The
// reduction to a quarter turn is done in degrees, where it is exact for any angle below 2^22
// degrees; larger or non-finite angles take the library's path.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace DegreeTrig {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr float kDegreesPerRadian = (float)(180.0 / 3.14159265358979323846);

// sin and cos of r, |r| <= pi / 4 (minimax polynomials of single-precision accuracy).
inline void SinCosQuarter(float r, float& s, float& c)
{
    const float z = r * r;
    s = r + r * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    c = 1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
}

// sin and cos of an angle in degrees.
inline void SinCos(float degrees, float& s, float& c)
{
    // The nearest quarter turn, by adding and removing 1.5 * 2^23; below 2^22 degrees the
    // remainder is exact in single precision (both terms are multiples of its last place).
    const float q = (degrees * (1.0f / 90.0f) + 12582912.0f) - 12582912.0f;
    if (!(std::fabs(degrees) < 4194304.0f)) {
        const double r = (double)degrees * kRadiansPerDegree;
        s = (float)std::sin(r);
        c = (float)std::cos(r);
        return;
    }
    float quarter[2];
    SinCosQuarter((degrees - q * 90.0f) * (float)kRadiansPerDegree, quarter[0], quarter[1]);
    // Quarter turn k of 4: (sin, cos) = (rs, rc), (rc, -rs), (-rs, -rc), (-rc, rs). Indexing
    // and sign bits instead of branches: the quarter is as random as the particles' directions.
    const uint32_t k = (uint32_t)(int32_t)q;
    s = std::bit_cast<float>(std::bit_cast<uint32_t>(quarter[k & 1]) ^ ((k >> 1) & 1) << 31);
    c = std::bit_cast<float>(std::bit_cast<uint32_t>(quarter[(k & 1) ^ 1]) ^ (((k + 1) >> 1) & 1) << 31);
}

// atan2(y, x) in degrees, in [-180, 180], with the signs of zeros as the library gives them.
inline float Atan2(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float hi = std::max(ax, ay), lo = std::min(ax, ay);
    // t = lo / hi in [0, 1] ((0, 0) gives 0, NaN stays NaN), reduced below tan(pi / 8) around
    // pi / 4 for a minimax polynomial of atan; both quotients at once, to shorten the chain.
    const float t = lo / std::max(hi, 1.17549435e-38f);
    const float reduced = (lo - hi) / (lo + hi);
    const bool reduce = t > 0.41421356237309503f;
    const float u = reduce ? reduced : t;
    const float z = u * u;
    float a = (reduce ? 0.78539816339744831f : 0.0f) +
              ((((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * u + u);
    a = ay > ax ? 1.57079632679489662f - a : a;
    a = x < 0.0f || (x == 0.0f && std::signbit(x)) ? 3.14159265358979324f - a : a;
    return std::copysign(a, y) * kDegreesPerRadian;
}

} // namespace DegreeTrig
