// Sine, cosine and the angle of a vector in degrees, in single precision and four lanes at a
// time, for the particle step: a particle's direction and speed are floats, and these keep them
// to a few units in their last place at a fraction of the cost of the library's
// double-precision functions. The reduction to a quarter turn is done in degrees, where it is
// exact for any angle below 2^22 degrees; larger or non-finite angles take the library's path.
#pragma once

#include "particles/FloatLanes.h"

#include <cmath>

namespace DegreeTrig {

using Lanes::VFloat;
using Lanes::VInt;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr float kDegreesPerRadian = (float)(180.0 / 3.14159265358979323846);

// sin and cos of r, |r| <= pi / 4 (minimax polynomials of single-precision accuracy).
inline void SinCosQuarter(VFloat r, VFloat& s, VFloat& c)
{
    const VFloat z = r * r;
    s = r + r * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    c = 1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
}

// sin and cos of angles in degrees.
inline void SinCos(VFloat degrees, VFloat& s, VFloat& c)
{
    // The nearest quarter turn; below 2^22 degrees the remainder is exact in single precision
    // (both terms are multiples of its last place).
    const VFloat q = Lanes::RoundNearest(degrees * (1.0f / 90.0f));
    VFloat rs, rc;
    SinCosQuarter((degrees - q * 90.0f) * (float)kRadiansPerDegree, rs, rc);
    // Quarter turn k of 4: (sin, cos) = (rs, rc), (rc, -rs), (-rs, -rc), (-rc, rs), by selection
    // and sign bits: the quarters are as random as the particles' directions.
    const VInt k = Lanes::Truncate(q);
    const VInt odd = -(k & 1);
    s = (VFloat)((VInt)Lanes::Select(odd, rc, rs) ^ (k >> 1 & 1) << 31);
    c = (VFloat)((VInt)Lanes::Select(odd, rs, rc) ^ ((k + 1) >> 1 & 1) << 31);
    const VInt far = ~(Lanes::Abs(degrees) < 4194304.0f);
    if (Lanes::Any(far)) [[unlikely]] {
        for (int i = 0; i < Lanes::kWidth; ++i) {
            if (far[i]) {
                const double r = (double)degrees[i] * kRadiansPerDegree;
                s[i] = (float)std::sin(r);
                c[i] = (float)std::cos(r);
            }
        }
    }
}

// sin and cos of one angle in degrees.
inline void SinCos(float degrees, float& s, float& c)
{
    VFloat vs, vc;
    SinCos(Lanes::Splat(degrees), vs, vc);
    s = vs[0];
    c = vc[0];
}

// atan2(y, x) in degrees, in [-180, 180], with the signs of zeros as the library gives them.
inline VFloat Atan2(VFloat y, VFloat x)
{
    const VFloat ax = Lanes::Abs(x), ay = Lanes::Abs(y);
    const VFloat hi = Lanes::Select(ax < ay, ay, ax), lo = Lanes::Select(ay < ax, ay, ax);
    // t = lo / hi in [0, 1] ((0, 0) gives 0, NaN stays NaN), reduced below tan(pi / 8) around
    // pi / 4 for a minimax polynomial of atan; both quotients at once, to shorten the chain.
    const VFloat t = lo / Lanes::Select(hi < 1.17549435e-38f, Lanes::Splat(1.17549435e-38f), hi);
    const VFloat reduced = (lo - hi) / (lo + hi);
    const VInt reduce = t > 0.41421356237309503f;
    const VFloat u = Lanes::Select(reduce, reduced, t);
    const VFloat z = u * u;
    VFloat a = Lanes::Select(reduce, Lanes::Splat(0.78539816339744831f), Lanes::Splat(0.0f)) +
               ((((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * u + u);
    a = Lanes::Select(ay > ax, 1.57079632679489662f - a, a);
    a = Lanes::Select((x < 0.0f) | ((x == 0.0f) & Lanes::SignBit(x)), 3.14159265358979324f - a, a);
    return Lanes::CopySign(a, y) * kDegreesPerRadian;
}

} // namespace DegreeTrig
