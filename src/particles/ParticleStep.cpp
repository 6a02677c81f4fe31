// The particle step. A system's particles are taken in runs of one type: a run is aged first
// (dying and spawning, the survivors packed to the front), then its survivors are moved
// (increments, gravity, wiggles) and reshaped (size, colour, alpha) in lanes of four or eight
// particles at a time while their fields are still in the cache; then the emitters stream. The
// result is that of a life pass, a motion pass and a shape pass in turn: only spawning draws
// random numbers in the first two, and a particle's motion and shape read nothing but the
// particle and its type. Particles of a type that no longer exists still age and die but do
// not move or change.

#include "particles/ParticleSystems.h"

#include "core/Errors.h"
#include "core/Random.h"
#include "particles/Particles.h"
#include "particles/ParticleSystemsInternal.h"
#include "vm/Profiler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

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

enum eFade { eFade_None, eFade_Two, eFade_Three };

struct SStepType;
using StepRangeFunction = void (*)(const SParticleArrays& a, int first, int end, const SStepType& t);

// What the step runs on lanes of particles.
struct SLaneFunctions {
    int width;
    // Moves and reshapes particles [first, end), all of the type t; by gravity, wiggles and
    // fade.
    StepRangeFunction stepRange[2][2][3];
    // The end of the run of particles of one type from i, at most at limit.
    int (*runEnd)(const int32_t* types, int i, int limit);
    // Ages particles from i on while they live, up to end: the index of the first that dies
    // (aged too), or end.
    int (*ageWhileLiving)(int32_t* age, const int32_t* life, int i, int end);
};

// A particle type with what the motion and shape need of it beyond its own fields.
struct SStepType {
    int index = -1;
    const RParticleType* type = nullptr;
    float gravityX = 0.0f, gravityY = 0.0f; // the gravity vector, y growing downwards
    float fade[3][3] = {};                  // colour words 1..3 as red, green and blue
    StepRangeFunction aged = nullptr;       // moves and reshapes particles aged in the step
    StepRangeFunction unaged = nullptr;     // the same but for the colour
};

// Four lanes: SSE2, which every x86-64 processor has, or the same through the compiler
// elsewhere.
namespace Lanes4 {
constexpr int kWidth = 4;
typedef float VFloat __attribute__((vector_size(16)));
typedef int32_t VInt __attribute__((vector_size(16)));
typedef uint32_t VUint __attribute__((vector_size(16)));
#if defined(__SSE2__)
inline VFloat Sqrt(VFloat v) { return (VFloat)_mm_sqrt_ps((__m128)v); }
inline bool Any(VInt mask) { return _mm_movemask_ps((__m128)mask) != 0; }
#else
inline VFloat Sqrt(VFloat v) { return VFloat{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])}; }
inline bool Any(VInt mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }
#endif
#include "particles/ParticleLanes.h"
} // namespace Lanes4

#if defined(__x86_64__)
// Eight lanes, for processors with AVX2: the same arithmetic, so the same results.
#pragma GCC push_options
#pragma GCC target("avx2")
namespace Lanes8 {
constexpr int kWidth = 8;
typedef float VFloat __attribute__((vector_size(32)));
typedef int32_t VInt __attribute__((vector_size(32)));
typedef uint32_t VUint __attribute__((vector_size(32)));
inline VFloat Sqrt(VFloat v) { return (VFloat)_mm256_sqrt_ps((__m256)v); }
inline bool Any(VInt mask) { return _mm256_movemask_ps((__m256)mask) != 0; }
#include "particles/ParticleLanes.h"
} // namespace Lanes8
#pragma GCC pop_options
#endif

int ms_laneLimit = 8;

// The functions of the widest lanes the processor has (within the limit).
const SLaneFunctions& ProcessorLanes()
{
#if defined(__x86_64__)
    // The library's test also asks whether the system saves the wide registers.
    static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    if (avx2 && ms_laneLimit >= 8)
        return Lanes8::kLaneFunctions;
#endif
    return Lanes4::kLaneFunctions;
}

void Bind(SStepType& bound, int index, const SLaneFunctions& lanes)
{
    if (bound.index == index)
        return;
    bound.index = index;
    const RParticleType* t = bound.type = ParticleType_Get(index);
    if (!t)
        return;
    const bool gravity = t->grav != 0.0f, wiggle = t->sprand != 0.0f || t->dirrand != 0.0f;
    if (gravity) {
        Lanes4::VFloat s, c;
        Lanes4::SinCos(Lanes4::Splat(t->gravdir), s, c);
        bound.gravityX = c[0] * t->grav;
        bound.gravityY = -s[0] * t->grav;
    }
    for (int w = 0; w < 3; ++w)
        for (int c = 0; c < 3; ++c)
            bound.fade[w][c] = (float)(t->colpar[w] >> 8 * c & 0xFF);
    const StepRangeFunction* byFade = lanes.stepRange[gravity][wiggle];
    bound.aged = byFade[t->colmode == 1 ? eFade_Two : t->colmode == 2 ? eFade_Three : eFade_None];
    bound.unaged = byFade[eFade_None];
}

// Ages particles [i, end), all of the bound type, packing the survivors from kept on; returns
// the new kept. Death and step spawns come in the particles' order. A type whose step would
// spawn its own type spawns nothing; that is reported once per type and step, the types
// reported so far in this step listed in reported.
int AgeRun(RParticleSystem* s, const SStepType& bound, int i, int end, int kept, const SLaneFunctions& lanes,
           std::vector<int>& reported)
{
    const RParticleType* t = bound.type;
    const bool spawnsItself = t && t->stepnumber != 0 && t->steptype == bound.index;
    while (i < end) {
        // The survivors from i up to the first that dies, aged where they lie.
        int j = i;
        if (!t || t->stepnumber == 0 || spawnsItself) {
            j = lanes.ageWhileLiving(s->particles.age, s->particles.lifetime, i, end);
            if (spawnsItself && j > i && std::find(reported.begin(), reported.end(), bound.index) == reported.end()) {
                reported.push_back(bound.index);
                Error_Show_Action("Error: a particle cannot spawn another of the same type", false);
            }
        } else {
            for (; j < end && ++s->particles.age[j] < s->particles.lifetime[j]; ++j)
                Spawn(s, s->particles.x[j], s->particles.y[j], t->steptype, t->stepnumber);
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
    const SLaneFunctions& lanes = ProcessorLanes();
    SStepType bound;
    std::vector<int> reported; // the types that would spawn themselves, reported in this step
    int generation = 0, generationEnd = s->particlesCount;
    int kept = 0, i = 0;
    while (i < s->particlesCount) {
        if (i == generationEnd) {
            if (++generation > kParticleGenerationsPerPass)
                break;
            generationEnd = s->particlesCount;
        }
        const int end = lanes.runEnd(s->particles.type, i, std::min(generationEnd, i + kRunLength));
        Bind(bound, s->particles.type[i], lanes);
        const int first = kept;
        kept = AgeRun(s, bound, i, end, kept, lanes, reported);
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
        const int end = lanes.runEnd(s->particles.type, i, s->particlesCount);
        Bind(bound, s->particles.type[i], lanes);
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

int ParticleSystem_LimitLanes(int width)
{
    ms_laneLimit = width;
    return ProcessorLanes().width;
}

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
