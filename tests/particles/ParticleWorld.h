// The fixture of the particle unit tests: the module started afresh in the legacy mode (no layer
// elements, no running room), the generator seeded, and readers of one system's particles; a
// replay of the generator for the expected values.
#pragma once

#include "core/GameFlags.h"
#include "core/Random.h"
#include "particles/Particles.h"
#include "particles/ParticleSystems.h"

#include <gtest/gtest.h>

class ParticleWorld : public testing::Test {
protected:
    void SetUp() override
    {
        g_isTolvar = false;
        INITIALIZE_Particle_Main();
        InitRandom(kSeed);
    }
    void TearDown() override { INITIALIZE_Particle_Main(); }

    // Particle i of a system.
    static RParticle Particle(int system, int i) { return ParticleArrays_Get(ParticleSystem_Get(system)->particles, i); }
    // A system holding one particle of the type at (x, y).
    static int SystemWithOne(int type, float x = 0.0f, float y = 0.0f)
    {
        const int s = ParticleSystem_Create(-1, true);
        ParticleSystem_Particles_Create(s, x, y, type, 1);
        return s;
    }

    static constexpr uint32_t kSeed = 2101988;
};

// Replays the generator from a seed: the next uniform value in [0, 1), a range value drawn as
// types draw them, and the next integer below n.
class Replay {
public:
    explicit Replay(uint32_t seed) { InitRandom(seed); }
    double R() { return fKZRandom(1.0); }
    float Range(float min, float max) { return max - min > 0.0f ? (float)(min + (max - min) * R()) : min; }
    int Below(int n) { return (int)KZRandom(n); }
};
