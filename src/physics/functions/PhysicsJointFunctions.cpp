// The joint family of the physics script functions: the nine creation functions between two
// instances' bodies, motors, values and deletion. A creation answers -1 until the joint is made.

#include "physics/functions/PhysicsFunctionFamily.h"

#include "gameloop/Instance.h"
#include "gameloop/WithObjIterator.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"

using namespace PhysicsFn;

namespace {

// An instance argument: -1 self, -2 other, an object index (below 100000) for its first live
// instance, else an instance id.
CInstance* Object_GetInstance(int value, CInstance* self, CInstance* other)
{
    // Self is handed back unchecked. If it is null, JointBodies reports it like any other missing
    // instance, with -1 as the number in the message.
    if (value == -1)
        return self;
    if (value == -2)
        return other;
    // Negative values other than -1 and -2 name nothing here, so -3 ends as a missing instance and
    // never reaches the object lookup.
    if (value < 0)
        return nullptr;
    if (value < 100000) {
        // Instances that are not live are stepped over, so an object whose first instance is dead
        // still resolves to a later live one. With no live instance the answer is null.
        for (WithObjIterator it(value, self, other, false); *it; it.Next())
            if (Instance_IsLive(*it))
                return *it;
        return nullptr;
    }
    return Instance_Find(value);
}

// The two bodies of a creation's instance arguments in the running room's world, with the
// function's messages; false when the joint cannot be made.
bool JointBodies(const char* name, CInstance* self, CInstance* other, RValue* a, CPhysicsWorld*& world,
                 CPhysicsObject*& bodyA, CPhysicsObject*& bodyB)
{
    CInstance* inst[2];
    // Both instances are resolved before the world is looked at, so a wrong instance is reported
    // ahead of a missing world. The first failure ends the check, which gives one message per
    // call.
    for (int i = 0; i < 2; ++i) {
        inst[i] = Object_GetInstance(I(a, i), self, other);
        if (!inst[i]) {
            NoInstance(I(a, i));
            return false;
        }
    }
    world = World();
    if (!world) {
        NoWorld();
        return false;
    }
    // BodyIn gives null both for an instance without a body and for a body of another world, so
    // the two cases share one message below.
    bodyA = BodyIn(inst[0], world);
    bodyB = BodyIn(inst[1], world);
    if (!bodyA || !bodyB) {
        JointWithoutBody(name);
        return false;
    }
    return true;
}

// Storing -1 first means that each early return leaves the script a failure value. The macro
// declares world, bodyA and bodyB in the caller's own scope and may return from it, so it cannot
// be wrapped in a block and can be used once per function, ahead of the parameters.
#define JOINT_BODIES(name)                                                                                            \
    Result_SetReal(result, -1.0);                                                                                     \
    CPhysicsWorld* world;                                                                                             \
    CPhysicsObject *bodyA, *bodyB;                                                                                    \
    if (!JointBodies(name, self, other, a, world, bodyA, bodyB))                                                      \
        return;

// Arguments 0 and 1 are the instances, so the joint's own values start at index 2. They fill the
// parameter struct by position, so the reads must follow its member order. Nothing is scaled here:
// the world receives the numbers as the script gave them.
PHYSICS_FN(F_PhysicsJointDistanceCreate)
{
    JOINT_BODIES("physics_joint_distance_create")
    const SJointAnchors p{F(a, 2), F(a, 3), F(a, 4), F(a, 5)};
    Result_SetReal(result, world->CreateDistanceJoint(bodyA, bodyB, p, B(a, 6)));
}

PHYSICS_FN(F_PhysicsJointRopeCreate)
{
    JOINT_BODIES("physics_joint_rope_create")
    const SJointAnchors p{F(a, 2), F(a, 3), F(a, 4), F(a, 5)};
    Result_SetReal(result, world->CreateRopeJoint(bodyA, bodyB, p, F(a, 6), B(a, 7)));
}

PHYSICS_FN(F_PhysicsJointRevoluteCreate)
{
    JOINT_BODIES("physics_joint_revolute_create")
    const SRevoluteJointParams p{F(a, 2), F(a, 3), F(a, 4), F(a, 5), B(a, 6), F(a, 7), F(a, 8), B(a, 9), B(a, 10)};
    Result_SetReal(result, world->CreateRevoluteJoint(bodyA, bodyB, p));
}

PHYSICS_FN(F_PhysicsJointPrismaticCreate)
{
    JOINT_BODIES("physics_joint_prismatic_create")
    const SPrismaticJointParams p{F(a, 2), F(a, 3), F(a, 4),  F(a, 5),  F(a, 6), F(a, 7),
                                  B(a, 8), F(a, 9), F(a, 10), B(a, 11), B(a, 12)};
    Result_SetReal(result, world->CreatePrismaticJoint(bodyA, bodyB, p));
}

PHYSICS_FN(F_PhysicsJointPulleyCreate)
{
    JOINT_BODIES("physics_joint_pulley_create")
    const SPulleyJointParams p{F(a, 2), F(a, 3), F(a, 4),  F(a, 5), F(a, 6),
                               F(a, 7), F(a, 8), F(a, 9), F(a, 10), B(a, 11)};
    Result_SetReal(result, world->CreatePulleyJoint(bodyA, bodyB, p));
}

PHYSICS_FN(F_PhysicsJointWheelCreate)
{
    JOINT_BODIES("physics_joint_wheel_create")
    const SWheelJointParams p{F(a, 2), F(a, 3), F(a, 4), F(a, 5), B(a, 6), F(a, 7), F(a, 8), F(a, 9), F(a, 10), B(a, 11)};
    Result_SetReal(result, world->CreateWheelJoint(bodyA, bodyB, p));
}

PHYSICS_FN(F_PhysicsJointWeldCreate)
{
    JOINT_BODIES("physics_joint_weld_create")
    const SWeldJointParams p{F(a, 2), F(a, 3), F(a, 4), F(a, 5), F(a, 6), B(a, 7)};
    Result_SetReal(result, world->CreateWeldJoint(bodyA, bodyB, p));
}

PHYSICS_FN(F_PhysicsJointFrictionCreate)
{
    JOINT_BODIES("physics_joint_friction_create")
    const SFrictionJointParams p{F(a, 2), F(a, 3), F(a, 4), F(a, 5), B(a, 6)};
    Result_SetReal(result, world->CreateFrictionJoint(bodyA, bodyB, p));
}

// A gear joint is built on two existing joints as well as two bodies. Arguments 2 and 3 are joint
// ids, both of which must be found. If one or both are missing, a single message appears and the
// result stays -1.
PHYSICS_FN(F_PhysicsJointGearCreate)
{
    JOINT_BODIES("physics_joint_gear_create")
    CPhysicsJoint* j1 = CPhysicsJointFactory::FindJoint(I(a, 2));
    CPhysicsJoint* j2 = CPhysicsJointFactory::FindJoint(I(a, 3));
    if (!j1 || !j2) {
        NoJoint();
        return;
    }
    Result_SetReal(result, world->CreateGearJoint(bodyA, bodyB, j1, j2, F(a, 4)));
}

// The joint of argument 0, with the message when there is none.
CPhysicsJoint* Joint(RValue* a)
{
    // The lookup goes through the factory and not through a world, so the motor and value
    // functions need no running room.
    CPhysicsJoint* joint = CPhysicsJointFactory::FindJoint(I(a, 0));
    if (!joint)
        NoJoint();
    return joint;
}

PHYSICS_FN(F_PhysicsJointEnableMotor)
{
    if (CPhysicsJoint* joint = Joint(a))
        joint->EnableMotor(B(a, 1));
}

// The result is written only when the joint exists. With an unknown id this function reports the
// message and leaves result as it came in.
PHYSICS_FN(F_PhysicsJointGetValue)
{
    if (CPhysicsJoint* joint = Joint(a))
        Result_SetReal(result, joint->GetValue(I(a, 1)));
}

PHYSICS_FN(F_PhysicsJointSetValue)
{
    if (CPhysicsJoint* joint = Joint(a))
        joint->SetValue(I(a, 1), F(a, 2));
}

// Deletion is the one joint operation outside creation that goes through the running room's world,
// so it needs one. The id is passed on without a lookup, so no missing-joint message comes from
// here.
PHYSICS_FN(F_PhysicsJointDelete)
{
    if (CPhysicsWorld* world = World())
        world->DeleteJoint(I(a, 0));
    else
        NoWorld();
}

// Each third field must cover the highest argument index the function reads. The revolute function
// reads up to index 10 and so has 11. Raise it when a function starts to read a further argument.
const SFunctionEntry s_joints[] = {
    {"physics_joint_distance_create", F_PhysicsJointDistanceCreate, 7, true},
    {"physics_joint_rope_create", F_PhysicsJointRopeCreate, 8, true},
    {"physics_joint_revolute_create", F_PhysicsJointRevoluteCreate, 11, true},
    {"physics_joint_prismatic_create", F_PhysicsJointPrismaticCreate, 13, true},
    {"physics_joint_pulley_create", F_PhysicsJointPulleyCreate, 12, true},
    {"physics_joint_wheel_create", F_PhysicsJointWheelCreate, 12, true},
    {"physics_joint_gear_create", F_PhysicsJointGearCreate, 5, true},
    {"physics_joint_weld_create", F_PhysicsJointWeldCreate, 8, true},
    {"physics_joint_friction_create", F_PhysicsJointFrictionCreate, 7, false},
    {"physics_joint_enable_motor", F_PhysicsJointEnableMotor, 2, true},
    {"physics_joint_get_value", F_PhysicsJointGetValue, 2, true},
    {"physics_joint_set_value", F_PhysicsJointSetValue, 3, true},
    {"physics_joint_delete", F_PhysicsJointDelete, 1, true},
};

} // namespace

// The division gives the entry count only because s_joints is a real array here, so added rows are
// counted without further change.
void PhysicsFn_RegisterJointFunctions() { Family_Register(s_joints, sizeof s_joints / sizeof s_joints[0]); }
