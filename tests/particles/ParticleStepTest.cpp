// The particle step on single particles: gravity, a direction far beyond a turn, death before
// motion, spawning in the step, the spawn of a particle's own type, the colour fades and the
// alpha over a life, and a chain of short-lived types that spawn each other at death; crowds (in
// lanes of four and of eight), and runs of types with deaths among them, moving as the rule
// gives in double precision; wiggle phases at any age; the same particles from lanes of four and
// of eight; and a type that doubles at every death held by the system's cap.
#include "ParticleWorld.h"

#include "core/Colour.h"
#include "core/Errors.h"
#include "particles/ParticleSystemsInternal.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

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
        {"a direction far beyond a turn", [](int t) {
             ParticleType_Speed(t, 1, 1, 0, 0);
             ParticleType_Direction(t, 0x1p40f, 0x1p40f, 0, 0); // 3054198966 turns and 16 degrees
         }, 1,
         [](int s, int) {
             const RParticle& p = Particle(s, 0);
             EXPECT_NEAR(p.x, 10 + std::cos(16 * std::numbers::pi / 180), 1e-5);
             EXPECT_NEAR(p.y, 20 - std::sin(16 * std::numbers::pi / 180), 1e-5);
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

// A type whose step would spawn its own type spawns nothing, reported once per type and step
// however many of its particles live.
TEST_F(ParticleStep, AParticleCannotSpawnItsOwnType)
{
    const struct {
        int types;     // self-spawning types, each with count particles
        int count;
    } cases[] = {{1, 2}, {1, 100000}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.types) + " x " + std::to_string(c.count));
        INITIALIZE_Particle_Main();
        const int s = ParticleSystem_Create(-1, true);
        for (int k = 0; k < c.types; ++k) {
            const int t = ParticleType_Create();
            ParticleType_Step(t, 3, t);
            ParticleSystem_Particles_Create(s, 0, 0, t, c.count);
        }
        for (int step = 1; step <= 2; ++step) {
            KZErrorCapture errors;
            ParticleSystem_Update(s);
            EXPECT_EQ(ParticleSystem_Particles_Count(s), c.types * c.count);
            EXPECT_EQ(errors.Count(), c.types) << "step " << step;
            EXPECT_NE(std::string(errors.Text()).find("Error: a particle cannot spawn another of the same type"),
                      std::string::npos);
        }
    }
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

// The motion rule in double precision, as the engine computed it before single precision: the
// reference the single-precision step must agree with.
void ReferenceMove(RParticle& p, const RParticleType& t)
{
    constexpr double toRad = 3.14159265358979323846 / 180.0;
    auto wave = [](float v) { return (v <= 2.0f ? v : 4.0f - v) - 1.0f; };
    ++p.age;
    p.speed = std::max(0.0f, p.speed + t.spincr);
    p.dir += t.dirincr;
    if (t.grav != 0.0f) {
        const double g = t.gravdir * toRad, d = p.dir * toRad;
        const double vx = std::cos(d) * p.speed + std::cos(g) * t.grav;
        const double vy = -std::sin(g) * t.grav - std::sin(d) * p.speed;
        double dir;
        if (vx != 0.0) {
            const double a = std::atan2(vy, vx) / toRad;
            dir = a > 0.0 ? 360.0 - a : -a;
        } else {
            dir = vy > 0.0 ? 270.0 : 90.0;
        }
        p.dir = (float)(dir - 360.0 * std::floor(dir / 360.0));
        p.speed = (float)std::sqrt(vx * vx + vy * vy);
    }
    const float wd = (float)((p.age + 3 * p.ran) % 24) / 6.0f;
    const float ws = (float)((p.age + 4 * p.ran) % 20) * 0.2f;
    const float speed = p.speed + wave(ws) * t.sprand;
    const double dir = (p.dir + wave(wd) * t.dirrand) * toRad;
    p.x += (float)(speed * std::cos(dir));
    p.y -= (float)(speed * std::sin(dir));
}

// The lane widths the step can be limited to here: 4, and 8 where the processor has AVX2.
std::vector<int> LaneWidths()
{
    std::vector<int> widths{4};
    if (ParticleSystem_LimitLanes(8) == 8)
        widths.push_back(8);
    return widths;
}

// Steps in lanes of at most the width while it lives.
struct SLaneLimit {
    explicit SLaneLimit(int width) { ParticleSystem_LimitLanes(width); }
    ~SLaneLimit() { ParticleSystem_LimitLanes(8); }
};

TEST_F(ParticleStep, CrowdsMoveAsTheRuleGivesInDoublePrecision)
{
    const struct {
        const char* name;
        float grav, gravdir, dirincr, dirrand, sprand;
    } cases[] = {
        {"gravity, turning and wiggles", 0.05f, 270, 0.5f, 10, 0.5f},
        {"strong gravity sideways", 0.7f, 30, 0, 0, 0},
        {"turning without gravity", 0, 270, 7.5f, 25, 1},
        {"gravity upwards against wiggles", 0.2f, 90, -3, 40, 2},
    };
    for (int width : LaneWidths()) {
        const SLaneLimit lanes(width);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", lanes of " + std::to_string(width));
            INITIALIZE_Particle_Main();
            const int t = ParticleType_Create();
            ParticleType_Life(t, 1 << 30, 1 << 30);
            ParticleType_Speed(t, 0, 4, 0.01f, c.sprand);
            ParticleType_Direction(t, 0, 360, c.dirincr, c.dirrand);
            ParticleType_Gravity(t, c.grav, c.gravdir);
            const int s = ParticleSystem_Create(-1, true);
            ParticleSystem_Particles_Create(s, 400, 300, t, 500);
            std::vector<RParticle> reference;
            for (int i = 0; i < 500; ++i)
                reference.push_back(Particle(s, i));
            double worst = 0.0, firstStep = 0.0;
            for (int step = 0; step < 200; ++step) {
                if (step == 1)
                    firstStep = worst;
                ParticleSystem_Update(s);
                for (size_t i = 0; i < reference.size(); ++i) {
                    ReferenceMove(reference[i], *ParticleType_Get(t));
                    const RParticle& p = Particle(s, (int)i);
                    // Relative to the coordinates' size: single precision keeps about 7 digits.
                    const double size = std::max({1.0, std::fabs((double)reference[i].x), std::fabs((double)reference[i].y)});
                    worst = std::max({worst, std::fabs((double)p.x - reference[i].x) / size,
                                      std::fabs((double)p.y - reference[i].y) / size});
                }
            }
            // A step agrees to a few units in the last place of a float, and 200 steps of them,
            // each rounding to single precision, to a few in a hundred thousand (a wrong rule is
            // off by whole pixels).
            EXPECT_LT(firstStep, 4e-7);
            EXPECT_LT(worst, 5e-5);
        }
    }
}

TEST_F(ParticleStep, RunsOfTypesWithDeathsMoveAsTheRuleGives)
{
    // Two types in runs of many lengths, with lives that end inside runs: the survivors keep
    // their order and each moves by its own type's rule, whichever lane it lands in.
    const int turning = ParticleType_Create(), falling = ParticleType_Create();
    ParticleType_Speed(turning, 0, 4, 0.01f, 1);
    ParticleType_Direction(turning, 0, 360, 7.5f, 25);
    ParticleType_Speed(falling, 1, 2, 0, 0);
    ParticleType_Direction(falling, 0, 360, 0, 0);
    ParticleType_Gravity(falling, 0.3f, 250);
    ParticleType_Life(turning, 2, 60);
    ParticleType_Life(falling, 2, 60);
    const int s = ParticleSystem_Create(-1, true);
    for (int k = 0; k < 60; ++k)
        ParticleSystem_Particles_Create(s, 10.0f * k, 5.0f * k, k % 2 ? falling : turning, 1 + k % 9);
    std::vector<RParticle> reference;
    for (int i = 0; i < ParticleSystem_Particles_Count(s); ++i)
        reference.push_back(Particle(s, i));
    for (int step = 0; step < 40; ++step) {
        ParticleSystem_Update(s);
        std::vector<RParticle> survivors;
        for (RParticle p : reference) {
            ReferenceMove(p, *ParticleType_Get(p.type));
            if (p.age < p.lifetime)
                survivors.push_back(p);
        }
        reference = survivors;
        ASSERT_EQ(ParticleSystem_Particles_Count(s), (int)reference.size()) << "step " << step;
        for (size_t i = 0; i < reference.size(); ++i) {
            const RParticle p = Particle(s, (int)i), &r = reference[i];
            ASSERT_EQ(p.type, r.type) << "step " << step << " particle " << i;
            ASSERT_EQ(p.age, r.age) << "step " << step << " particle " << i;
            const double size = std::max({1.0, std::fabs((double)r.x), std::fabs((double)r.y)});
            ASSERT_LT(std::max(std::fabs(p.x - r.x), std::fabs(p.y - r.y)) / size, 5e-5)
                << "step " << step << " particle " << i;
        }
    }
    EXPECT_GT(reference.size(), 0u);
}

TEST_F(ParticleStep, WigglesFollowTheirPhaseAtAnyAge)
{
    // The speed wiggle moves a resting particle heading at 0 degrees by wave(s) along x, the
    // direction wiggle a particle of speed 1 by sin(wave(d) * 90) up the screen; phases from
    // ages up to the longest life, in exact integer arithmetic.
    const auto wave = [](double v) { return (v <= 2.0 ? v : 4.0 - v) - 1.0; };
    const int speedWiggle = ParticleType_Create(), directionWiggle = ParticleType_Create();
    ParticleType_Speed(speedWiggle, 0, 0, 0, 1);
    ParticleType_Speed(directionWiggle, 1, 1, 0, 0);
    ParticleType_Direction(directionWiggle, 0, 0, 0, 90);
    const int ages[] = {0, 999, 65535, 1 << 20, 2147483647 - 2};
    const int32_t ran = 77777;
    for (int type : {speedWiggle, directionWiggle}) {
        const int s = ParticleSystem_Create(-1, true);
        ParticleSystem_Particles_Create(s, 0, 0, type, (int)std::size(ages));
        const SParticleArrays& a = ParticleSystem_Get(s)->particles;
        for (size_t i = 0; i < std::size(ages); ++i) {
            a.age[i] = ages[i];
            a.lifetime[i] = 2147483647;
            a.ran[i] = ran;
        }
        ParticleSystem_Update(s);
        for (size_t i = 0; i < std::size(ages); ++i) {
            const int64_t age = (int64_t)ages[i] + 1;
            SCOPED_TRACE(age);
            if (type == speedWiggle) {
                EXPECT_FLOAT_EQ(a.x[i], (float)wave((double)((age + 4 * ran) % 20) * 0.2));
            } else {
                const double turn = wave((double)((age + 3 * ran) % 24) / 6.0) * 90.0;
                EXPECT_NEAR(a.y[i], -std::sin(turn * 3.14159265358979323846 / 180.0), 1e-6);
            }
        }
    }
}

TEST_F(ParticleStep, NarrowAndWideLanesGiveTheSameParticles)
{
    // Every kind of motion and fade, in runs that leave lanes over, with deaths, stepped in
    // lanes of four and of eight (where the processor has them) from the same start.
    if (LaneWidths().back() < 8)
        GTEST_SKIP() << "the processor has no lanes of eight";
    const auto stepped = [](int width) {
        const SLaneLimit lanes(width);
        INITIALIZE_Particle_Main();
        InitRandom(kSeed);
        const int s = ParticleSystem_Create(-1, true);
        for (int k = 0; k < 12; ++k) {
            const int t = ParticleType_Create();
            ParticleType_Life(t, 3, 40);
            ParticleType_Speed(t, 0, 3, 0.02f, k % 2 ? 0.5f : 0.0f);
            ParticleType_Direction(t, 0, 360, 1.5f, k % 2 ? 12.0f : 0.0f);
            ParticleType_Gravity(t, k % 4 < 2 ? 0.2f : 0.0f, 300);
            ParticleType_Size(t, 0.5f, 1, -0.01f, 0);
            ParticleType_Orientation(t, 0, 360, 2, 0, false);
            ParticleType_Alpha3(t, 1, 0.5f, 0.1f);
            if (k % 3 == 1)
                ParticleType_Color2(t, 0x204060, 0xF0C080);
            else if (k % 3 == 2)
                ParticleType_Color3(t, 0xFF, 0xFF00, 0xFF0000);
            ParticleSystem_Particles_Create(s, 50.0f * k, 400.0f - 20.0f * k, t, 5 + 7 * k);
        }
        for (int step = 0; step < 30; ++step)
            ParticleSystem_Update(s);
        std::vector<RParticle> particles;
        for (int i = 0; i < ParticleSystem_Particles_Count(s); ++i)
            particles.push_back(Particle(s, i));
        return particles;
    };
    const std::vector<RParticle> narrow = stepped(4), wide = stepped(8);
    ASSERT_EQ(narrow.size(), wide.size());
    ASSERT_GT(narrow.size(), 0u);
    for (size_t i = 0; i < narrow.size(); ++i) {
        const RParticle &a = narrow[i], &b = wide[i];
        const bool same = a.type == b.type && a.age == b.age && a.x == b.x && a.y == b.y && a.xprev == b.xprev &&
                          a.yprev == b.yprev && a.speed == b.speed && a.dir == b.dir && a.ang == b.ang &&
                          a.color == b.color && a.alpha == b.alpha && a.size == b.size;
        ASSERT_TRUE(same) << "particle " << i;
    }
}

TEST_F(ParticleStep, ATypeThatDoublesAtEveryDeathIsHeldByTheCap)
{
    const int t = ParticleType_Create();
    ParticleType_Life(t, 1, 1);
    ParticleType_Death(t, 2, t);
    const int s = SystemWithOne(t);
    int most = 0;
    for (int step = 0; step < 8; ++step) {
        ParticleSystem_Update(s);
        const RParticleSystem* system = ParticleSystem_Get(s);
        EXPECT_LE(system->particlesCount, kParticleSystemMaxParticles) << step;
        EXPECT_LE(system->particlesCapacity, kParticleSystemMaxParticles) << step;
        most = std::max(most, system->particlesCount);
        if (system->particlesCount == 0)
            ParticleSystem_Particles_Create(s, 0, 0, t, 1);
    }
    EXPECT_GT(most, 0);

    // The array grows by doubling: adding one at a time, a few sizes in all.
    const int u = ParticleType_Create();
    ParticleType_Life(u, 1 << 30, 1 << 30);
    const int big = ParticleSystem_Create(-1, true);
    std::set<int> capacities;
    for (int i = 0; i < 20000; ++i) {
        ParticleSystem_Particles_Create(big, 0, 0, u, 1);
        capacities.insert(ParticleSystem_Get(big)->particlesCapacity);
    }
    EXPECT_LE(capacities.size(), 10u);
    ParticleSystem_Particles_Create(big, 0, 0, u, kParticleSystemMaxParticles - 20000);
    ParticleSystem_Particles_Create(big, 0, 0, u, 1);
    EXPECT_EQ(ParticleSystem_Particles_Count(big), kParticleSystemMaxParticles) << "filled to the cap, no further";
}

} // namespace
