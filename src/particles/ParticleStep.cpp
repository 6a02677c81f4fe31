// The particle step. A system's particles are taken in runs of one type: a run is aged first
// (dying and spawning, the survivors packed to the front), then its survivors are moved
// (increments, gravity, wiggles) and reshaped (size, colour, alpha) four at a time while their
// fields are still in the cache; then the emitters stream. The result is that of a life pass, a
// motion pass and a shape pass in turn: only spawning draws random numbers in the first two,
// and a particle's motion and shape read nothing but the particle and its type. Particles of a
// type that no longer exists still age and die but do not move or change.

#include "particles/ParticleSystems.h"

#include "core/Errors.h"
#include "core/Random.h"
#include "particles/DegreeTrig.h"
#include "particles/Particles.h"
#include "particles/ParticleSystemsInternal.h"
#include "vm/Profiler.h"

#include <algorithm>

namespace {

using namespace Lanes;

// The most particles in a run: their fields stay in the first-level cache from their aging
// to their motion.
constexpr int kRunLength = 256;

// How many particles a spawn number gives: n, or for a negative n one with chance 1/|n|.
int SpawnCount(int n)
{
    if (n >= 0)
        return n;
    return (int)(-(double)n * fKZRandom(1.0)) == 0 ? 1 : 0;
}

void Spawn(RParticleSystem* s, float x, float y, int type, int number)
{
    const int n = SpawnCount(number);
    if (n > 0)
        ParticleSystem_AddParticles(s, x, y, type, n, nullptr);
}

struct SStepType;
using StepRangeFunction = void (*)(const SParticleArrays& a, int first, int end, const SStepType& t);

// A particle type with what the motion and shape need of it beyond its own fields.
struct SStepType {
    int index = -1;
    const RParticleType* type = nullptr;
    float gravityX = 0.0f, gravityY = 0.0f; // the gravity vector, y growing downwards
    float fade[3][3] = {};                  // colour words 1..3 as red, green and blue
    StepRangeFunction aged = nullptr;       // moves and reshapes particles aged in the step
    StepRangeFunction unaged = nullptr;     // the same but for the colour
};

// A triangle wave over [0, 4): -1 .. 1.
VFloat Wave(VFloat v) { return Select(v <= 2.0f, v, 4.0f - v) - 1.0f; }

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
VInt Merge(const VFloat from[3], const VFloat to[3], VFloat f)
{
    const VFloat g = 1.0f - f;
    VInt colour = Splat(0);
    for (int c = 0; c < 3; ++c)
        colour |= (Truncate(RoundNearest(to[c] * f + from[c] * g)) & 0xFF) << 8 * c;
    return colour;
}

enum eFade { eFade_None, eFade_Two, eFade_Three };

// Moves and reshapes four particles from i, all of the type t.
template <bool Gravity, bool Wiggle, eFade Fade>
inline void StepLanes(const SParticleArrays& a, int i, const SStepType& t)
{
    const RParticleType& type = *t.type;
    const VFloat x = Load(a.x + i), y = Load(a.y + i);
    Store(a.xprev + i, x);
    Store(a.yprev + i, y);
    VFloat speed = Load(a.speed + i) + type.spincr;
    speed = Select(speed <= 0.0f, Splat(0.0f), speed);
    VFloat dir = Load(a.dir + i) + type.dirincr;
    Store(a.ang + i, Load(a.ang + i) + type.angincr);
    if constexpr (Gravity) {
        VFloat s, c;
        DegreeTrig::SinCos(dir, s, c);
        const VFloat vx = c * speed + t.gravityX;
        const VFloat vy = t.gravityY - s * speed;
        const VFloat angle = DegreeTrig::Atan2(vy, vx);
        dir = Select(angle > 0.0f, 360.0f - angle, 0.0f - angle);
        dir = Select(vx != 0.0f, dir, Select(vy > 0.0f, Splat(270.0f), Splat(90.0f)));
        dir = Select(dir >= 360.0f, dir - 360.0f, dir);
        speed = Sqrt(vx * vx + vy * vy);
    }
    Store(a.speed + i, speed);
    Store(a.dir + i, dir);
    const VInt age = Load(a.age + i);
    VFloat moved = speed, heading = dir;
    if constexpr (Wiggle) {
        const VUint ran = (VUint)Load(a.ran + i);
        moved = speed + Wave(Remainder<20>((VUint)age + (ran << 2)) * 0.2f) * type.sprand;
        heading = dir + Wave(Remainder<24>((VUint)age + ran + (ran << 1)) / 6.0f) * type.dirrand;
    }
    VFloat s, c;
    DegreeTrig::SinCos(heading, s, c);
    Store(a.x + i, x + moved * c);
    Store(a.y + i, y - moved * s);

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
    const VInt short_ = life < 1;
    const VFloat f = Select(short_, Splat(1.0f), 2.0f * ageF / Select(short_, Splat(1.0f), lifeF));
    Store(a.alpha + i, Select(f >= 1.0f, (2.0f - f) * type.alphamiddle + (f - 1.0f) * type.alphaend,
                              (1.0f - f) * type.alphastart + f * type.alphamiddle));
}

// The particles of a lane block: a range's last few, with the spare lanes repeating the last.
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

template <bool Gravity, bool Wiggle>
constexpr StepRangeFunction kStepByFade[3] = {StepRange<Gravity, Wiggle, eFade_None>,
                                              StepRange<Gravity, Wiggle, eFade_Two>,
                                              StepRange<Gravity, Wiggle, eFade_Three>};

void Bind(SStepType& bound, int index)
{
    if (bound.index == index)
        return;
    bound.index = index;
    const RParticleType* t = bound.type = ParticleType_Get(index);
    if (!t)
        return;
    const bool gravity = t->grav != 0.0f, wiggle = t->sprand != 0.0f || t->dirrand != 0.0f;
    if (gravity) {
        float s, c;
        DegreeTrig::SinCos(t->gravdir, s, c);
        bound.gravityX = c * t->grav;
        bound.gravityY = -s * t->grav;
    }
    for (int w = 0; w < 3; ++w)
        for (int c = 0; c < 3; ++c)
            bound.fade[w][c] = (float)(t->colpar[w] >> 8 * c & 0xFF);
    const StepRangeFunction* byFade = gravity ? (wiggle ? kStepByFade<true, true> : kStepByFade<true, false>)
                                              : (wiggle ? kStepByFade<false, true> : kStepByFade<false, false>);
    bound.aged = byFade[t->colmode == 1 ? eFade_Two : t->colmode == 2 ? eFade_Three : eFade_None];
    bound.unaged = byFade[eFade_None];
}

// The end of the run of particles of one type from i, at most at limit.
int RunEnd(const int32_t* types, int i, int limit)
{
    const int32_t type = types[i];
    while (i < limit && types[i] == type)
        ++i;
    return i;
}

// Ages particles [i, end), all of the bound type, packing the survivors from kept on; returns
// the new kept. Death and step spawns come in the particles' order.
int AgeRun(RParticleSystem* s, const SStepType& bound, int i, int end, int kept)
{
    const RParticleType* t = bound.type;
    while (i < end) {
        // The survivors from i up to the first that dies, aged where they lie.
        int j = i;
        if (!t || t->stepnumber == 0) {
            int32_t* age = s->particles.age;
            const int32_t* life = s->particles.lifetime;
            while (j < end && ++age[j] < life[j])
                ++j;
        } else {
            for (; j < end && ++s->particles.age[j] < s->particles.lifetime[j]; ++j) {
                if (t->steptype == bound.index)
                    Error_Show_Action("Error: a particle cannot spawn another of the same type", false);
                else
                    Spawn(s, s->particles.x[j], s->particles.y[j], t->steptype, t->stepnumber);
            }
        }
        ParticleSystem_MoveParticles(s, kept, i, j - i);
        kept += j - i;
        i = j;
        if (i < end) {
            if (t)
                Spawn(s, s->particles.x[i], s->particles.y[i], t->deathtype, t->deathnumber);
            ++i;
        }
    }
    return kept;
}

// Ages, moves and reshapes every particle, packing the survivors. Particles born in the pass
// are aged in it, to a bounded number of generations, so that a chain of short-lived types that
// spawn each other always ends; a later generation is moved and reshaped but ages in the next
// step.
void StepParticles(RParticleSystem* s)
{
    SStepType bound;
    int generation = 0, generationEnd = s->particlesCount;
    int kept = 0, i = 0;
    while (i < s->particlesCount) {
        if (i == generationEnd) {
            if (++generation > kParticleGenerationsPerPass)
                break;
            generationEnd = s->particlesCount;
        }
        const int end = RunEnd(s->particles.type, i, std::min(generationEnd, i + kRunLength));
        Bind(bound, s->particles.type[i]);
        const int first = kept;
        kept = AgeRun(s, bound, i, end, kept);
        i = end;
        if (bound.type)
            bound.aged(s->particles, first, kept, bound);
    }
    // The unaged generation: its particles may be newborn, whose colour is the birth rule's,
    // which may draw random numbers, so it is set one by one in order.
    const int unaged = s->particlesCount - i;
    ParticleSystem_MoveParticles(s, kept, i, unaged);
    s->particlesCount = kept + unaged;
    for (i = kept; i < s->particlesCount;) {
        const int end = RunEnd(s->particles.type, i, s->particlesCount);
        Bind(bound, s->particles.type[i]);
        if (bound.type) {
            bound.unaged(s->particles, i, end, bound);
            for (; i < end; ++i) {
                RParticle p = ParticleArrays_Get(s->particles, i);
                Compute_Color(&p, bound.type);
                s->particles.color[i] = p.color;
            }
        }
        i = end;
    }
}

} // namespace

void ParticleSystem_Update(int index)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s)
        return;
    StepParticles(s);
    for (int e = 0; e < s->emitterCount; ++e) {
        const RParticleEmitter& em = s->emitters[e];
        if (em.created && em.number != 0)
            ParticleSystem_Emitter_Burst(index, e, em.parttype, em.number);
    }
}

void ParticleSystem_UpdateAll()
{
    if (g_bProfile)
        g_Profiler.Push(6, 11);
    for (int i = 0; i < pscount; ++i)
        if (partsystems[i] && partsystems[i]->automaticUpdate)
            ParticleSystem_Update(i);
    if (g_bProfile)
        g_Profiler.Pop();
}
