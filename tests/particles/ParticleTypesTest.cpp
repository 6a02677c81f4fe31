// Particle types: the creation of one particle replayed draw by draw from a seed, ranges that
// draw nothing, truncated lives, the alpha setters, clearing and the reuse of destroyed slots.
#include "ParticleWorld.h"

namespace {

using ParticleTypes = ParticleWorld;

// Creation and replay share one global generator, so the test creates the particle first, takes
// one more number as a fingerprint, and only then reseeds and draws the expected values in the
// same order. One draw more, fewer or out of place shifts everything after it.
TEST_F(ParticleTypes, AParticleDrawsEveryOpenRangeInOrder)
{
    const int t = ParticleType_Create();
    ParticleType_Speed(t, 1, 3, 0, 0);
    ParticleType_Direction(t, 10, 350, 0, 0);
    ParticleType_Orientation(t, -45, 45, 0, 0, false);
    ParticleType_Life(t, 20, 60);
    ParticleType_Color_RGB(t, 10, 250, 0, 128, 64, 200);
    ParticleType_Size(t, 0.5f, 2, 0, 0);
    ParticleType_Sprite(t, -1, true, false, true);
    ParticleType_Alpha3(t, 0.25f, 0.5f, 1);
    const int s = SystemWithOne(t, 7, 9);
    const uint32_t after = KZRandom();

    // Constructing the replay reseeds the generator the module uses, so the particle and the
    // number after it must already exist here.
    Replay r(kSeed);
    // Declarators of one declaration are evaluated left to right, which keeps the draws in order;
    // as function arguments they would not be.
    const float speed = r.Range(1, 3), dir = r.Range(10, 350), ang = r.Range(-45, 45);
    const int life = (int)r.Range(20, 60);
    const int red = (int)r.Range(10, 250), green = (int)r.Range(0, 128), blue = (int)r.Range(64, 200);
    const float size = r.Range(0.5f, 2);
    const int start = r.Below(10000), phase = r.Below(100000);
    EXPECT_EQ(KZRandom(), after) << "the particle drew exactly the replay's numbers";

    const RParticle& p = Particle(s, 0);
    EXPECT_TRUE(p.alive);
    EXPECT_EQ(p.type, t);
    EXPECT_EQ(p.age, 0);
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.yprev, 9);
    EXPECT_FLOAT_EQ(p.speed, speed);
    EXPECT_FLOAT_EQ(p.dir, dir);
    EXPECT_FLOAT_EQ(p.ang, ang);
    EXPECT_EQ(p.lifetime, life);
    // Red sits in the low byte, then green, then blue.
    EXPECT_EQ(p.color, (uint32_t)(red | green << 8 | blue << 16));
    EXPECT_FLOAT_EQ(p.size, size);
    EXPECT_EQ(p.spritestart, start);
    EXPECT_EQ(p.ran, phase);
    EXPECT_FLOAT_EQ(p.alpha, 0.25f);
}

TEST_F(ParticleTypes, ClosedRangesDrawNothingButTheWigglePhase)
{
    const int t = ParticleType_Create();
    ParticleType_Speed(t, 2, 2, 0, 0);
    ParticleType_Size(t, 0.4f, 0.3f, 0, 0); // a min above the max gives the min
    ParticleType_Color_RGB(t, 10, 10, 20, 20, 30, 30);
    const int s = SystemWithOne(t);
    // Taken before the replay reseeds. It equals the replay's second number only if creation drew
    // exactly once.
    const uint32_t after = KZRandom();

    Replay r(kSeed);
    EXPECT_EQ(Particle(s, 0).ran, r.Below(100000));
    EXPECT_EQ(KZRandom(), after);
    EXPECT_FLOAT_EQ(Particle(s, 0).speed, 2);
    EXPECT_FLOAT_EQ(Particle(s, 0).size, 0.4f);
    // Red 10, green 20 and blue 30 are 0x0A, 0x14 and 0x1E, with red lowest.
    EXPECT_EQ(Particle(s, 0).color, 0x1E140Au);
    // No life was set, so this is the default, and it costs no draw either.
    EXPECT_EQ(Particle(s, 0).lifetime, 100);
}

// A draw is 5 + 5 * R with R below 1, so 9.99 becomes 9 and 10 is out of reach. With 2000
// particles over five values, both ends turn up.
TEST_F(ParticleTypes, LivesAreTruncatedSoTheMaximumIsNeverReached)
{
    const int t = ParticleType_Create();
    ParticleType_Life(t, 5, 10);
    const int s = ParticleSystem_Create(-1, true);
    ParticleSystem_Particles_Create(s, 0, 0, t, 2000);
    // Both start outside the expected lives, so an empty system fails the checks.
    int low = 100, high = 0;
    for (int i = 0; i < ParticleSystem_Particles_Count(s); ++i) {
        low = std::min(low, Particle(s, i).lifetime);
        high = std::max(high, Particle(s, i).lifetime);
    }
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 9);
}

TEST_F(ParticleTypes, AlphaSettersFillStartMiddleAndEnd)
{
    const int t = ParticleType_Create();
    const RParticleType* type = ParticleType_Get(t);
    ParticleType_Alpha2(t, 1, 0);
    // The two-value setter puts the middle halfway: (1 + 0) / 2 = 0.5.
    EXPECT_EQ((std::vector<float>{type->alphastart, type->alphamiddle, type->alphaend}),
              (std::vector<float>{1, 0.5f, 0}));
    ParticleType_Alpha1(t, 0.3f);
    EXPECT_EQ((std::vector<float>{type->alphastart, type->alphamiddle, type->alphaend}),
              (std::vector<float>{0.3f, 0.3f, 0.3f}));
}

TEST_F(ParticleTypes, ClearingKeepsTheBlendAndTheLastThreeColourWords)
{
    const int t = ParticleType_Create();
    ParticleType_Color_HSV(t, 1, 2, 3, 4, 5, 6);
    ParticleType_Blend(t, true);
    // Life and sprite get values unlike the defaults, so the checks below can tell a reset from a
    // setter that did nothing.
    ParticleType_Life(t, 3, 4);
    ParticleType_Sprite(t, 7, false, true, true);
    ParticleType_Clear(t);
    const RParticleType* type = ParticleType_Get(t);
    EXPECT_TRUE(type->additiveblend);
    EXPECT_EQ(type->colmode, 0);
    EXPECT_EQ((std::vector<uint32_t>(type->colpar, type->colpar + 6)),
              (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 4, 5, 6}));
    EXPECT_EQ(type->lifemin, 100);
    EXPECT_EQ(type->sprite, -1);
    EXPECT_TRUE(type->animate);
    // Shape after sprite draws the shape again.
    ParticleType_Sprite(t, 3, true, false, false);
    ParticleType_Shape(t, 4);
    EXPECT_EQ(type->sprite, -1);
}

TEST_F(ParticleTypes, ADestroyedSlotIsReusedAndBadIndicesAreIgnored)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ParticleType_Create(), i);
    ParticleType_Destroy(2);
    EXPECT_FALSE(ParticleType_Exists(2));
    // The freed index 2 is filled before the table grows, so the next creation gets 5.
    EXPECT_EQ(ParticleType_Create(), 2);
    EXPECT_EQ(ParticleType_Create(), 5);
    // Types 0 to 5 exist by now, which makes 6 the first index past the end.
    for (int bad : {-1, 6, 1 << 30}) {
        EXPECT_FALSE(ParticleType_Exists(bad));
        ParticleType_Life(bad, 1, 2);
        ParticleType_Destroy(bad);
        ParticleType_Clear(bad);
    }
    ParticleType_DestroyAll();
    EXPECT_EQ(ptcount, 0);
    EXPECT_EQ(ParticleType_Create(), 0);
}

} // namespace
