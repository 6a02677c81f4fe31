// The particle step on single particles: gravity, death before motion, spawning in the step,
// the spawn of a particle's own type, the colour fades and the alpha over a life, and a chain of
// short-lived types that spawn each other at death.
#include "ParticleWorld.h"

#include "core/Colour.h"
#include "core/Errors.h"

#include <functional>

namespace {

using ParticleStep = ParticleWorld;

struct SStepCase {
    const char* name;
    std::function<void(int type)> setUp; // the particle's type, made before the particle
    int steps;
    std::function<void(int system, int type)> check;
    bool destroyType = false; // the type goes once the particle exists
};

TEST_F(ParticleStep, SingleParticleCases)
{
    const SStepCase cases[] = {
        {"gravity on a resting particle", [](int t) { ParticleType_Gravity(t, 0.5f, 270); }, 1,
         [](int s, int) {
             const RParticle& p = Particle(s, 0);
             EXPECT_FLOAT_EQ(p.speed, 0.5f);
             EXPECT_FLOAT_EQ(p.dir, 270);
             EXPECT_FLOAT_EQ(p.x, 10);
             EXPECT_FLOAT_EQ(p.y, 20.5f);
             EXPECT_FLOAT_EQ(p.yprev, 20);
         }},
        {"speed, direction and increments", [](int t) {
             ParticleType_Speed(t, 2, 2, -0.5f, 0);
             ParticleType_Direction(t, 0, 0, 90, 0);
         }, 1,
         [](int s, int) {
             const RParticle& p = Particle(s, 0);
             EXPECT_FLOAT_EQ(p.speed, 1.5f);
             EXPECT_FLOAT_EQ(p.dir, 90);
             EXPECT_NEAR(p.x, 10, 1e-5);
             EXPECT_FLOAT_EQ(p.y, 18.5f);
         }},
        {"a life of 1 dies before it moves", [](int t) {
             ParticleType_Life(t, 1, 1);
             ParticleType_Speed(t, 5, 5, 0, 0);
         }, 1, [](int s, int) { EXPECT_EQ(ParticleSystem_Particles_Count(s), 0); }},
        {"a life of 0 dies in its first step", [](int t) { ParticleType_Life(t, 0, 0); }, 1,
         [](int s, int) { EXPECT_EQ(ParticleSystem_Particles_Count(s), 0); }},
        {"step children are aged in the step they are born", [](int t) {
             const int child = ParticleType_Create();
             ParticleType_Step(t, 2, child);
         }, 1,
         [](int s, int t) {
             ASSERT_EQ(ParticleSystem_Particles_Count(s), 3);
             EXPECT_EQ(Particle(s, 0).type, t);
             for (int i = 1; i < 3; ++i) {
                 EXPECT_EQ(Particle(s, i).type, t + 1);
                 EXPECT_EQ(Particle(s, i).age, 1);
                 EXPECT_FLOAT_EQ(Particle(s, i).x, 10);
             }
         }},
        {"death children appear where the particle died", [](int t) {
             const int child = ParticleType_Create();
             ParticleType_Life(t, 2, 2);
             ParticleType_Speed(t, 3, 3, 0, 0);
             ParticleType_Death(t, 4, child);
         }, 2,
         [](int s, int t) {
             ASSERT_EQ(ParticleSystem_Particles_Count(s), 4);
             EXPECT_EQ(Particle(s, 0).type, t + 1);
             EXPECT_FLOAT_EQ(Particle(s, 0).xprev, 13);
         }},
        {"alpha at half life is the middle", [](int t) {
             ParticleType_Alpha3(t, 1, 0.6f, 0.2f);
             ParticleType_Life(t, 10, 10);
         }, 5, [](int s, int) { EXPECT_FLOAT_EQ(Particle(s, 0).alpha, 0.6f); }},
        {"alpha near the end nears the end value", [](int t) {
             ParticleType_Alpha3(t, 1, 0.6f, 0.2f);
             ParticleType_Life(t, 10, 10);
         }, 9, [](int s, int) { EXPECT_FLOAT_EQ(Particle(s, 0).alpha, 0.2f * 0.6f + 0.8f * 0.2f); }},
        {"alpha at a quarter of the life", [](int t) {
             ParticleType_Alpha3(t, 1, 0.6f, 0.2f);
             ParticleType_Life(t, 8, 8);
         }, 2, [](int s, int) { EXPECT_FLOAT_EQ(Particle(s, 0).alpha, 0.5f * 1 + 0.5f * 0.6f); }},
        {"size grows and never goes below 0", [](int t) { ParticleType_Size(t, 1, 1, -0.4f, 0); }, 3,
         [](int s, int) { EXPECT_FLOAT_EQ(Particle(s, 0).size, 0); }},
        {"a particle of a destroyed type ages but does not move",
         [](int t) { ParticleType_Speed(t, 4, 4, 0, 0); }, 3,
         [](int s, int) {
             EXPECT_EQ(Particle(s, 0).age, 3);
             EXPECT_FLOAT_EQ(Particle(s, 0).x, 10);
         },
         true},
    };
    for (const SStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        INITIALIZE_Particle_Main();
        const int t = ParticleType_Create();
        c.setUp(t);
        const int s = ParticleSystem_Create(-1, true);
        ParticleSystem_Particles_Create(s, 10, 20, t, 1);
        if (c.destroyType)
            ParticleType_Destroy(t);
        for (int i = 0; i < c.steps; ++i)
            ParticleSystem_Update(s);
        c.check(s, t);
    }
}

// A life at the top of the int range saturates where it is drawn as a float: the particle
// lives on instead of dying in its first step.
TEST_F(ParticleStep, LivesAtTheTopOfTheIntRangeSaturate)
{
    const struct {
        int min, max;
        int lowest; // the life drawn is at least this
        bool alive; // after three steps
    } cases[] = {
        {INT32_MAX, INT32_MAX, INT32_MAX, true},
        {INT32_MAX - 100, INT32_MAX, INT32_MAX - 128, true},
        {2000000000, INT32_MAX, 2000000000, true},
        {INT32_MIN, INT32_MIN, INT32_MIN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        INITIALIZE_Particle_Main();
        const int t = ParticleType_Create();
        ParticleType_Life(t, c.min, c.max);
        const int s = SystemWithOne(t);
        EXPECT_GE(Particle(s, 0).lifetime, c.lowest);
        for (int i = 0; i < 3; ++i)
            ParticleSystem_Update(s);
        EXPECT_EQ(ParticleSystem_Particles_Count(s), c.alive ? 1 : 0);
    }
}

TEST_F(ParticleStep, AParticleCannotSpawnItsOwnType)
{
    const int t = ParticleType_Create();
    ParticleType_Step(t, 3, t);
    const int s = ParticleSystem_Create(-1, true);
    ParticleSystem_Particles_Create(s, 0, 0, t, 2);
    KZErrorCapture errors;
    ParticleSystem_Update(s);
    EXPECT_EQ(ParticleSystem_Particles_Count(s), 2);
    EXPECT_EQ(errors.Count(), 2);
    EXPECT_NE(std::string(errors.Text()).find("Error: a particle cannot spawn another of the same type"),
              std::string::npos);
    ParticleSystem_Update(s);
    EXPECT_EQ(errors.Count(), 4);
}

struct SColourCase {
    int mode; // 1 or 2
    int age, life;
    uint32_t expected;
};

TEST_F(ParticleStep, ColourFadesOverTheLife)
{
    const uint32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    const SColourCase cases[] = {
        {1, 0, 8, red},
        {1, 2, 8, Color_Merge(red, green, 0.25f)},
        {1, 4, 8, Color_Merge(red, green, 0.5f)},
        {1, 8, 8, green},
        {1, 20, 8, green},
        {2, 2, 8, Color_Merge(red, green, 0.5f)},
        {2, 4, 8, green},
        {2, 6, 8, Color_Merge(green, blue, 0.5f)},
        {2, 8, 8, blue},
    };
    const int t = ParticleType_Create();
    for (const SColourCase& c : cases) {
        if (c.mode == 1)
            ParticleType_Color2(t, red, green);
        else
            ParticleType_Color3(t, red, green, blue);
        RParticle p{};
        p.type = t;
        p.age = c.age;
        p.lifetime = c.life;
        p.color = 0x123456;
        Compute_Color(&p);
        EXPECT_EQ(p.color, c.expected) << "mode " << c.mode << " age " << c.age;
    }
}

TEST_F(ParticleStep, AnExplicitColourStaysOnlyWithoutAFade)
{
    const int s = ParticleSystem_Create(-1, true);
    const int fixed = ParticleType_Create(), fading = ParticleType_Create();
    ParticleType_Color_Mix(fixed, 0xFF, 0xFF00);
    ParticleType_Color2(fading, 0xFF, 0xFF00);
    ParticleSystem_Particles_Create_Color(s, 0, 0, fixed, 0xABCDEF, 1);
    ParticleSystem_Particles_Create_Color(s, 0, 0, fading, 0xABCDEF, 1);
    ParticleSystem_Update(s);
    EXPECT_EQ(Particle(s, 0).color, 0xABCDEFu);
    EXPECT_EQ(Particle(s, 1).color, Color_Merge(0xFF, 0xFF00, 0.01f));
}

TEST_F(ParticleStep, ADeathChainOfOneStepLivesEndsThePass)
{
    const int a = ParticleType_Create(), b = ParticleType_Create();
    ParticleType_Life(a, 1, 1);
    ParticleType_Life(b, 1, 1);
    ParticleType_Death(a, 1, b);
    ParticleType_Death(b, 1, a);
    const int s = ParticleSystem_Create(-1, true);
    ParticleSystem_Particles_Create(s, 0, 0, a, 1);
    ParticleSystem_Update(s);
    // The first particle and generations 1 to 8 died in the pass; the ninth waits, unaged.
    ASSERT_EQ(ParticleSystem_Particles_Count(s), 1);
    EXPECT_EQ(Particle(s, 0).type, b);
    EXPECT_EQ(Particle(s, 0).age, 0);
    ParticleSystem_Update(s);
    ASSERT_EQ(ParticleSystem_Particles_Count(s), 1);
    EXPECT_EQ(Particle(s, 0).type, a);
}

} // namespace
