// Joints between the bodies of two instances: the global joint table with ids that are never
// reused, the wrapper that scripts address by id, the parameters of the nine joint kinds in
// room units, and the numbered values scripts read and write. The library calls are in
// physics/box2d/.
#pragma once

#include <cstdint>

class b2Joint;
class CPhysicsWorld;

// Joint kinds (the library's type numbers; a rope is a distance joint of kind 10 here).
enum EPhysicsJointKind : int32_t {
    JOINT_REVOLUTE = 1,
    JOINT_PRISMATIC = 2,
    JOINT_DISTANCE = 3,
    JOINT_PULLEY = 4,
    JOINT_GEAR = 6,
    JOINT_WHEEL = 7,
    JOINT_WELD = 8,
    JOINT_FRICTION = 9,
    JOINT_ROPE = 10,
};

// The value ids of physics_joint_get_value and physics_joint_set_value.
enum EPhysicsJointValue : int32_t {
    JV_ANCHOR_1_X = 0,
    JV_ANCHOR_1_Y,
    JV_ANCHOR_2_X,
    JV_ANCHOR_2_Y,
    JV_REACTION_FORCE_X,
    JV_REACTION_FORCE_Y,
    JV_REACTION_TORQUE,
    JV_MOTOR_SPEED,
    JV_ANGLE,
    JV_MOTOR_TORQUE,
    JV_MAX_MOTOR_TORQUE,
    JV_TRANSLATION,
    JV_SPEED,
    JV_MOTOR_FORCE,
    JV_MAX_MOTOR_FORCE,
    JV_LENGTH_1,
    JV_LENGTH_2,
    JV_DAMPING_RATIO,
    JV_FREQUENCY,
    JV_LOWER_ANGLE_LIMIT,
    JV_UPPER_ANGLE_LIMIT,
    JV_ANGLE_LIMITS,
    JV_MAX_LENGTH,
    JV_MAX_TORQUE,
    JV_MAX_FORCE,
    JV_COUNT
};

class CPhysicsJoint {
public:
    CPhysicsJoint(CPhysicsWorld* world, b2Joint* joint, int id, int kind);

    // Switches the motor of a revolute, prismatic or wheel joint, waking both bodies.
    void EnableMotor(bool on);
    // The value of an id in room units; 0 for ids outside 0 to 24 and values the kind lacks.
    float GetValue(int id) const;
    // Writes a value; ids that do not apply to the kind, and values the library cannot take
    // (limits crossing, negative maximum friction, values that are not finite), are ignored.
    void SetValue(int id, float value);

    CPhysicsWorld* m_pWorld;
    b2Joint* m_pJoint;
    int32_t m_id;
    int32_t m_kind;
    // Spring of distance, wheel and weld joints; the library takes stiffness and damping made
    // from them whenever either changes.
    float m_frequency = 0.0f;
    float m_dampingRatio = 0.0f;
};

// The global joint table.
class CPhysicsJointFactory {
public:
    // Enters a library joint made in world under the next id (1, 2, ...); the new wrapper.
    static CPhysicsJoint* CreateJoint(CPhysicsWorld* world, b2Joint* joint, int kind);
    // Removes the joint of id from the table and destroys it in world (gear joints over it
    // first, which would otherwise name a destroyed joint); 1 when it was there, else 0.
    static int DestroyJoint(CPhysicsWorld* world, int id);
    // The wrapper of an id, or of a library joint; null when none.
    static CPhysicsJoint* FindJoint(int id);
    static CPhysicsJoint* FindJoint(const b2Joint* joint);
    // Deletes every wrapper (program exit); ids keep counting.
    static void Clear();

    static int32_t ms_LastJointID;
};

// Parameters of joint creation as scripts give them: pixels and degrees (the pulley's local
// anchors in metres), forces, torques and speeds in the library's units.
struct SJointAnchors {
    float x1, y1, x2, y2;
};
struct SRevoluteJointParams {
    float x, y, lower, upper;
    bool limit;
    float maxMotorTorque, motorSpeed;
    bool motor, collide;
};
struct SPrismaticJointParams {
    float x, y, axisX, axisY, lower, upper;
    bool limit;
    float maxMotorForce, motorSpeed;
    bool motor, collide;
};
struct SPulleyJointParams {
    float groundX1, groundY1, groundX2, groundY2;
    float localX1, localY1, localX2, localY2; // body frames, metres
    float ratio;
    bool collide;
};
struct SWheelJointParams {
    float x, y, axisX, axisY;
    bool motor;
    float maxMotorTorque, motorSpeed, frequency, dampingRatio;
    bool collide;
};
struct SWeldJointParams {
    float x, y, referenceAngle, frequency, dampingRatio;
    bool collide;
};
struct SFrictionJointParams {
    float x, y, maxForce, maxTorque;
    bool collide;
};
