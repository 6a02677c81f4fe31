// The particle step: the life pass (age, death and spawning), the motion pass (increments,
// gravity, wiggles), the shape pass (size, colour, alpha), then the emitters' streams. Particles
// of a type that no longer exists still age and die but do not move or change.

#include "particles/ParticleSystems.h"

#include "core/Errors.h"
#include "core/Random.h"
#include "particles/Particles.h"
#include "particles/ParticleSystemsInternal.h"
#include "vm/Profiler.h"

#include <cmath>

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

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

// Ages every particle, lets it die and spawn. Particles born in the pass are aged in it, to a
// bounded number of generations, so a chain of short-lived types that spawn each other always
// ends; a later generation waits for the next step.
void LifePass(RParticleSystem* s)
{
    int generation = 0, generationEnd = s->particlesCount;
    for (int i = 0; i < s->particlesCount; ++i) {
        if (i == generationEnd) {
            if (++generation > kParticleGenerationsPerPass)
                break;
            generationEnd = s->particlesCount;
        }
        RParticle* p = &s->particles[i];
        ++p->age;
        const int type = p->type;
        const float x = p->x, y = p->y;
        const RParticleType* t = ParticleType_Get(type);
        if (p->age >= p->lifetime) {
            p->alive = false;
            if (t)
                Spawn(s, x, y, t->deathtype, t->deathnumber);
            continue;
        }
        if (!t || t->stepnumber == 0)
            continue;
        if (t->steptype == type) {
            Error_Show_Action("Error: a particle cannot spawn another of the same type", false);
            continue;
        }
        Spawn(s, x, y, t->steptype, t->stepnumber);
    }
    int kept = 0;
    for (int i = 0; i < s->particlesCount; ++i)
        if (s->particles[i].alive)
            s->particles[kept++] = s->particles[i];
    s->particlesCount = kept;
}

void Move(RParticle* p, const RParticleType* t)
{
    p->xprev = p->x;
    p->yprev = p->y;
    p->speed += t->spincr;
    if (p->speed <= 0.0f)
        p->speed = 0.0f;
    p->dir += t->dirincr;
    p->ang += t->angincr;
    if (t->grav != 0.0f) {
        const double g = t->gravdir * kDegToRad, d = p->dir * kDegToRad;
        const double vx = std::cos(d) * p->speed + std::cos(g) * t->grav;
        const double vy = -std::sin(g) * t->grav - std::sin(d) * p->speed;
        double dir;
        if (vx != 0.0) {
            const double a = std::atan2(vy, vx) / kDegToRad;
            dir = a > 0.0 ? 360.0 - a : -a;
        } else {
            dir = vy > 0.0 ? 270.0 : 90.0;
        }
        dir -= 360.0 * std::floor(dir / 360.0);
        p->dir = (float)dir;
        p->speed = (float)std::sqrt(vx * vx + vy * vy);
    }
    const float wd = (float)((p->age + 3 * p->ran) % 24) / 6.0f;
    const float ws = (float)((p->age + 4 * p->ran) % 20) * 0.2f;
    const float speed = p->speed + Wave(ws) * t->sprand;
    const double dir = (p->dir + Wave(wd) * t->dirrand) * kDegToRad;
    p->x += (float)(speed * std::cos(dir));
    p->y -= (float)(speed * std::sin(dir));
}

void Reshape(RParticle* p, const RParticleType* t)
{
    p->size += t->sizeincr;
    if (p->size <= 0.0f)
        p->size = 0.0f;
    Compute_Color(p);
    const float f = p->lifetime < 1 ? 1.0f : 2.0f * (float)p->age / (float)p->lifetime;
    p->alpha = f >= 1.0f ? (2.0f - f) * t->alphamiddle + (f - 1.0f) * t->alphaend
                         : (1.0f - f) * t->alphastart + f * t->alphamiddle;
}

} // namespace

void ParticleSystem_Update(int index)
{
    RParticleSystem* s = ParticleSystem_Get(index);
    if (!s)
        return;
    LifePass(s);
    for (int i = 0; i < s->particlesCount; ++i)
        if (const RParticleType* t = ParticleType_Get(s->particles[i].type))
            Move(&s->particles[i], t);
    for (int i = 0; i < s->particlesCount; ++i)
        if (const RParticleType* t = ParticleType_Get(s->particles[i].type))
            Reshape(&s->particles[i], t);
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
