// Joints in a running room's world: the revolute limits in degrees, values that a kind lacks,
// the rope's length in pixels and metres, gears that are refused, parameters the library would
// end the process on, and deletion of joints with gears over them.
#include "PhysicsRoom.h"

#include "core/Errors.h"
#include "physics/PhysicsJoint.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Two boxes of the same object stand 100 pixels apart, and the tests tie them together with joints
// made through the world. A creation call returns an id, which the tests turn into a wrapper
// through the factory and then read and write by numbered values. Positions go in as pixels and
// the library works in metres, with 10 pixels to the metre. The counts of library joints rely on a
// world that starts without joints.
class Joints : public PhysicsRoom {
protected:
    void SetUp() override
    {
        PhysicsRoom::SetUp();
        const int box = BoxObject(5, 5, 1);
        Create_Object_Lists();
        a = m_room.AddInstance(100, 100, box)->i_physicsobject;
        b = m_room.AddInstance(200, 100, box)->i_physicsobject;
        // A fatal failure in SetUp keeps the test body from running, so the tests use a and b
        // without checking them again.
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
    }
    // An id whose joint has been deleted gives null, which the deletion test relies on.
    CPhysicsJoint* Joint(int id) { return CPhysicsJointFactory::FindJoint(id); }
    int Revolute(float lower, float upper)
    {
        // The anchor lies midway between the boxes, the limits are switched on and the motor is
        // off.
        return World()->CreateRevoluteJoint(a, b, {150, 100, lower, upper, true, 0, 0, false, false});
    }
    void Sleep()
    {
        // Bodies that sleep beforehand make it visible whether the next call wakes them.
        a->Body()->SetAwake(false);
        b->Body()->SetAwake(false);
    }
    CPhysicsObject* a = nullptr;
    CPhysicsObject* b = nullptr;
};

TEST_F(Joints, RevoluteLimitsReadInDegreesAndAWriteKeepsTheOtherLimit)
{
    CPhysicsJoint* j = Joint(Revolute(-45, 45));
    ASSERT_NE(j, nullptr);
    EXPECT_FLOAT_EQ(j->GetValue(20), 45);
    EXPECT_FLOAT_EQ(j->GetValue(19), -45);
    EXPECT_EQ(j->GetValue(21), 1);
    // The library sets both limits in one call, so writing the upper one has to hand the lower one
    // back unchanged.
    j->SetValue(20, 30);
    EXPECT_FLOAT_EQ(j->GetValue(20), 30);
    EXPECT_FLOAT_EQ(j->GetValue(19), -45);
    // Writes that would leave the lower limit above the upper one are ignored.
    j->SetValue(19, 60);
    // 60 lies above the upper limit of 30, and -90 lies below the lower limit of -45.
    // b2RevoluteJoint::SetLimits asserts that the lower limit does not exceed the upper.
    j->SetValue(20, -90);
    EXPECT_FLOAT_EQ(j->GetValue(19), -45);
    EXPECT_FLOAT_EQ(j->GetValue(20), 30);
    // The anchor went through metres and back, hence a tolerance instead of an exact match.
    EXPECT_NEAR(j->GetValue(0), 150, 1e-3) << "anchors in pixels";
    EXPECT_EQ(j->GetValue(25), 0);
    EXPECT_EQ(j->GetValue(-1), 0);
}

TEST_F(Joints, ADistanceJointLacksTranslationAndMotor)
{
    Sleep();
    CPhysicsJoint* j = Joint(World()->CreateDistanceJoint(a, b, {100, 100, 200, 100}, false));
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(a->IsAwake() && b->IsAwake()) << "creation wakes both bodies";
    EXPECT_NEAR(j->GetValue(15), 100, 1e-3);
    EXPECT_EQ(j->GetValue(11), 0);
    Sleep();
    // Value 7 is a motor speed, which a distance joint does not have. The write must neither be
    // stored nor wake the sleeping boxes.
    j->SetValue(7, 5);
    EXPECT_EQ(j->GetValue(7), 0);
    EXPECT_FALSE(a->IsAwake() || b->IsAwake()) << "the write did nothing";
    // The rest length is written in metres; the joint stays rigid at it (once the bodies wake).
    j->SetValue(15, 20);
    // Waking one body is enough: when the library gathers an island it follows the joint and wakes
    // the other.
    a->Body()->SetAwake(true);
    // 20 metres divided by 0.1 metres per pixel reads back as 200 pixels.
    EXPECT_NEAR(j->GetValue(15), 200, 1e-3);
    Steps(60);
    float ax, ay, bx, by;
    a->GetPosition(ax, ay);
    b->GetPosition(bx, by);
    // GetPosition answers in metres, so the boxes, which began 10 metres apart, must now be 20
    // apart.
    EXPECT_NEAR(std::hypot(bx - ax, by - ay), 20, 0.05);
}

TEST_F(Joints, RopeLengthReadsInPixelsAndIsWrittenInMetres)
{
    CPhysicsJoint* j = Joint(World()->CreateRopeJoint(a, b, {100, 100, 200, 100}, 100, false));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->m_kind, JOINT_ROPE);
    EXPECT_NEAR(j->GetValue(22), 100, 1e-3);
    EXPECT_EQ(j->GetValue(15), 0) << "a rope has no rest length";
    // The same number means different lengths each way: 100 written is 100 metres, which reads as
    // 1000 pixels.
    j->SetValue(22, 100);
    EXPECT_NEAR(j->GetValue(22), 1000, 1e-2);
}

TEST_F(Joints, SpringValuesLiveInTheWrapper)
{
    CPhysicsJoint* weld = Joint(World()->CreateWeldJoint(a, b, {150, 100, 90, 4, 0.5f, false}));
    ASSERT_NE(weld, nullptr);
    EXPECT_FLOAT_EQ(weld->GetValue(18), 4);
    EXPECT_FLOAT_EQ(weld->GetValue(17), 0.5f);
    EXPECT_NEAR(weld->GetValue(8), -1.5707964f, 1e-6) << "degrees in the image_angle sense";
    weld->SetValue(18, 2);
    EXPECT_FLOAT_EQ(weld->GetValue(18), 2);
    // The library's weld joint holds stiffness and damping, not a frequency. A stiffness above 0
    // shows that the weld is still a spring after the write.
    EXPECT_GT(static_cast<b2WeldJoint*>(weld->m_pJoint)->GetStiffness(), 0);
}

TEST_F(Joints, RefusedCreationsGiveMinusOneWithAMessageAndMakeNothing)
{
    // Lambdas without captures convert to plain function pointers, so the world and the bodies
    // come in as arguments.
    const struct {
        const char* what;
        int (*make)(CPhysicsWorld*, CPhysicsObject*, CPhysicsObject*);
    } cases[] = {
        {"one body twice",
         [](CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject*) {
             // The library asserts that the two bodies of a joint differ.
             return w->CreateDistanceJoint(a, a, {0, 0, 10, 10}, false);
         }},
        {"prismatic limits crossing",
         [](CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b) {
             return w->CreatePrismaticJoint(a, b, {150, 100, 1, 0, 10, -10, true, 0, 0, false, false});
         }},
        {"pulley ratio 0",
         [](CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b) {
             return w->CreatePulleyJoint(a, b, {100, 0, 200, 0, 0, 0, 0, 0, 0, false});
         }},
        {"negative friction force",
         [](CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b) {
             return w->CreateFrictionJoint(a, b, {150, 100, -1, 0, false});
         }},
        {"a position that is not a number",
         [](CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b) {
             // Ordered comparisons with NaN are false, so a check of the form x < limit does not
             // catch it.
             return w->CreateRevoluteJoint(a, b, {NAN, 100, 0, 0, false, 0, 0, false, false});
         }},
        {"negative friction torque",
         [](CPhysicsWorld* w, CPhysicsObject* a, CPhysicsObject* b) {
             return w->CreateFrictionJoint(a, b, {150, 100, 0, -1, false});
         }},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the count at one message per refusal.
        KZErrorCapture errors;
        const int before = CPhysicsJointFactory::ms_LastJointID;
        EXPECT_EQ(c.make(World(), a, b), -1) << c.what;
        EXPECT_EQ(errors.Count(), 1) << c.what;
        EXPECT_NE(std::string(errors.Text()).find("physics joint refused: "), std::string::npos) << c.what;
        // A refusal must not use up an id.
        EXPECT_EQ(CPhysicsJointFactory::ms_LastJointID, before) << c.what;
        EXPECT_EQ(World()->LibraryWorld()->GetJointCount(), 0) << c.what;
    }

    // Negative maximum friction written later is ignored.
    CPhysicsJoint* f = Joint(World()->CreateFrictionJoint(a, b, {150, 100, 3, 4, false}));
    ASSERT_NE(f, nullptr);
    f->SetValue(24, -1);
    f->SetValue(23, -1);
    // The library's setter asserts a finite force that is not negative, so infinity is dropped
    // like -1 and the values 3 and 4 from creation remain.
    f->SetValue(24, INFINITY);
    EXPECT_FLOAT_EQ(f->GetValue(24), 3);
    EXPECT_FLOAT_EQ(f->GetValue(23), 4);
}

TEST_F(Joints, AGearOverARevoluteAndADistanceJointIsRefusedAndWakesNothing)
{
    CPhysicsJoint* revolute = Joint(Revolute(-45, 45));
    CPhysicsJoint* distance = Joint(World()->CreateDistanceJoint(a, b, {100, 100, 200, 100}, false));
    // Creating the two joints woke the boxes, so they are put to sleep only now.
    Sleep();
    KZErrorCapture errors;
    EXPECT_EQ(World()->CreateGearJoint(a, b, revolute, distance, 1), -1);
    EXPECT_FALSE(a->IsAwake() || b->IsAwake());
    EXPECT_EQ(World()->LibraryWorld()->GetJointCount(), 2);
    // Unlike the refusals above, this one gives -1 without a message.
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(Joints, DeletingAJointUnderAGearDeletesTheGearFirst)
{
    const int box = BoxObject(5, 5, 1);
    CPhysicsObject* c = m_room.AddInstance(300, 100, box)->i_physicsobject;
    const int r1 = Revolute(-45, 45);
    // The hinges form a chain a-b-c, and the gear couples its two outer bodies.
    const int r2 = World()->CreateRevoluteJoint(b, c, {250, 100, 0, 0, false, 0, 0, false, false});
    const int gear = World()->CreateGearJoint(a, c, Joint(r1), Joint(r2), 2);
    ASSERT_GT(gear, 0);
    EXPECT_EQ(Joint(gear)->m_kind, JOINT_GEAR);
    // A library gear keeps pointers to both of its joints, so it has to be destroyed before either
    // of them.
    EXPECT_EQ(World()->DeleteJoint(r1), 1);
    EXPECT_EQ(Joint(gear), nullptr);
    EXPECT_EQ(World()->DeleteJoint(r1), 0) << "already gone";
    EXPECT_EQ(World()->LibraryWorld()->GetJointCount(), 1);
    // Stepping the world would make the solver touch a gear left behind with a deleted joint.
    Steps(5);

    // A body that goes takes its joints' records with it.
    World()->DestroyBody(c);
    EXPECT_EQ(Joint(r2), nullptr);
    EXPECT_EQ(World()->LibraryWorld()->GetJointCount(), 0);
}

} // namespace
