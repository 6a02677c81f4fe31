// The particle step's motion and shape on lanes: the same arithmetic over kWidth consecutive
// particles of one type at a time, through the compiler's vector extension. The operators
// + - * / & | ^ << >> and the comparisons work lane by lane (a comparison gives -1 or 0 per
// lane).
//
// NOTE: this file is compiled once per lane width. ParticleStep.cpp includes it inside a
// namespace that first defines VFloat, VInt and VUint (kWidth floats, int32s and uint32s),
// kWidth, Sqrt and Any, with everything this file uses already included; so it includes
// nothing and has no include guard.

// ---- Lanes ----

inline VFloat Splat(float f) { return VFloat{} + f; }
inline VInt Splat(int32_t i) { return VInt{} + i; }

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

inline VFloat Abs(VFloat v) { return (VFloat)((VInt)v & 0x7FFFFFFF); }
// The magnitude of a with the sign of b.
inline VFloat CopySign(VFloat a, VFloat b) { return (VFloat)(((VInt)a & 0x7FFFFFFF) | ((VInt)b & INT32_MIN)); }
// Lanes whose sign bit is set (negative numbers, -0 and NaNs with the bit).
inline VInt SignBit(VFloat v) { return (VInt)v < 0; }

// Nearest integer, halves to even (the default rounding mode), for |v| < 2^22: adding and
// removing 1.5 * 2^23 leaves no fraction bits.
inline VFloat RoundNearest(VFloat v) { return (v + 12582912.0f) - 12582912.0f; }
// Truncated towards zero, for lanes inside the int32 range.
inline VInt Truncate(VFloat v) { return __builtin_convertvector(v, VInt); }
inline VFloat ToFloat(VInt v) { return __builtin_convertvector(v, VFloat); }

// ---- Angles in degrees ----
// Single precision keeps a particle's direction and speed to a few units in their last place
// at a fraction of the cost of the library's double-precision functions. The reduction to a
// quarter turn is done in degrees, where it is exact for any angle below 2^22 degrees; larger
// or non-finite angles take the library's path.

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
    // Other lanes (far or not finite) reduce 0 here, so that every conversion is in range.
    const VInt far = ~(Abs(degrees) < 4194304.0f);
    const VFloat near = Select(far, Splat(0.0f), degrees);
    const VFloat q = RoundNearest(near * (1.0f / 90.0f));
    VFloat rs, rc;
    SinCosQuarter((near - q * 90.0f) * (float)kRadiansPerDegree, rs, rc);
    // Quarter turn k of 4: (sin, cos) = (rs, rc), (rc, -rs), (-rs, -rc), (-rc, rs), by selection
    // and sign bits: the quarters are as random as the particles' directions.
    const VInt k = Truncate(q);
    const VInt odd = -(k & 1);
    s = (VFloat)((VInt)Select(odd, rc, rs) ^ (k >> 1 & 1) << 31);
    c = (VFloat)((VInt)Select(odd, rs, rc) ^ ((k + 1) >> 1 & 1) << 31);
    if (Any(far)) [[unlikely]] {
        for (int i = 0; i < kWidth; ++i) {
            if (far[i]) {
                const double r = (double)degrees[i] * kRadiansPerDegree;
                s[i] = (float)std::sin(r);
                c[i] = (float)std::cos(r);
            }
        }
    }
}

// atan2(y, x) in degrees, in [-180, 180], with the signs of zeros as the library gives them.
inline VFloat Atan2(VFloat y, VFloat x)
{
    const VFloat ax = Abs(x), ay = Abs(y);
    const VFloat hi = Select(ax < ay, ay, ax), lo = Select(ay < ax, ay, ax);
    // t = lo / hi in [0, 1] ((0, 0) gives 0, NaN stays NaN), reduced below tan(pi / 8) around
    // pi / 4 for a minimax polynomial of atan; both quotients at once, to shorten the chain.
    const VFloat t = lo / Select(hi < 1.17549435e-38f, Splat(1.17549435e-38f), hi);
    const VFloat reduced = (lo - hi) / (lo + hi);
    const VInt reduce = t > 0.41421356237309503f;
    const VFloat u = Select(reduce, reduced, t);
    const VFloat z = u * u;
    VFloat a = Select(reduce, Splat(0.78539816339744831f), Splat(0.0f)) +
               ((((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * u + u);
    a = Select(ay > ax, 1.57079632679489662f - a, a);
    a = Select((x < 0.0f) | ((x == 0.0f) & SignBit(x)), 3.14159265358979324f - a, a);
    return CopySign(a, y) * kDegreesPerRadian;
}

// ---- The step of a particle ----

// A triangle wave over [0, 4): -1 .. 1.
inline VFloat Wave(VFloat v) { return Select(v <= 2.0f, v, 4.0f - v) - 1.0f; }

// k mod M for k read as unsigned, M 20 or 24, as exact floats. 2^16 leaves 16 for both, so
// 16 times k's high half plus its low half has k's remainder and lies below 2^21, where floats
// are exact; its quotient is the integer nearest to (k' - (M - 1) / 2) / M, which lies within
// 0.48 of it, far beyond single precision's error there.
template <int M>
VFloat Remainder(VUint k)
{
    static_assert(65536 % M == 16);
    const VFloat folded = ToFloat((VInt)((k >> 16 << 4) + (k & 0xFFFF)));
    const VFloat q = RoundNearest((folded - (M - 1) * 0.5f) * (1.0f / M));
    return folded - q * (float)M;
}

// The colour merge of each channel at fraction f (0..1): rounded to the nearest, halves to
// even, as the scalar merge does.
inline VInt Merge(const VFloat from[3], const VFloat to[3], VFloat f)
{
    const VFloat g = 1.0f - f;
    VInt colour = Splat(0);
    for (int c = 0; c < 3; ++c)
        colour |= (Truncate(RoundNearest(to[c] * f + from[c] * g)) & 0xFF) << 8 * c;
    return colour;
}

// Moves and reshapes kWidth particles from i, all of the type t.
template <bool Gravity, bool Wiggle, eFade Fade>
inline void StepLanes(const SParticleArrays& a, int i, const SStepType& t)
{
    const RParticleType& type = *t.type;
    VFloat x = Load(a.x + i), y = Load(a.y + i);
    Store(a.xprev + i, x);
    Store(a.yprev + i, y);
    VFloat speed = Load(a.speed + i) + type.spincr;
    speed = Select(speed <= 0.0f, Splat(0.0f), speed);
    VFloat dir = Load(a.dir + i) + type.dirincr;
    Store(a.ang + i, Load(a.ang + i) + type.angincr);
    const VInt age = Load(a.age + i);
    VFloat s, c;
    if constexpr (Gravity) {
        SinCos(dir, s, c);
        const VFloat vx = c * speed + t.gravityX;
        const VFloat vy = t.gravityY - s * speed;
        const VFloat angle = Atan2(vy, vx);
        dir = Select(angle > 0.0f, 360.0f - angle, 0.0f - angle);
        dir = Select(vx != 0.0f, dir, Select(vy > 0.0f, Splat(270.0f), Splat(90.0f)));
        dir = Select(dir >= 360.0f, dir - 360.0f, dir);
        speed = Sqrt(vx * vx + vy * vy);
        if constexpr (!Wiggle) {
            // Unwiggled, the motion is (vx, vy) itself: the speed along the new direction.
            x += vx;
            y += vy;
        }
    }
    Store(a.speed + i, speed);
    Store(a.dir + i, dir);
    if constexpr (Wiggle) {
        const VUint ran = (VUint)Load(a.ran + i);
        const VFloat moved = speed + Wave(Remainder<20>((VUint)age + (ran << 2)) * 0.2f) * type.sprand;
        SinCos(dir + Wave(Remainder<24>((VUint)age + ran + (ran << 1)) / 6.0f) * type.dirrand, s, c);
        x += moved * c;
        y -= moved * s;
    } else if constexpr (!Gravity) {
        SinCos(dir, s, c);
        x += speed * c;
        y -= speed * s;
    }
    Store(a.x + i, x);
    Store(a.y + i, y);

    const VFloat size = Load(a.size + i) + type.sizeincr;
    Store(a.size + i, Select(size <= 0.0f, Splat(0.0f), size));
    const VInt life = Load(a.lifetime + i);
    const VFloat ageF = ToFloat(age), lifeF = ToFloat(life);
    // Particles aged in the step have lived at least one step and less than their life, so
    // their colour is the fade of their type's mode.
    if constexpr (Fade == eFade_Two) {
        const VFloat f = ageF / lifeF;
        const VFloat from[3] = {Splat(t.fade[0][0]), Splat(t.fade[0][1]), Splat(t.fade[0][2])};
        const VFloat to[3] = {Splat(t.fade[1][0]), Splat(t.fade[1][1]), Splat(t.fade[1][2])};
        Store(a.color + i, Merge(from, to, Select(1.0f < f, Splat(1.0f), f)));
    } else if constexpr (Fade == eFade_Three) {
        VFloat f = 2.0f * ageF / lifeF;
        f = Select(2.0f < f, Splat(2.0f), f);
        const VInt late = f >= 1.0f;
        VFloat from[3], to[3];
        for (int k = 0; k < 3; ++k) {
            from[k] = Select(late, Splat(t.fade[1][k]), Splat(t.fade[0][k]));
            to[k] = Select(late, Splat(t.fade[2][k]), Splat(t.fade[1][k]));
        }
        Store(a.color + i, Merge(from, to, Select(late, f - 1.0f, f)));
    }
    const VInt unlived = life < 1;
    const VFloat f = Select(unlived, Splat(1.0f), 2.0f * ageF / Select(unlived, Splat(1.0f), lifeF));
    Store(a.alpha + i, Select(f >= 1.0f, (2.0f - f) * type.alphamiddle + (f - 1.0f) * type.alphaend,
                              (1.0f - f) * type.alphastart + f * type.alphamiddle));
}

// The particles of a lane block: a range's last few, the spare lanes repeating the last.
struct SLaneBlock {
    int32_t type[kWidth], age[kWidth], lifetime[kWidth];
    float x[kWidth], y[kWidth], xprev[kWidth], yprev[kWidth], speed[kWidth], dir[kWidth], ang[kWidth];
    uint32_t color[kWidth];
    float alpha[kWidth], size[kWidth];
    int32_t spritestart[kWidth], ran[kWidth];

    SParticleArrays Arrays()
    {
        return {type, age, lifetime, x, y, xprev, yprev, speed, dir, ang, color, alpha, size, spritestart, ran};
    }
};

// Moves and reshapes particles [first, end), all of the type t.
template <bool Gravity, bool Wiggle, eFade Fade>
void StepRange(const SParticleArrays& a, int first, int end, const SStepType& t)
{
    int i = first;
    for (; i + kWidth <= end; i += kWidth)
        StepLanes<Gravity, Wiggle, Fade>(a, i, t);
    if (i == end)
        return;
    SLaneBlock block;
    const SParticleArrays lanes = block.Arrays();
    for (int k = 0; k < kWidth; ++k)
        ParticleArrays_Set(lanes, k, ParticleArrays_Get(a, std::min(i + k, end - 1)));
    StepLanes<Gravity, Wiggle, Fade>(lanes, 0, t);
    for (int k = 0; i + k < end; ++k)
        ParticleArrays_Set(a, i + k, ParticleArrays_Get(lanes, k));
}

// The end of the run of particles of one type from i, at most at limit.
inline int RunEnd(const int32_t* types, int i, int limit)
{
    const int32_t type = types[i];
    for (; i + kWidth <= limit && !Any(Load(types + i) != type); i += kWidth) {
    }
    while (i < limit && types[i] == type)
        ++i;
    return i;
}

// Ages particles from i on while they live, up to end: the index of the first that dies (aged
// too), or end.
inline int AgeWhileLiving(int32_t* age, const int32_t* life, int i, int end)
{
    for (; i + kWidth <= end; i += kWidth) {
        const VInt aged = Load(age + i) + 1;
        if (Any(aged >= Load(life + i)))
            break;
        Store(age + i, aged);
    }
    while (i < end && ++age[i] < life[i])
        ++i;
    return i;
}

constexpr SLaneFunctions kLaneFunctions = {
    kWidth,
    {{{StepRange<false, false, eFade_None>, StepRange<false, false, eFade_Two>, StepRange<false, false, eFade_Three>},
      {StepRange<false, true, eFade_None>, StepRange<false, true, eFade_Two>, StepRange<false, true, eFade_Three>}},
     {{StepRange<true, false, eFade_None>, StepRange<true, false, eFade_Two>, StepRange<true, false, eFade_Three>},
      {StepRange<true, true, eFade_None>, StepRange<true, true, eFade_Two>, StepRange<true, true, eFade_Three>}}},
    RunEnd,
    AgeWhileLiving,
};
