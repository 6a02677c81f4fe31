/*
 * Checks fixtures from their creation by the factory, through the choice of a shape and its
 * points, to their binding to an instance's body. The factory hands out ids and finds fixtures by
 * them. Some bad points are refused as they are added, while other bad shapes are found only when
 * a body is built or a fixture is bound. KZErrorCapture collects the messages, so the tests can
 * check both the return value and what was reported.
 */
#include "PhysicsRoom.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Destroys the fixture through the factory by its id, so that the factory no longer finds it.
// unique_ptr does not call its deleter for a null pointer, so f can be read without a check.
struct FixtureDeleter {
    void operator()(CPhysicsFixture* f) const { CPhysicsFixtureFactory::DestroyFixture(f->m_id); }
};
using FixturePtr = std::unique_ptr<CPhysicsFixture, FixtureDeleter>;
// The owner also cleans up when a failed ASSERT leaves the test early.
FixturePtr NewFixture() { return FixturePtr(CPhysicsFixtureFactory::CreateFixture()); }

using Fixtures = PhysicsRoom;

TEST_F(Fixtures, IdsKeepCountingAcrossWorldsAndAreNeverReused)
{
    const int first = CPhysicsFixtureFactory::CreateFixture()->m_id;
    EXPECT_EQ(CPhysicsFixtureFactory::DestroyFixture(first), 1);
    EXPECT_EQ(CPhysicsFixtureFactory::DestroyFixture(first), 0);
    EXPECT_EQ(CPhysicsFixtureFactory::FindFixture(first), nullptr);
    // A new world must not restart the ids, so the next fixture still gets first + 1.
    delete m_room.m_pPhysicsWorld;
    m_room.m_pPhysicsWorld = new CPhysicsWorld(0.1f, 60);
    FixturePtr next = NewFixture();
    EXPECT_EQ(next->m_id, first + 1);
    EXPECT_EQ(CPhysicsFixtureFactory::FindFixture(first + 1), next.get());
}

TEST_F(Fixtures, PolygonPointsMustRunClockwiseOnScreenAndStopAtEight)
{
    KZErrorCapture errors;
    FixturePtr f = NewFixture();
    f->SetPolygonShape();
    EXPECT_TRUE(f->AddShapePoint(0, 0));
    EXPECT_TRUE(f->AddShapePoint(10, 0));
    EXPECT_TRUE(f->AddShapePoint(0, 10));
    EXPECT_EQ(errors.Count(), 0);

    // Choosing the shape again drops the earlier points, so the order is judged afresh. Two points
    // have no turn yet, so the third is the first that can be refused.
    f->SetPolygonShape();
    EXPECT_TRUE(f->AddShapePoint(0, 0));
    EXPECT_TRUE(f->AddShapePoint(0, 10));
    EXPECT_FALSE(f->AddShapePoint(10, 0)) << "anti-clockwise";
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(std::string(errors.Text()),
              "ERROR: The polygon shape for fixture " + std::to_string(f->m_id) +
                  " is concave or ordered anti-clockwise");

    // A regular octagon, clockwise on screen, then one point too many.
    errors.Clear();
    f->SetPolygonShape();
    // With y pointing down, growing angles run clockwise on screen.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(f->AddShapePoint(cosf(i * M_PI / 4), sinf(i * M_PI / 4))) << i;
    // The ninth point is refused without a message, unlike a point in the wrong order.
    EXPECT_FALSE(f->AddShapePoint(0, 0));
    EXPECT_EQ(f->PointCount(), 8);
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(Fixtures, ChainsGrowByHalvesAndOtherShapesDropThePoints)
{
    FixturePtr f = NewFixture();
    f->SetChainShape(false);
    std::vector<int> capacities;
    for (int i = 0; i < 28; ++i) {
        ASSERT_TRUE(f->AddShapePoint((float)i, 0));
        if (capacities.empty() || capacities.back() != f->PointCapacity())
            capacities.push_back(f->PointCapacity());
    }
    // Each growth adds half the capacity, rounded down: 8 + 4 = 12, 12 + 6 = 18, 18 + 9 = 27, 27 +
    // 13 = 40. The 28th point is the first to need 40.
    EXPECT_EQ(capacities, (std::vector<int>{8, 12, 18, 27, 40}));
    f->SetCircleShape(1);
    EXPECT_EQ(f->PointCount(), 0);
    EXPECT_EQ(f->PointCapacity(), 0);
    EXPECT_FALSE(f->AddShapePoint(0, 0)) << "a circle takes no points";
}

TEST_F(Fixtures, ShapesTheLibraryCannotBuildAreRefusedAndTheRunGoesOn)
{
    const int obj = BoxObject(5, 5, 0);
    Object_Data(obj)->m_physicsObject = false; // bodies come only from the fixtures below
    CInstance* inst = m_room.AddInstance(0, 0, obj);
    const struct {
        const char* what;
        std::function<void(CPhysicsFixture&)> shape;
    } cases[] = {
        {"collinear polygon",
         [](CPhysicsFixture& f) {
             // Points on one line enclose no area.
             f.SetPolygonShape();
             f.AddShapePoint(0, 0), f.AddShapePoint(1, 0), f.AddShapePoint(2, 0);
         }},
        {"tiny polygon",
         [](CPhysicsFixture& f) {
             // Box2D welds points this close together, which leaves too few corners for a polygon.
             f.SetPolygonShape();
             f.AddShapePoint(0, 0), f.AddShapePoint(0.001f, 0), f.AddShapePoint(0, 0.001f);
         }},
        {"box of zero width", [](CPhysicsFixture& f) { f.SetBoxShape(0, 1); }},
        {"circle of no finite radius", [](CPhysicsFixture& f) { f.SetCircleShape(NAN); }},
        {"box of negative height", [](CPhysicsFixture& f) { f.SetBoxShape(1, -1); }},
        {"chain of one point",
         [](CPhysicsFixture& f) {
             f.SetChainShape(false);
             f.AddShapePoint(0, 0);
         }},
        {"loop of two points",
         [](CPhysicsFixture& f) {
             // A closed loop needs at least three points.
             f.SetChainShape(true);
             f.AddShapePoint(0, 0), f.AddShapePoint(1, 0);
         }},
        {"chain with a repeated point",
         [](CPhysicsFixture& f) {
             // The repeated point would make an edge of no length.
             f.SetChainShape(false);
             f.AddShapePoint(0, 0), f.AddShapePoint(1, 0), f.AddShapePoint(1, 0);
         }},
    };
    CPhysicsWorld::SetDebugMode();
    for (const auto& c : cases) {
        KZErrorCapture errors;
        FixturePtr f = NewFixture();
        f->m_def.density = 1;
        c.shape(*f);
        // A refusal returns -1 and leaves the instance without a body, so the next case can use
        // the same instance.
        EXPECT_EQ(World()->CreateBody(f.get(), inst, 0, 0), -1) << c.what;
        EXPECT_EQ(inst->i_physicsobject, nullptr) << c.what;
        EXPECT_EQ(errors.Count(), 2) << c.what << ": the refusal, and the library's reason in debug mode";
        EXPECT_STRNE(errors.Text(), "") << c.what;
    }
    // The flag is static, so left on it would outlast this test.
    CPhysicsWorld::ms_debugMode = false;

    // The same instance takes a sound shape, which then refuses a negative density.
    KZErrorCapture errors;
    FixturePtr f = NewFixture();
    f->SetBoxShape(1, 1);
    f->m_def.density = 1;
    ASSERT_EQ(World()->CreateBody(f.get(), inst, 0, 0), 0);
    EXPECT_EQ(errors.Count(), 0);
    // The negative value is ignored and the density stays at 1.
    inst->i_physicsobject->SetDensity(0, -1);
    EXPECT_FLOAT_EQ(inst->i_physicsobject->GetDensity(0), 1);
    inst->i_physicsobject->SetDensity(0, 2);
    EXPECT_FLOAT_EQ(inst->i_physicsobject->GetDensity(0), 2);
    // The box has half sizes of 1, so its area is 2 x 2 = 4, and at density 2 its mass is 8.
    EXPECT_FLOAT_EQ(inst->i_physicsobject->GetMass(), 8);
}

TEST_F(Fixtures, BindingReportsAMissingFixtureWorldOrShape)
{
    const int obj = BoxObject(5, 5, 0);
    Object_Data(obj)->m_physicsObject = false;
    CInstance* inst = m_room.AddInstance(0, 0, obj);
    KZErrorCapture errors;
    EXPECT_EQ(Command_PhysicsBindFixture(inst, 999999, -1, 0, 0), -1);
    EXPECT_NE(std::string(errors.Text()).find("The physics fixture does not exist"), std::string::npos);

    FixturePtr f = NewFixture();
    {
        KZErrorCapture fatal; // the report ends the game; the capture takes that back
        f->SetPolygonShape();
        // Two points are accepted as they are added; the shortage shows only when the fixture is
        // bound.
        f->AddShapePoint(0, 0), f->AddShapePoint(1, 0);
        EXPECT_EQ(Command_PhysicsBindFixture(inst, f->m_id, -1, 0, 0), -1);
        EXPECT_NE(std::string(fatal.Text()).find("Too few vertices in polygon shape fixture for __newobject0"),
                  std::string::npos)
            << fatal.Text();
    }

    f->SetCircleShape(0.5f);
    // Binding by object index reaches the same instance as -1: the first bind makes fixture 0 of
    // its body, and the second adds the same shape again as fixture 1.
    EXPECT_EQ(Command_PhysicsBindFixture(inst, f->m_id, obj, 0, 0), 0);
    EXPECT_EQ(Command_PhysicsBindFixture(inst, f->m_id, -1, 0, 0), 1);

    // The world is only set aside and goes back at the end, so that the room has it again for
    // TearDown. The checks between are EXPECTs, which do not leave the test early and so cannot
    // skip that.
    CPhysicsWorld* world = m_room.m_pPhysicsWorld;
    m_room.m_pPhysicsWorld = nullptr;
    EXPECT_EQ(Command_PhysicsBindFixture(inst, f->m_id, -1, 0, 0), -1);
    EXPECT_NE(std::string(errors.Text()).find("Cannot bind a fixture if no physics world exists for the current room"),
              std::string::npos);
    m_room.m_pPhysicsWorld = world;
}

} // namespace
