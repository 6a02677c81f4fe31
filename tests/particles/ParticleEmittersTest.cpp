// Emitters: a chance burst replayed from a seed, the points of every region shape under every
// distribution, streams, slot reuse and the stream messages.
#include "ParticleWorld.h"

#include "support/ErrorLines.h"

#include <cmath>

namespace {

using ParticleEmitters = ParticleWorld;

TEST_F(ParticleEmitters, AChanceBurstCreatesTheReplaysParticles)
{
    const int t = ParticleType_Create();
    const int s = ParticleSystem_Create(-1, true);
    const int e = ParticleSystem_Emitter_Create(s);
    ParticleSystem_Emitter_Region(s, e, 0, 100, 0, 50, 0, 0);
    // A negative number is a chance: each of the 400 bursts creates one particle with a
    // probability of one in four.
    for (int i = 0; i < 400; ++i)
        ParticleSystem_Emitter_Burst(s, e, t, -4);

    // The replay must draw in the emitter's order: the chance, x, y, then the wiggle phase. One
    // draw more or less shifts all later values.
    Replay r(kSeed);
    std::vector<std::pair<float, float>> expected;
    for (int i = 0; i < 400; ++i) {
        if (r.Below(-4) != 0)
            continue;
        // Separate declarators fix the order, x before y. As two arguments of emplace_back the
        // draws could happen in either order.
        const float rx = (float)r.R(), ry = (float)r.R();
        expected.emplace_back(100 * rx, 50 * ry);
        r.Below(100000); // the particle's wiggle phase
    }
    // Fatal on a mismatch, since the loop below indexes the particles by the expected count.
    ASSERT_EQ(ParticleSystem_Particles_Count(s), (int)expected.size());
    // 400 bursts at one in four average 100 particles with a deviation of about 9. The limits
    // catch a wrong chance that the replay and the emitter might share.
    EXPECT_GT(expected.size(), 70u);
    EXPECT_LT(expected.size(), 130u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(Particle(s, (int)i).x, expected[i].first);
        EXPECT_FLOAT_EQ(Particle(s, (int)i).y, expected[i].second);
    }
}

TEST_F(ParticleEmitters, PointsStayInsideTheirRegionUnderEveryDistribution)
{
    const int t = ParticleType_Create();
    const int s = ParticleSystem_Create(-1, true);
    const int e = ParticleSystem_Emitter_Create(s);
    // Region (10, 50) x (20, 40): centre (30, 30), half sizes 20 and 10.
    for (int shape = 0; shape < 4; ++shape)
        for (int distribution = 0; distribution < 3; ++distribution) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " distribution " << distribution);
            // Starting empty makes indexes 0 to 299 belong to the current shape and distribution.
            ParticleSystem_Particles_Clear(s);
            ParticleSystem_Emitter_Region(s, e, 10, 50, 20, 40, shape, distribution);
            ParticleSystem_Emitter_Burst(s, e, t, 300);
            ASSERT_EQ(ParticleSystem_Particles_Count(s), 300);
            for (int i = 0; i < 300; ++i) {
                // Scales the region to the square from -1 to 1, so x = 50 gives u = 1 and y = 20
                // gives v = -1. Shape 0 needs no check beyond these bounds.
                const float u = (Particle(s, i).x - 30) / 20, v = (Particle(s, i).y - 30) / 10;
                ASSERT_LE(std::fabs(u), 1.0f);
                ASSERT_LE(std::fabs(v), 1.0f);
                if (shape == 1) {
                    // The ellipse becomes the unit circle in these coordinates; the small excess
                    // allows for float rounding.
                    ASSERT_LE(u * u + v * v, 1.0001f);
                } else if (shape == 2) {
                    // A diamond with its tips at the middle of each side of the region.
                    ASSERT_LE(std::fabs(u) + std::fabs(v), 1.0001f);
                } else if (shape == 3) {
                    // A line from corner (10, 20) to corner (50, 40), on which both scaled
                    // coordinates are equal.
                    ASSERT_NEAR(u, v, 1e-4);
                }
            }
        }
}

TEST_F(ParticleEmitters, AStreamAddsItsNumberEveryStep)
{
    const int t = ParticleType_Create();
    const int s = ParticleSystem_Create(-1, true);
    const int e = ParticleSystem_Emitter_Create(s);
    ParticleSystem_Emitter_Region(s, e, 0, 10, 0, 10, 0, 0);
    ParticleSystem_Emitter_Stream(s, e, t, 3);
    for (int step = 1; step <= 4; ++step) {
        ParticleSystem_Update(s);
        // The exact multiple also relies on no particle dying within these four steps.
        EXPECT_EQ(ParticleSystem_Particles_Count(s), 3 * step);
    }
    // With automatic update off the frame's pass leaves it alone.
    ParticleSystem_AutomaticUpdate(s, false);
    ParticleSystem_UpdateAll();
    EXPECT_EQ(ParticleSystem_Particles_Count(s), 12);
    // A destroyed emitter keeps its slot and streams nothing.
    ParticleSystem_Emitter_Destroy(s, e);
    // A direct update works even with automatic update off, so the unchanged count is due to the
    // destroyed emitter.
    ParticleSystem_Update(s);
    EXPECT_EQ(ParticleSystem_Particles_Count(s), 12);
}

TEST_F(ParticleEmitters, ANumberBeyondWhatCanBeStoredCreatesNothing)
{
    const int t = ParticleType_Create();
    const int s = ParticleSystem_Create(-1, true);
    const int e = ParticleSystem_Emitter_Create(s);
    // The request is refused as a whole, not cut down to what fits, both through an emitter and
    // directly.
    ParticleSystem_Emitter_Burst(s, e, t, 0x7FFFFFFF);
    ParticleSystem_Particles_Create(s, 0, 0, t, 0x7FFFFFFF);
    EXPECT_EQ(ParticleSystem_Particles_Count(s), 0);
    // A small burst afterwards shows that the refused requests left the system and the emitter
    // usable.
    ParticleSystem_Emitter_Burst(s, e, t, 2);
    EXPECT_EQ(ParticleSystem_Particles_Count(s), 2);
}

TEST_F(ParticleEmitters, SlotsAreReusedAndStreamsReportWhatIsMissing)
{
    const int s = ParticleSystem_Create(-1, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ParticleSystem_Emitter_Create(s), i);
    ParticleSystem_Emitter_Destroy(s, 0);
    EXPECT_FALSE(ParticleSystem_Emitter_Exists(s, 0));
    // The freed slot 0 is taken again before the list grows to a fourth slot.
    EXPECT_EQ(ParticleSystem_Emitter_Create(s), 0);
    EXPECT_EQ(ParticleSystem_Emitter_Create(s + 1), -1);

    ErrorLines lines(dbg_csol);
    ParticleSystem_Emitter_Stream(s + 1, 0, 0, 1);
    // Slots 0 to 2 exist, so 3 is the first index past the list.
    ParticleSystem_Emitter_Stream(s, 3, 0, 1);
    ParticleSystem_Emitter_Stream(s, -1, 0, 1);
    ParticleSystem_Particles_Create(s + 1, 0, 0, 0, 1);
    // This test creates no particle type, so 7 names none.
    ParticleSystem_Particles_Create(s, 0, 0, 7, 1);
    // An index past the list is reported; a negative one is ignored quietly.
    EXPECT_EQ(lines.Text(), "part_emitter_stream :: particle system does not exist!\n"
                            "part_emitter_stream :: specified emitter does not exist\n"
                            "part_particles_create :: particle system does not exist!\n"
                            "part_particles_create :: particle type does not exist!\n");
    EXPECT_EQ(ParticleSystem_Particles_Count(s), 0);
}

} // namespace
