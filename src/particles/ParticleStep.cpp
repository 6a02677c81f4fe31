// The particle step, in one pass over the particles: each is aged (dying and spawning), then
// moved (increments, gravity, wiggles) and reshaped (size, colour, alpha), and the survivors
// are packed to the front as the pass goes; then the emitters stream. The result is that of a
// life pass, a motion pass and a shape pass in turn: only spawning draws random numbers in the
// first two, and a particle's motion and shape read nothing but the particle and its type.
// Particles of a type that no longer exists still age and die but do not move or change.

#include "particles/ParticleSystems.h"

#include "core/Errors.h"
#include "core/Random.h"
#include "particles/DegreeTrig.h"
#include "particles/Particles.h"
#include "particles/ParticleSystemsInternal.h"
#include "vm/Profiler.h"

#include <cmath>

namespace {

// A triangle wave over [0, 4): -1 .. 1.
float Wave(float v) { return (v <= 2.0f ? v : 4.0f - v) - 1.0f; }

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

// A particle's type with what the motion needs of it beyond the type's own fields.
struct STypeInStep {
    int index = -1;
    const RParticleType* type = nullptr;
    float gravityX = 0.0f, gravityY = 0.0f; // the gravity vector, y growing downwards
};

void Bind(STypeInStep& bound, int index)
{
    if (bound.index == index)
        return;
    bound.index = index;
    bound.type = ParticleType_Get(index);
    if (bound.type && bound.type->grav != 0.0f) {
        float s, c;
        DegreeTrig::SinCos(bound.type->gravdir, s, c);
        bound.gravityX = c * bound.type->grav;
        bound.gravityY = -s * bound.type->grav;
    }
}

void Move(RParticle& p, const STypeInStep& bound)
{
    const RParticleType* t = bound.type;
    p.xprev = p.x;
    p.yprev = p.y;
    p.speed += t->spincr;
    if (p.speed <= 0.0f)
        p.speed = 0.0f;
    p.dir += t->dirincr;
    p.ang += t->angincr;
    if (t->grav != 0.0f) {
        float s, c;
        DegreeTrig::SinCos(p.dir, s, c);
        const float vx = c * p.speed + bound.gravityX;
        const float vy = bound.gravityY - s * p.speed;
        float dir;
        if (vx != 0.0f) {
            const float a = DegreeTrig::Atan2(vy, vx);
            dir = a > 0.0f ? 360.0f - a : -a;
        } else {
            dir = vy > 0.0f ? 270.0f : 90.0f;
        }
        p.dir = dir;
        p.speed = std::sqrt(vx * vx + vy * vy);
    }
    const float wd = (float)((p.age + 3 * p.ran) % 24) / 6.0f;
    const float ws = (float)((p.age + 4 * p.ran) % 20) * 0.2f;
    const float speed = p.speed + Wave(ws) * t->sprand;
    float s, c;
    DegreeTrig::SinCos(p.dir + Wave(wd) * t->dirrand, s, c);
    p.x += speed * c;
    p.y -= speed * s;
}

void Reshape(RParticle& p, const RParticleType* t)
{
    p.size += t->sizeincr;
    if (p.size <= 0.0f)
        p.size = 0.0f;
    Compute_Color(&p, t);
    const float f = p.lifetime < 1 ? 1.0f : 2.0f * (float)p.age / (float)p.lifetime;
    p.alpha = f >= 1.0f ? (2.0f - f) * t->alphamiddle + (f - 1.0f) * t->alphaend
                         : (1.0f - f) * t->alphastart + f * t->alphamiddle;
}

// Ages, moves and reshapes every particle, packing the survivors. Particles born in the pass
// are aged in it, to a bounded number of generations, so that a chain of short-lived types that
// spawn each other always ends; a later generation is moved and reshaped but ages in the next
// step.
void StepParticles(RParticleSystem* s)
{
    STypeInStep bound;
    int generation = 0, generationEnd = s->particlesCount;
    int kept = 0, i = 0;
    for (; i < s->particlesCount; ++i) {
        if (i == generationEnd) {
            if (++generation > kParticleGenerationsPerPass)
                break;
            generationEnd = s->particlesCount;
        }
        // The particle goes to its packed place before it changes (a whole copy after changes
        // of single fields would wait for them), and is reached by index: spawning may move
        // the array.
        if (kept != i)
            s->particles[kept] = s->particles[i];
        RParticle* p = &s->particles[kept];
        ++p->age;
        Bind(bound, p->type);
        const RParticleType* t = bound.type;
        if (p->age >= p->lifetime) {
            if (t)
                Spawn(s, p->x, p->y, t->deathtype, t->deathnumber);
            continue;
        }
        if (t && t->stepnumber != 0) {
            if (t->steptype == p->type)
                Error_Show_Action("Error: a particle cannot spawn another of the same type", false);
            else
                Spawn(s, p->x, p->y, t->steptype, t->stepnumber);
            p = &s->particles[kept];
        }
        if (t) {
            Move(*p, bound);
            Reshape(*p, t);
        }
        ++kept;
    }
    for (; i < s->particlesCount; ++i, ++kept) {
        if (kept != i)
            s->particles[kept] = s->particles[i];
        RParticle& p = s->particles[kept];
        Bind(bound, p.type);
        if (bound.type) {
            Move(p, bound);
            Reshape(p, bound.type);
        }
    }
    s->particlesCount = kept;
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
