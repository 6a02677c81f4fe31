// The particles of a physics world at scale 0.1: group slots, the box of zero width, data
// records in a buffer, region deletion, group figures, the maximum count, and particles
// poured onto a static box.
#include "PhysicsRoom.h"

#include "containers/Buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The tests call the world's particle methods directly and look into its particle list to check
// the results. Arguments are in pixels, while the list and the group definition hold metres, so
// expected values are a tenth of what was passed in. A group is made in steps: begin fills a
// definition kept in the world, a shape call completes it, and end turns it into particles and
// returns a slot.
class Particles : public PhysicsRoom {
protected:
    CPhysicsWorld& W() { return *World(); }
    // A group of a box of half extents (pixels) at (x, y).
    int BoxGroup(float x, float y, float hw, float hh)
    {
        W().BeginParticleGroup(0, 0, x, y, 0, 0, 0, 0, 0xFFFFFF, 1, 1, 0);
        W().ParticleGroupBox(hw, hh);
        // The result is the slot of the new group, which the other group calls take as their id.
        return W().EndParticleGroup();
    }
    // Ten particles at x = 0, 10, ... 90 pixels on y = 0.
    void Row()
    {
        for (int i = 0; i < 10; ++i)
            W().CreateParticle(0, 10.0f * i, 0, 0, 0, 0, 1, 0);
    }
    std::vector<int> Xs()
    {
        std::vector<int> xs;
        // Dividing a float by 0.1f seldom gives a whole number, so the pixels are rounded. The
        // list's order is kept, and the region test compares it too.
        for (const SPhysicsParticle& p : W().Particles().m_particles)
            xs.push_back((int)std::lround(p.x / 0.1f));
        return xs;
    }
};

TEST_F(Particles, GroupSlotsGrowAndAFreedSlotIsReused)
{
    EXPECT_EQ(BoxGroup(0, 0, 5, 5), 0);
    EXPECT_EQ(BoxGroup(0, 0, 5, 5), 1);
    EXPECT_EQ(BoxGroup(0, 0, 5, 5), 2);
    EXPECT_NE(W().GetParticleGroup(2), nullptr);
    EXPECT_EQ(W().GetParticleGroup(3), nullptr) << "the table grew 1, 3";
    const int before = W().GetParticleCount();
    // Taken before the deletion, because a deleted group's count reads 0.
    const int inGroup = W().GetParticleGroupCount(1);
    ASSERT_GT(inGroup, 0);
    W().DeleteParticleGroup(1);
    EXPECT_EQ(W().GetParticleCount(), before - inGroup);
    EXPECT_EQ(W().GetParticleGroupCount(1), 0);
    // Slot 1 is free again and is taken before the table grows. The next group finds no free slot
    // and gets 3.
    EXPECT_EQ(BoxGroup(0, 0, 5, 5), 1);
    EXPECT_EQ(BoxGroup(0, 0, 5, 5), 3) << "the table grows to 6";

    // Joining moves the particles and frees the slot.
    const int n0 = W().GetParticleGroupCount(0), n3 = W().GetParticleGroupCount(3);
    W().JoinParticleGroups(0, 3);
    EXPECT_EQ(W().GetParticleGroupCount(0), n0 + n3);
    EXPECT_EQ(W().GetParticleGroup(3), nullptr);
}

TEST_F(Particles, ABoxOfZeroHalfWidthCountsItAsOnePixel)
{
    // No group is begun here: the shape call writes straight into the definition.
    W().ParticleGroupBox(0, 10);
    EXPECT_EQ(W().m_groupDef.shape.kind, SParticleShape::BOX);
    EXPECT_FLOAT_EQ(W().m_groupDef.shape.halfWidth, 0.1f);
    EXPECT_FLOAT_EQ(W().m_groupDef.shape.halfHeight, 1.0f);
}

TEST_F(Particles, AGroupFillsItsShapeAndReportsItsFigures)
{
    // Neighbours stand three quarters of a diameter apart, so a radius of 0.5 m gives 0.75 m.
    W().SetParticleRadius(5); // 0.5 m: a lattice of 0.75 m
    W().BeginParticleGroup(1, 2, 100, 100, 30, 10, 0, 90, 0x0000FF, 0.5f, 1, 4);
    W().ParticleGroupBox(15, 15);
    const int g = W().EndParticleGroup();
    ASSERT_EQ(g, 0);
    const int n = W().GetParticleGroupCount(g);
    // The box reaches from -1.5 to 1.5 m. The points -1.5, -0.75, 0 and 0.75 count on each axis
    // and 1.5 does not, which gives 4 x 4.
    EXPECT_EQ(n, 16) << "4 x 4 lattice points inside 3 x 3 metres";
    // Each particle weighs the square of the stride at density 1, 0.5625, so 16 of them weigh 9.
    EXPECT_FLOAT_EQ(W().GetParticleGroupMass(g), n * 0.75f * 0.75f);
    // The lattice starts at whole strides (-1.5, -0.75, 0, 0.75 m each way), so its mean is
    // (-0.375, -0.375) m, turned by -30 degrees in the physics sense; each particle moves with
    // the group's velocity plus the spin about the group's position.
    EXPECT_NEAR(W().GetParticleGroupCentreX(g), 100 - 5.1226f, 1e-3);
    EXPECT_NEAR(W().GetParticleGroupCentreY(g), 100 - 1.3726f, 1e-3);
    // The spin of 90 degrees is 1.5708 radians per second. Acting on the centre's offset, it adds
    // 2.156 to the x velocity of 10 and gives -8.047 in y.
    EXPECT_NEAR(W().GetParticleGroupVelocityX(g), 10 + 1.5708f * 1.3726f, 1e-3);
    EXPECT_NEAR(W().GetParticleGroupVelocityY(g), -1.5708f * 5.1226f, 1e-3);
    EXPECT_NEAR(W().GetParticleGroupAngle(g), -30, 1e-4) << "read back in the other sense";
    EXPECT_NEAR(W().GetParticleGroupOmega(g), 90, 1e-4);
    // The group's position stays where it was begun, unlike its centre of mass.
    EXPECT_NEAR(W().GetParticleGroupX(g), 100, 1e-4);
    EXPECT_EQ(W().GetParticleGroupFlags(g), 2u);
    EXPECT_GT(W().GetParticleGroupInertia(g), 0);
    const SPhysicsParticle& p = W().Particles().m_particles[0];
    EXPECT_EQ(p.flags, 1u);
    EXPECT_EQ(p.r, 255);
    // 0.5 * 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(p.a, 127);
    EXPECT_EQ(p.category, 4);

    // A polygon needs three corners: two points make nothing.
    W().ParticleGroupPoly();
    W().ParticleGroupAddPoint(0, 0);
    W().ParticleGroupAddPoint(10, 0);
    EXPECT_EQ(W().EndParticleGroup(), -1);
    EXPECT_EQ(W().GetParticleGroup(1), nullptr);
    // The refused end left both points in the definition, so one more completes a triangle.
    W().ParticleGroupAddPoint(0, 10);
    EXPECT_EQ(W().EndParticleGroup(), 1);

    // Beyond the maximum count nothing is made.
    const int count = W().GetParticleCount();
    W().SetParticleMaxCount(count + 1);
    // The new particle's index equals the old count. That fills the last place, and the next call
    // gets -1.
    EXPECT_EQ(W().CreateParticle(0, 0, 0, 0, 0, 0, 1, 0), count);
    EXPECT_EQ(W().CreateParticle(0, 0, 0, 0, 0, 0, 1, 0), -1);
}

TEST_F(Particles, DataRecordsGoIntoTheBufferInOrderAndTheBufferSeeksBack)
{
    Buffer_Standard buffer(1, eBuffer_Format_Grow, 1);
    ASSERT_EQ(W().CreateParticle(31, 10, 20, 30, 40, 0x332211, 0.5f, 7), 0);
    // Mask 31 picks all five fields: flags 4 bytes, position 8, velocity 8, colour 4 and category
    // 4, 28 in total.
    W().GetParticleData(&buffer, 31);
    EXPECT_EQ(buffer.m_Position, 0);
    EXPECT_EQ(buffer.m_UsedSize, 28);
    uint32_t flags, colour;
    float f[4];
    int32_t category;
    memcpy(&flags, buffer.m_pData, 4);
    memcpy(f, buffer.m_pData + 4, 16);
    memcpy(&colour, buffer.m_pData + 20, 4);
    memcpy(&category, buffer.m_pData + 24, 4);
    EXPECT_EQ(flags, 31u);
    EXPECT_FLOAT_EQ(f[0], 10);
    EXPECT_FLOAT_EQ(f[1], 20);
    EXPECT_FLOAT_EQ(f[2], 30);
    EXPECT_FLOAT_EQ(f[3], 40);
    // The colour goes in with red in its lowest byte and comes out with red above green and blue.
    // The alpha of 0.5 becomes 0x7F.
    EXPECT_EQ(colour, 0x7F112233u) << "0xAARRGGBB";
    EXPECT_EQ(category, 7);

    // Ranges: an end equal to the count copies to the last particle, one more copies nothing;
    // a second read writes over the first.
    W().CreateParticle(0, 50, 0, 0, 0, 0, 1, 0);
    W().CreateParticle(0, 60, 0, 0, 0, 0, 1, 0);
    // Mask 2 writes a position of 8 bytes per particle, so 1 to 3 gives 16 bytes and 0 to 3 gives
    // 24. The end is not included.
    const struct {
        int first, end, used;
    } ranges[] = {{1, 3, 16}, {1, 4, 1}, {2, 2, 1}, {-1, 1, 1}, {3, 3, 1}, {0, 3, 24}}; // 1: the new buffer's byte
    for (const auto& r : ranges) {
        Buffer_Standard b(1, eBuffer_Format_Grow, 1);
        W().GetParticleData(&b, 2, r.first, r.end);
        // If the first read did not seek back, this one would append and double the size.
        W().GetParticleData(&b, 2, r.first, r.end);
        EXPECT_EQ(b.m_UsedSize, r.used) << r.first << ".." << r.end;
        EXPECT_EQ(b.m_Position, 0);
    }
    Buffer_Standard last(1, eBuffer_Format_Grow, 1);
    W().GetParticleDataParticle(2, &last, 2);
    memcpy(f, last.m_pData, 8);
    EXPECT_FLOAT_EQ(f[0], 60);
}

TEST_F(Particles, RegionsDeleteExactlyTheParticlesInside)
{
    const struct {
        const char* region;
        std::vector<int> left;
    } cases[] = {
        {"circle", {0, 10, 20, 70, 80, 90}},
        {"box", {0, 40, 50, 60, 70, 80, 90}},
        {"polygon", {0, 50, 60, 70, 80, 90}},
        {"collinear polygon", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
    };
    for (const auto& c : cases) {
        // Every case starts from the same full row.
        W().Particles().m_particles.clear();
        Row();
        const std::string region = c.region;
        if (region == "circle")
            W().DeleteParticleCircleRegion(45, 0, 20);
        else if (region == "box")
            W().DeleteParticleBoxRegion(20, 0, 15, 5);
        else if (region == "polygon") {
            // On y = 0 the triangle's sides cross at x = 1 and x = 49, so 10, 20, 30 and 40 go
            // while 0 and 50 stay.
            const SPhysicsPoint triangle[] = {{-5, -5}, {55, -5}, {25, 20}};
            EXPECT_EQ(W().DeleteParticlePolyRegion(triangle, 3), 4);
        } else {
            // Three points on one line enclose no area, so nothing goes although the row lies on
            // that line.
            const SPhysicsPoint line[] = {{0, 0}, {40, 0}, {80, 0}};
            EXPECT_EQ(W().DeleteParticlePolyRegion(line, 3), 0);
        }
        EXPECT_EQ(Xs(), c.left) << c.region;
    }
}

TEST_F(Particles, CategoryFlagsReachTheirCategoryOrAll)
{
    W().CreateParticle(0, 0, 0, 0, 0, 0, 1, 3);
    W().CreateParticle(0, 0, 0, 0, 0, 0, 1, 5);
    W().SetParticleCategoryFlags(3, 4);
    EXPECT_EQ(W().Particles().m_particles[0].flags, 4u);
    EXPECT_EQ(W().Particles().m_particles[1].flags, 0u);
    // Category 0 stands for all particles, so the one of category 5 changes as well.
    W().SetParticleCategoryFlags(0, 8);
    EXPECT_EQ(W().Particles().m_particles[1].flags, 8u);
    // An index equal to the count is ignored, and the particles keep their flags.
    W().SetParticleFlags(2, 1); // no such particle
    W().SetParticleFlags(1, 1);
    EXPECT_EQ(W().Particles().m_particles[1].flags, 1u);
}

TEST_F(Particles, ParticlesPouredOnAStaticBoxRestAboveIt)
{
    World()->SetGravity(0, 10);
    // Density 0 makes the body static, and the sizes are half extents, so the top lies at 200 -
    // 10.
    const int floor = BoxObject(100, 10, 0);
    Create_Object_Lists();
    m_room.AddInstance(100, 200, floor); // top at y = 190
    W().SetParticleRadius(2);
    EXPECT_NEAR(W().GetParticleRadius(), 2, 1e-5);
    // A wall particle stays where it is made.
    const int wall = W().CreateParticle(CParticleLayer::FLAG_WALL, 20, 20, 0, 0, 0, 1, 0);
    BoxGroup(100, 150, 20, 10);
    const int n = W().GetParticleCount();
    ASSERT_GT(n, 50);
    Steps(110);
    std::vector<float> before;
    for (const SPhysicsParticle& p : W().Particles().m_particles)
        before.push_back(p.y);
    Steps(10);
    // Positions are compared by index with the earlier ones, which needs the same particles in the
    // list.
    ASSERT_EQ(W().GetParticleCount(), n);
    const SPhysicsParticle& w = W().Particles().m_particles[(size_t)wall];
    EXPECT_FLOAT_EQ(w.x, 2.0f);
    EXPECT_FLOAT_EQ(w.y, 2.0f);
    int resting = 0;
    for (int i = 0; i < n; ++i) {
        if (i == wall)
            continue;
        const SPhysicsParticle& p = W().Particles().m_particles[(size_t)i];
        const float y = p.y / 0.1f, x = p.x / 0.1f;
        // A particle's centre stays at least its radius of 2 pixels above the surface, with 0.05
        // for the solver's softness.
        EXPECT_LE(y, 190.0f - 2.0f + 0.05f) << "particle " << i << " inside the box";
        if (x > 0 && x < 200) {
            EXPECT_GT(y, 150.0f) << "particle " << i << " fell";
        }
        // The list is in metres, so 0.1 is one pixel. The comparison adds 1 for each particle that
        // kept its height.
        resting += std::fabs(p.y - before[(size_t)i]) < 0.1f;
    }
    EXPECT_GT(resting, n * 9 / 10) << "the pile has settled (moved less than a pixel in the last 10 steps)";
}

} // namespace
