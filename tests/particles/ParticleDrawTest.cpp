// Particle drawing on a recording OpenGL: the built-in shape quad (whole-pixel centre, corners,
// turned corners, texture coordinates, colour word, the size wiggle up to the longest life), the
// blend switches between additive and normal types, the draw order, and the depth queries of
// room drawing.
#include "ParticleWorld.h"

#include "render/RomDisk.h"
#include "render/Draw3D.h"
#include "render/FakeGLTest.h"
#include "render/RenderStateManager.h"

#include <vector>

namespace {

class ParticleDraw : public FakeGLTest {
protected:
    void SetUp() override
    {
        FakeGLTest::SetUp();
        g_isTolvar = false;
        INITIALIZE_Particle_Main();
        RomDisk::Init(g_RomDisk);
        Part_CreateTextures();
        system = ParticleSystem_Create(-1, true);
        GR_Depth = 0.0f;
        gl.Clear();
    }
    void TearDown() override
    {
        FINALIZE_Particle_Main();
        FakeGLTest::TearDown();
    }
    // A type of a built-in shape with no wiggles, and one particle of it at (x, y) (its index).
    int Shape(int shape = 1)
    {
        const int t = ParticleType_Create();
        ParticleType_Shape(t, shape);
        return t;
    }
    int Add(int type, float x, float y)
    {
        ParticleSystem_Particles_Create(system, x, y, type, 1);
        return ParticleSystem_Particles_Count(system) - 1;
    }
    int system = -1;
};

TEST_F(ParticleDraw, AShapeIsOneQuadCentredOnTheWholePixel)
{
    const int t = Shape();
    ParticleType_Scale(t, 1, 0.5f);
    Add(t, 10.7f, 20.2f);
    GR_Depth = 7;
    ParticleSystem_Draw(system);
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // TL, TR, BR, BR, BL, TL with their texture corners.
    const float xs[6] = {-22, 42, 42, 42, -22, -22}, ys[6] = {4, 4, 36, 36, 36, 4};
    const float us[6] = {0, 1, 1, 1, 0, 0}, vs[6] = {0, 0, 1, 1, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(v[i].y, ys[i]) << i;
        EXPECT_FLOAT_EQ(v[i].u, us[i]) << i;
        EXPECT_FLOAT_EQ(v[i].v, vs[i]) << i;
    }
}

TEST_F(ParticleDraw, ATurnedParticleTurnsItsCornersAboutTheCentre)
{
    const int t = Shape();
    ParticleType_Scale(t, 1, 0.5f);
    ParticleType_Orientation(t, 90, 90, 0, 0, false);
    Add(t, 100, 100);
    ParticleSystem_Position(system, 3, -2);
    ParticleSystem_Draw(system);
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // At 90 degrees a corner (dx, dy) lands at (cx + dy, cy - dx); the centre is (103, 98).
    const float xs[6] = {87, 87, 119, 119, 119, 87}, ys[6] = {130, 66, 66, 66, 130, 130};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(v[i].x, xs[i], 1e-4) << i;
        EXPECT_NEAR(v[i].y, ys[i], 1e-4) << i;
    }
}

TEST_F(ParticleDraw, TheColourWordCarriesTheAlphaAboveTheColour)
{
    const struct {
        float alpha;
        uint32_t colour, word;
    } cases[] = {
        {0.5f, 0x123456, 0x7F123456},
        {1.0f, 0xFF00FF, 0xFFFF00FF},
        {2.5f, 0x000001, 0xFF000001},
        {-1.0f, 0xABCDEF, 0x00ABCDEF},
        {0.0f, 0xFFFFFFFF, 0x00FFFFFF},
    };
    const int t = Shape();
    for (const auto& c : cases) {
        const int i = Add(t, 0, 0);
        const SParticleArrays& particles = ParticleSystem_Get(system)->particles;
        particles.alpha[i] = c.alpha;
        particles.color[i] = c.colour;
    }
    ParticleSystem_Draw(system);
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(v[6 * i].colour, cases[i].word) << i;
}

TEST_F(ParticleDraw, TheSizeWiggleFollowsItsPhaseUpToTheLongestLife)
{
    // Drawn size = size + wave(((age + phase) mod 16) * 0.25) * wiggle, the phase taken in
    // exact integer arithmetic even where age + phase passes the int range.
    const int t = Shape();
    ParticleType_Size(t, 1, 1, 0, 0.5f);
    const int ages[] = {5, 2147483647 - 3};
    for (int age : ages) {
        const int i = Add(t, 0, 0);
        const SParticleArrays& particles = ParticleSystem_Get(system)->particles;
        particles.age[i] = age;
        particles.lifetime[i] = 2147483647;
        particles.ran[i] = 99999;
    }
    ParticleSystem_Draw(system);
    const auto v = Drawn();
    ASSERT_EQ(v.size(), 6u * std::size(ages));
    for (size_t i = 0; i < std::size(ages); ++i) {
        const double z = (double)(((int64_t)ages[i] + 99999) % 16) * 0.25;
        const double wave = (z <= 2.0 ? z : 4.0 - z) - 1.0;
        EXPECT_FLOAT_EQ(v[6 * i].x, (float)(-32.0 * (1.0 + wave * 0.5))) << ages[i];
    }
}

TEST_F(ParticleDraw, TheBlendSwitchesOnlyWhereConsecutiveTypesDiffer)
{
    const int additive = Shape(), normal = Shape();
    ParticleType_Blend(additive, true);
    const struct {
        std::vector<int> types;
        size_t batches;
    } cases[] = {
        {{}, 0},
        {{additive, normal, additive, normal}, 4},
        {{additive, additive, additive, additive}, 1},
        {{normal, normal, additive}, 2},
    };
    for (const auto& c : cases) {
        ParticleSystem_Particles_Clear(system);
        for (int type : c.types)
            Add(type, 0, 0);
        gl.Clear();
        ParticleSystem_Draw(system);
        testing::internal::CaptureStdout();
        Graphics::Flush();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(gl.draws.size(), c.batches) << c.types.size() << " particles";
        EXPECT_EQ(g_States.GetRenderState(eRS_DestBlend), (uint32_t)eBlend_InvSrcAlpha);
    }
}

TEST_F(ParticleDraw, DrawOrderAndWhatStopsADraw)
{
    const int a = Shape(), b = Shape(), bad = Shape(14);
    Add(a, 0, 0);
    Add(b, 100, 0);
    ParticleSystem_DrawOrder(system, false);
    ParticleSystem_Draw(system);
    auto v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[6].x, -32) << "the oldest is drawn last, on top";
    // A shape outside the table ends the system's drawing; a destroyed type is skipped.
    ParticleSystem_DrawOrder(system, true);
    Add(bad, 0, 0);
    Add(a, 50, 0);
    ParticleType_Destroy(b);
    ParticleSystem_Draw(system);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, -32);
    // Automatic draw off: only the explicit draw shows it.
    ParticleSystem_AutomaticDraw(system, false);
    ParticleSystem_AutoDraw(system);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ParticleDraw, SystemsWithinAHundredthOfADepthDrawTogether)
{
    const int t = Shape();
    const int other = ParticleSystem_Create(-1, true);
    ParticleSystem_Depth(system, 10);
    ParticleSystem_Depth(other, 10.005f);
    ParticleSystem_Particles_Create(system, 0, 0, t, 1);
    ParticleSystem_Particles_Create(other, 0, 0, t, 1);
    EXPECT_FLOAT_EQ(ParticleSystem_LargestDepth(), 10.005f);
    EXPECT_FLOAT_EQ(ParticleSystem_NextDepth(10.005f), 10);
    EXPECT_FLOAT_EQ(ParticleSystem_NextDepth(10), kParticleNoDepth);
    ParticleSystem_DrawDepth(10);
    EXPECT_EQ(Drawn().size(), 12u);
    ParticleSystem_DrawDepth(10.02f);
    EXPECT_TRUE(Drawn().empty());
    // Systems not drawn automatically take no part.
    ParticleSystem_AutomaticDraw(other, false);
    EXPECT_FLOAT_EQ(ParticleSystem_LargestDepth(), 10);
    ParticleSystem_Destroy(system);
    ParticleSystem_Depth(other, -2e9f);
    EXPECT_FLOAT_EQ(ParticleSystem_LargestDepth(), kParticleNoDepth);
}

} // namespace
