// Effect presets: the 35 preset types made once after the script's own, the two systems, the
// particles of an explosion, the speed factor with the lives and growth it scales, rain across
// the room, and clearing.
#include "ParticleWorld.h"

#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

namespace {

class Effects : public ParticleWorld {
protected:
    void SetUp() override
    {
        ParticleWorld::SetUp();
        m_room.m_speed = 30;
        m_room.m_height = 300;
        m_room.m_width = 200;
        Run_Room = &m_room;
        m_savedFps = Fps;
        Fps = 30;
    }
    void TearDown() override
    {
        Run_Room = nullptr;
        Fps = m_savedFps;
        ParticleWorld::TearDown();
    }
    CRoom m_room;
    int m_savedFps = 0;
};

TEST_F(Effects, TheFirstEffectMakesThePresetTypesAfterTheScriptsOwn)
{
    const int n = ParticleType_Create();
    Effect_Create(true, 12, 0, 0, 1, 0);
    EXPECT_EQ(ptcount, n + 1 + kEffectTypeCount);
    for (int i = n + 1; i <= n + kEffectTypeCount; ++i)
        EXPECT_TRUE(ParticleType_Exists(i)) << i;
    EXPECT_TRUE(types_created);
    ASSERT_TRUE(ParticleSystem_Exists(ps_below));
    ASSERT_TRUE(ParticleSystem_Exists(ps_above));
    EXPECT_FLOAT_EQ(ParticleSystem_Get(ps_below)->depth, 100000);
    EXPECT_FLOAT_EQ(ParticleSystem_Get(ps_above)->depth, -100000);
    EXPECT_EQ(ParticleSystem_Particles_Count(ps_below) + ParticleSystem_Particles_Count(ps_above), 0);
    // Made once: later effects reuse them; a destroyed effect system is made again.
    Effect_Create(false, 6, 0, 0, 0, 0);
    EXPECT_EQ(ptcount, n + 1 + kEffectTypeCount);
    ParticleSystem_Destroy(ps_above);
    Effect_Create(false, 6, 0, 0, 0, 0);
    EXPECT_EQ(ParticleSystem_Particles_Count(ps_above), 1);
}

TEST_F(Effects, AnExplosionEndsWithOneBlackCentre)
{
    Effect_Create(false, 0, 40, 50, 1, 0x00FF00);
    const int s = ps_above;
    ASSERT_EQ(ParticleSystem_Particles_Count(s), 21);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Particle(s, i).color, 0x00FF00u) << i;
    EXPECT_EQ(Particle(s, 20).color, 0u);
    EXPECT_NE(Particle(s, 20).type, Particle(s, 0).type);
    EXPECT_FLOAT_EQ(Particle(s, 20).x, 40);
    Effect_Clear();
    EXPECT_EQ(ParticleSystem_Particles_Count(s), 0);
}

TEST_F(Effects, TheSpeedFactorScalesLivesAndGrowth)
{
    const struct {
        int speed, fps;
        float f;
    } cases[] = {{60, 60, 0.5f}, {60, 40, 0.75f}, {30, 30, 1}, {60, 20, 1}, {90, 80, 30.0f / 90}};
    for (const auto& c : cases) {
        m_room.m_speed = c.speed;
        Fps = c.fps;
        EXPECT_FLOAT_EQ(Speed_Factor(), c.f) << c.speed << " at " << c.fps;
    }
    m_room.m_speed = Fps = 60;
    const int first = ParticleType_Create() + 1;
    for (int size : {1, 5}) { // any size but 0 and 2 is medium
        Effect_Create(true, 1, 0, 0, size, 0xFFFFFF);
        const RParticleType* ring = ParticleType_Get(first + 6 + 1);
        EXPECT_EQ(ring->lifemin, 26);
        EXPECT_EQ(ring->lifemax, 30);
        EXPECT_FLOAT_EQ(ring->sizeincr, 0.125f);
        const RParticle& p = Particle(ps_below, ParticleSystem_Particles_Count(ps_below) - 1);
        EXPECT_EQ(p.type, first + 7);
        EXPECT_GE(p.lifetime, 26);
        EXPECT_LE(p.lifetime, 29);
    }
}

TEST_F(Effects, RainFallsFromAboveTheWholeRoom)
{
    Effect_Create(true, 10, 5000, 5000, 2, 0xFF0000);
    ASSERT_EQ(ParticleSystem_Particles_Count(ps_below), 9);
    for (int i = 0; i < 9; ++i) {
        const RParticle& p = Particle(ps_below, i);
        EXPECT_EQ(p.lifetime, 60);
        EXPECT_GE(p.y, -30);
        EXPECT_LT(p.y, -10);
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, 240);
        EXPECT_FLOAT_EQ(p.dir, 260);
    }
}

// Snow lives half the room's height in steps, divided by the speed factor: on the tallest room
// at half speed that passes the int range, and saturates.
TEST_F(Effects, SnowOnTheTallestRoomLivesTheLongestLife)
{
    m_room.m_speed = Fps = 60;
    m_room.m_height = INT32_MAX;
    Effect_Create(true, 11, 0, 0, 0, 0xFFFFFF);
    const int count = ParticleSystem_Particles_Count(ps_below);
    ASSERT_GT(count, 0);
    EXPECT_EQ(Particle(ps_below, 0).lifetime, INT32_MAX);
    ParticleSystem_Update(ps_below);
    EXPECT_EQ(ParticleSystem_Particles_Count(ps_below), count);
}

} // namespace
