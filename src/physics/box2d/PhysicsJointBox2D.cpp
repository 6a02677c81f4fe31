// Joints over the library: the joint table, the creation of the nine kinds from room units, the
// numbered values, and deletion. The library ends the process on parameters it cannot take
// (a joint of a body with itself, crossing limits, a pulley ratio of 0, a gear over other
// joints, a negative maximum friction), so each is checked here first: a creation is refused
// with -1 and a message, a write is ignored.

#include "physics/PhysicsJoint.h"

#include "core/Errors.h"
#include "core/HashMap.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

// The table, keyed by id (512 slots to start with).
CHashMap<int, CPhysicsJoint*, 9>& Joints()
{
    // Built on the first call, so it is ready even for code that runs before main. All worlds
    // share this one table, which is why the functions below compare m_pWorld.
    static CHashMap<int, CPhysicsJoint*, 9> table;
    return table;
}

void Wake(b2Body* body) { body->SetAwake(true); }

// A creation the library cannot take: a non-fatal message, and the reporter's line in debug runs.
int Refuse(const wchar_t* reason)
{
    // A reason too long for the buffer is cut short by snprintf and not written past its end. The
    // -1 returned below cannot be mistaken for a joint id, as ids count up from 1.
    char text[512];
    snprintf(text, sizeof(text), "physics joint refused: %ls", reason);
    Error_Show_Action(text, false);
    CPhysicsWorld::ReportRefusal(reason);
    return -1;
}

// Stiffness and damping of a spring of a frequency and damping ratio between the two bodies.
void LinearSpring(b2Joint* j, float frequency, float ratio, float& stiffness, float& damping)
{
    // The result depends on the bodies' masses at the time of the call. Two bodies of mass 2 act
    // as a reduced mass of 1, so 1 Hz with a ratio of 0.5 gives a stiffness of about 39.5 and a
    // damping of about 6.28.
    b2LinearStiffness(stiffness, damping, frequency, ratio, j->GetBodyA(), j->GetBodyB());
}

} // namespace

// ---- The table ----

int32_t CPhysicsJointFactory::ms_LastJointID = 0;

// Only stores its arguments. CreateJoint enters the wrapper in the table, and the table's
// functions delete it.
CPhysicsJoint::CPhysicsJoint(CPhysicsWorld* world, b2Joint* joint, int id, int kind)
    : m_pWorld(world), m_pJoint(joint), m_id(id), m_kind(kind)
{
}

CPhysicsJoint* CPhysicsJointFactory::CreateJoint(CPhysicsWorld* world, b2Joint* joint, int kind)
{
    // The counter is raised before use, so the first id is 1. It is shared by all worlds and Clear
    // does not reset it, so an id kept from before a Clear does not name a newer joint.
    auto* wrapper = new CPhysicsJoint(world, joint, ++ms_LastJointID, kind);
    Joints().Insert(wrapper->m_id, wrapper);
    return wrapper;
}

CPhysicsJoint* CPhysicsJointFactory::FindJoint(int id)
{
    // Find gives a pointer to the stored value, or null for an unknown id, so it must be tested
    // before it is followed.
    CPhysicsJoint** found = Joints().Find(id);
    return found ? *found : nullptr;
}

CPhysicsJoint* CPhysicsJointFactory::FindJoint(const b2Joint* joint)
{
    // The table is keyed by id, so a search by library pointer walks the joints of all worlds. It
    // costs more with every joint and gives null for a library joint that has no wrapper.
    for (auto entry : Joints())
        if (entry.value->m_pJoint == joint)
            return entry.value;
    return nullptr;
}

int CPhysicsJointFactory::DestroyJoint(CPhysicsWorld* world, int id)
{
    // An id that is unknown or belongs to another world changes nothing and gives 0. The library
    // refuses to remove joints while it is stepping, so this must not run from inside a contact
    // callback.
    CPhysicsJoint* wrapper = FindJoint(id);
    if (!wrapper || wrapper->m_pWorld != world)
        return 0;
    // A gear keeps pointers to its two joints: it goes before either of them.
    if (wrapper->m_kind == JOINT_REVOLUTE || wrapper->m_kind == JOINT_PRISMATIC) {
        // The ids are collected first because each nested call removes an entry from the table
        // being walked. The nesting stops after one level: a gear is neither revolute nor
        // prismatic, so it does not enter this branch.
        std::vector<int> gears;
        for (auto entry : Joints()) {
            CPhysicsJoint* g = entry.value;
            if (g->m_kind != JOINT_GEAR || g->m_pWorld != world)
                continue;
            // The cast holds only because the test above let nothing but gears through.
            auto* gear = static_cast<b2GearJoint*>(g->m_pJoint);
            if (gear->GetJoint1() == wrapper->m_pJoint || gear->GetJoint2() == wrapper->m_pJoint)
                gears.push_back(g->m_id);
        }
        for (int gear : gears)
            DestroyJoint(world, gear);
    }
    // The entry leaves the table first, so no lookup can return a wrapper that is being destroyed.
    // The wrapper is deleted last, since its m_pJoint is still needed for the library call.
    Joints().Delete(id);
    world->LibraryWorld()->DestroyJoint(wrapper->m_pJoint);
    delete wrapper;
    return 1;
}

void CPhysicsJointFactory::Clear()
{
    // Deletes the wrappers of every world but no library joint; those stay until their world
    // removes them. The table holds dead pointers until the Clear below, so nothing may look up a
    // joint in between.
    for (auto entry : Joints())
        delete entry.value;
    Joints().Clear();
}

int CPhysicsWorld::DeleteJoint(int id) { return CPhysicsJointFactory::DestroyJoint(this, id); }

void CPhysicsWorld::DestroyJoints()
{
    // Through the table, so that the wrappers go too (and gears before the joints they name).
    while (b2Joint* joint = m_pWorld->GetJointList()) {
        // The head of the list is read again each round, because destroying one joint can take its
        // gears along and a saved next pointer might then be dead. A joint without a wrapper is
        // destroyed directly, so each round removes at least one and the loop ends.
        CPhysicsJoint* wrapper = CPhysicsJointFactory::FindJoint(joint);
        if (!wrapper || !CPhysicsJointFactory::DestroyJoint(this, wrapper->m_id))
            m_pWorld->DestroyJoint(joint);
    }
}

void CPhysicsObject::DestroyJoints()
{
    // The list is read afresh here for the same reason. A gear that names one of these joints goes
    // as well, even when it is not in this body's own list. The object must still have its body.
    while (b2JointEdge* edge = m_pBody->GetJointList()) {
        CPhysicsJoint* wrapper = CPhysicsJointFactory::FindJoint(edge->joint);
        if (!wrapper || !CPhysicsJointFactory::DestroyJoint(m_pWorld, wrapper->m_id))
            m_pWorld->LibraryWorld()->DestroyJoint(edge->joint);
    }
}

// ---- Creation ----

namespace {

// Common checks and the wake-up of both bodies; false (reported) when refused. A value that is
// not a finite number would carry into the bodies' positions, which the library refuses.
bool Prepare(CPhysicsObject* a, CPhysicsObject* b, std::initializer_list<float> values)
{
    // The tests come before the wake-up, so a refused creation leaves both bodies asleep if they
    // were.
    for (float v : values)
        if (!std::isfinite(v)) {
            Refuse(L"Joint parameters must be finite numbers");
            return false;
        }
    if (a->Body() == b->Body()) {
        Refuse(L"A joint needs two different bodies");
        return false;
    }
    // The library does not simulate sleeping bodies, so the new joint would not act until
    // something else woke them.
    Wake(a->Body());
    Wake(b->Body());
    return true;
}

int Make(CPhysicsWorld* world, const b2JointDef& def, int kind)
{
    // The library copies what it needs from the definition, so a local one is enough. The kind is
    // passed separately because distance joints and ropes share one library type.
    b2Joint* joint = world->LibraryWorld()->CreateJoint(&def);
    return CPhysicsJointFactory::CreateJoint(world, joint, kind)->m_id;
}

} // namespace

int CPhysicsWorld::CreateDistanceJoint(CPhysicsObject* a, CPhysicsObject* b, const SJointAnchors& p, bool collide)
{
    if (!Prepare(a, b, {p.x1, p.y1, p.x2, p.y2}))
        return -1;
    const float s = m_pixelToMetre;
    b2DistanceJointDef def;
    // Initialize takes world positions in metres and measures the length between them: anchors at
    // x 100 and 160 with a scale of 0.1 lie at 10 and 16, which gives a length of 6.
    def.Initialize(a->Body(), b->Body(), b2Vec2(p.x1 * s, p.y1 * s), b2Vec2(p.x2 * s, p.y2 * s));
    def.minLength = def.maxLength = def.length; // rigid
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    def.collideConnected = collide;
    return Make(this, def, JOINT_DISTANCE);
}

int CPhysicsWorld::CreateRopeJoint(CPhysicsObject* a, CPhysicsObject* b, const SJointAnchors& p, float maxLength,
                                   bool collide)
{
    if (!Prepare(a, b, {p.x1, p.y1, p.x2, p.y2, maxLength}))
        return -1;
    const float s = m_pixelToMetre;
    b2DistanceJointDef def;
    def.bodyA = a->Body();
    def.bodyB = b->Body();
    // The definition is filled by hand because Initialize would take the present distance as the
    // length. The room points become anchors in each body's own frame, so they move with the
    // bodies.
    def.localAnchorA = a->Body()->GetLocalPoint(b2Vec2(p.x1 * s, p.y1 * s));
    def.localAnchorB = b->Body()->GetLocalPoint(b2Vec2(p.x2 * s, p.y2 * s));
    // With a minimum of 0 the anchors may come together freely and only the maximum holds: 50
    // pixels at 0.1 stops them at 5 metres.
    def.minLength = 0.0f;
    def.maxLength = maxLength * s;
    def.length = def.maxLength;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    def.collideConnected = collide;
    return Make(this, def, JOINT_ROPE);
}

int CPhysicsWorld::CreateRevoluteJoint(CPhysicsObject* a, CPhysicsObject* b, const SRevoluteJointParams& p)
{
    if (!Prepare(a, b, {p.x, p.y, p.lower, p.upper, p.maxMotorTorque, p.motorSpeed}))
        return -1;
    const float s = m_pixelToMetre;
    b2RevoluteJointDef def;
    // Initialize also records the present angle between the bodies as the zero of the joint angle,
    // so the limits count from the pose at creation.
    def.Initialize(a->Body(), b->Body(), b2Vec2(p.x * s, p.y * s));
    // Degrees become radians with the sign kept, so -45 gives about -0.785; the weld joint below
    // flips the sign.
    def.lowerAngle = p.lower * DEG_TO_RAD;
    def.upperAngle = p.upper * DEG_TO_RAD;
    def.enableLimit = p.limit;
    def.maxMotorTorque = p.maxMotorTorque;
    def.motorSpeed = p.motorSpeed;
    def.enableMotor = p.motor;
    def.collideConnected = p.collide;
    return Make(this, def, JOINT_REVOLUTE);
}

int CPhysicsWorld::CreatePrismaticJoint(CPhysicsObject* a, CPhysicsObject* b, const SPrismaticJointParams& p)
{
    const float s = m_pixelToMetre;
    // The limits are not in the list given to Prepare. Written as a negated <=, the test also
    // refuses a limit that is not a number, while equal limits pass and lock the slide.
    if (!(p.lower * s <= p.upper * s))
        return Refuse(L"The lower translation limit is above the upper one");
    if (!Prepare(a, b, {p.x, p.y, p.axisX, p.axisY, p.maxMotorForce, p.motorSpeed}))
        return -1;
    b2PrismaticJointDef def;
    // The axis is a direction, so it is not scaled, and the library normalises it: (2, 0) acts as
    // (1, 0). It is stored in the first body's frame and turns with that body.
    def.Initialize(a->Body(), b->Body(), b2Vec2(p.x * s, p.y * s), b2Vec2(p.axisX, p.axisY));
    def.lowerTranslation = p.lower * s;
    def.upperTranslation = p.upper * s;
    def.enableLimit = p.limit;
    def.maxMotorForce = p.maxMotorForce;
    def.motorSpeed = p.motorSpeed;
    def.enableMotor = p.motor;
    def.collideConnected = p.collide;
    return Make(this, def, JOINT_PRISMATIC);
}

int CPhysicsWorld::CreatePulleyJoint(CPhysicsObject* a, CPhysicsObject* b, const SPulleyJointParams& p)
{
    // The negated comparison refuses a ratio that is not a number along with zero and negative
    // ones.
    if (!(p.ratio > b2_epsilon))
        return Refuse(L"The pulley ratio must be above 0");
    if (!Prepare(a, b, {p.groundX1, p.groundY1, p.groundX2, p.groundY2, p.localX1, p.localY1, p.localX2, p.localY2, p.ratio}))
        return -1;
    const float s = m_pixelToMetre;
    b2PulleyJointDef def;
    // Unlike the ground points, the local anchors are used without the scale, as metres in each
    // body's frame. Initialize expects world positions, hence the conversion.
    const b2Vec2 anchorA = a->Body()->GetWorldPoint(b2Vec2(p.localX1, p.localY1));
    const b2Vec2 anchorB = b->Body()->GetWorldPoint(b2Vec2(p.localX2, p.localY2));
    // The rope lengths are measured from the present positions, and the joint holds the first
    // length plus ratio times the second: 3 and 4 metres at ratio 2 keep a sum of 11, so when the
    // first grows to 5 the second shrinks to 3.
    def.Initialize(a->Body(), b->Body(), b2Vec2(p.groundX1 * s, p.groundY1 * s), b2Vec2(p.groundX2 * s, p.groundY2 * s),
                   anchorA, anchorB, p.ratio);
    def.collideConnected = p.collide;
    return Make(this, def, JOINT_PULLEY);
}

int CPhysicsWorld::CreateWheelJoint(CPhysicsObject* a, CPhysicsObject* b, const SWheelJointParams& p)
{
    if (!Prepare(a, b, {p.x, p.y, p.axisX, p.axisY, p.maxMotorTorque, p.motorSpeed, p.frequency, p.dampingRatio}))
        return -1;
    const float s = m_pixelToMetre;
    b2WheelJointDef def;
    def.Initialize(a->Body(), b->Body(), b2Vec2(p.x * s, p.y * s), b2Vec2(p.axisX, p.axisY));
    def.enableMotor = p.motor;
    def.maxMotorTorque = p.maxMotorTorque;
    def.motorSpeed = p.motorSpeed;
    // Called directly because LinearSpring takes its bodies from a joint, and this one does not
    // exist yet.
    b2LinearStiffness(def.stiffness, def.damping, p.frequency, p.dampingRatio, a->Body(), b->Body());
    def.collideConnected = p.collide;
    const int id = Make(this, def, JOINT_WHEEL);
    // The id was entered in the table a moment ago, so the lookup finds it. The library keeps only
    // stiffness and damping; the wrapper has to remember the frequency and ratio for GetValue and
    // for later writes.
    CPhysicsJoint* joint = CPhysicsJointFactory::FindJoint(id);
    joint->m_frequency = p.frequency;
    joint->m_dampingRatio = p.dampingRatio;
    return id;
}

int CPhysicsWorld::CreateWeldJoint(CPhysicsObject* a, CPhysicsObject* b, const SWeldJointParams& p)
{
    if (!Prepare(a, b, {p.x, p.y, p.referenceAngle, p.frequency, p.dampingRatio}))
        return -1;
    const float s = m_pixelToMetre;
    b2WeldJointDef def;
    // Initialize sets the reference angle from the present pose, so the requested angle must be
    // assigned after it or it would be lost.
    def.Initialize(a->Body(), b->Body(), b2Vec2(p.x * s, p.y * s));
    // Degrees in the image_angle sense, as instance angles are given.
    def.referenceAngle = p.referenceAngle * -DEG_TO_RAD;
    // The angular form works from the bodies' rotational inertia, not their mass. A frequency of 0
    // gives a stiffness of 0, which the library takes as a rigid weld.
    b2AngularStiffness(def.stiffness, def.damping, p.frequency, p.dampingRatio, a->Body(), b->Body());
    def.collideConnected = p.collide;
    const int id = Make(this, def, JOINT_WELD);
    CPhysicsJoint* joint = CPhysicsJointFactory::FindJoint(id);
    joint->m_frequency = p.frequency;
    joint->m_dampingRatio = p.dampingRatio;
    return id;
}

int CPhysicsWorld::CreateFrictionJoint(CPhysicsObject* a, CPhysicsObject* b, const SFrictionJointParams& p)
{
    // Negated so that values that are not numbers are refused too; infinite ones pass here and are
    // caught by Prepare.
    if (!(p.maxForce >= 0.0f) || !(p.maxTorque >= 0.0f))
        return Refuse(L"The maximum friction force and torque must be 0 or more");
    if (!Prepare(a, b, {p.x, p.y, p.maxForce, p.maxTorque}))
        return -1;
    const float s = m_pixelToMetre;
    b2FrictionJointDef def;
    def.Initialize(a->Body(), b->Body(), b2Vec2(p.x * s, p.y * s));
    def.maxForce = p.maxForce;
    def.maxTorque = p.maxTorque;
    def.collideConnected = p.collide;
    return Make(this, def, JOINT_FRICTION);
}

int CPhysicsWorld::CreateGearJoint(CPhysicsObject* a, CPhysicsObject* b, CPhysicsJoint* j1, CPhysicsJoint* j2,
                                   float ratio)
{
    auto geared = [](const CPhysicsJoint* j) { return j->m_kind == JOINT_REVOLUTE || j->m_kind == JOINT_PRISMATIC; };
    // This refusal returns -1 without a message, unlike the others.
    if (!geared(j1) || !geared(j2))
        return -1;
    // DestroyJoint looks for gears only in the joint's own world, so a gear across worlds would be
    // left pointing at a destroyed joint.
    if (j1->m_pWorld != this || j2->m_pWorld != this)
        return Refuse(L"A gear joint needs joints of the same world");
    if (!Prepare(a, b, {ratio}))
        return -1;
    b2GearJointDef def;
    def.bodyA = a->Body();
    def.bodyB = b->Body();
    def.joint1 = j1->m_pJoint;
    def.joint2 = j2->m_pJoint;
    // The gear keeps the first joint's coordinate plus ratio times the second's constant: at ratio
    // 2, turning the second by 1 radian turns the first by -2.
    def.ratio = ratio;
    def.collideConnected = false;
    return Make(this, def, JOINT_GEAR);
}

// ---- Motor and values ----

void CPhysicsJoint::EnableMotor(bool on)
{
    b2Joint* j = m_pJoint;
    switch (m_kind) {
    case JOINT_REVOLUTE:
        static_cast<b2RevoluteJoint*>(j)->EnableMotor(on);
        break;
    case JOINT_PRISMATIC:
        static_cast<b2PrismaticJoint*>(j)->EnableMotor(on);
        break;
    case JOINT_WHEEL:
        static_cast<b2WheelJoint*>(j)->EnableMotor(on);
        break;
    default:
        // Returns before the wake-up, so joints without a motor leave their bodies asleep.
        return;
    }
    Wake(j->GetBodyA());
    Wake(j->GetBodyB());
}

float CPhysicsJoint::GetValue(int id) const
{
    b2Joint* j = m_pJoint;
    const float s = m_pWorld->m_pixelToMetre;
    // The library stores impulses, and its force and torque getters multiply them by the inverse
    // time step: an impulse of 0.5 at 60 steps a second reads as a force of 30.
    const float invDt = 1.0f / (float)m_pWorld->m_updateSpeed;
    // At most one of these pointers is set, the one matching the joint's kind. The cases below
    // test them and give 0 for a value the kind does not have.
    auto* revolute = m_kind == JOINT_REVOLUTE ? static_cast<b2RevoluteJoint*>(j) : nullptr;
    auto* prismatic = m_kind == JOINT_PRISMATIC ? static_cast<b2PrismaticJoint*>(j) : nullptr;
    auto* wheel = m_kind == JOINT_WHEEL ? static_cast<b2WheelJoint*>(j) : nullptr;
    auto* distance = m_kind == JOINT_DISTANCE || m_kind == JOINT_ROPE ? static_cast<b2DistanceJoint*>(j) : nullptr;
    auto* pulley = m_kind == JOINT_PULLEY ? static_cast<b2PulleyJoint*>(j) : nullptr;
    auto* friction = m_kind == JOINT_FRICTION ? static_cast<b2FrictionJoint*>(j) : nullptr;
    const bool spring = m_kind == JOINT_DISTANCE || m_kind == JOINT_WHEEL || m_kind == JOINT_WELD;
    switch (id) {
    case JV_ANCHOR_1_X:
        // Dividing by the scale undoes the multiplication made at creation, so positions and
        // lengths read in room pixels. Forces, torques and speeds are returned unscaled.
        return j->GetAnchorA().x / s;
    case JV_ANCHOR_1_Y:
        return j->GetAnchorA().y / s;
    case JV_ANCHOR_2_X:
        return j->GetAnchorB().x / s;
    case JV_ANCHOR_2_Y:
        return j->GetAnchorB().y / s;
    case JV_REACTION_FORCE_X:
        return j->GetReactionForce(invDt).x;
    case JV_REACTION_FORCE_Y:
        return j->GetReactionForce(invDt).y;
    case JV_REACTION_TORQUE:
        return j->GetReactionTorque(invDt);
    case JV_MOTOR_SPEED:
        return wheel ? wheel->GetMotorSpeed() : prismatic ? prismatic->GetMotorSpeed()
                                          : revolute    ? revolute->GetMotorSpeed()
                                                        : 0.0f;
    case JV_ANGLE:
        // In radians, while the angle limits below are read in degrees. A weld gives the reference
        // angle set at creation, not its present angle.
        return revolute ? revolute->GetJointAngle()
                        : m_kind == JOINT_WELD ? static_cast<b2WeldJoint*>(j)->GetReferenceAngle() : 0.0f;
    case JV_MOTOR_TORQUE:
        return wheel ? wheel->GetMotorTorque(invDt) : revolute ? revolute->GetMotorTorque(invDt) : 0.0f;
    case JV_MAX_MOTOR_TORQUE:
        return wheel ? wheel->GetMaxMotorTorque() : revolute ? revolute->GetMaxMotorTorque() : 0.0f;
    case JV_TRANSLATION:
        return wheel ? wheel->GetJointTranslation() / s : prismatic ? prismatic->GetJointTranslation() / s : 0.0f;
    case JV_SPEED:
        return wheel ? wheel->GetJointLinearSpeed() : prismatic ? prismatic->GetJointSpeed() : 0.0f;
    case JV_MOTOR_FORCE:
        return prismatic ? prismatic->GetMotorForce(invDt) : 0.0f;
    case JV_MAX_MOTOR_FORCE:
        return prismatic ? prismatic->GetMaxMotorForce() : 0.0f;
    case JV_LENGTH_1:
        // The pointer is also set for a rope, so the kind is tested instead; a rope gives its
        // limit through JV_MAX_LENGTH.
        return m_kind == JOINT_DISTANCE ? distance->GetLength() / s : pulley ? pulley->GetLengthA() / s : 0.0f;
    case JV_LENGTH_2:
        return pulley ? pulley->GetLengthB() / s : 0.0f;
    case JV_DAMPING_RATIO:
        return spring ? m_dampingRatio : 0.0f;
    case JV_FREQUENCY:
        return spring ? m_frequency : 0.0f;
    case JV_LOWER_ANGLE_LIMIT:
        return revolute ? revolute->GetLowerLimit() * CPhysicsWorld::RAD_TO_DEG : 0.0f;
    case JV_UPPER_ANGLE_LIMIT:
        return revolute ? revolute->GetUpperLimit() * CPhysicsWorld::RAD_TO_DEG : 0.0f;
    case JV_ANGLE_LIMITS:
        return revolute && revolute->IsLimitEnabled() ? 1.0f : 0.0f;
    case JV_MAX_LENGTH:
        return m_kind == JOINT_ROPE ? distance->GetMaxLength() / s : 0.0f;
    case JV_MAX_TORQUE:
        return friction ? friction->GetMaxTorque() : 0.0f;
    case JV_MAX_FORCE:
        return friction ? friction->GetMaxForce() : 0.0f;
    default:
        return 0.0f;
    }
}

void CPhysicsJoint::SetValue(int id, float value)
{
    if (!std::isfinite(value))
        return; // it would carry into the bodies' positions
    b2Joint* j = m_pJoint;
    auto* revolute = m_kind == JOINT_REVOLUTE ? static_cast<b2RevoluteJoint*>(j) : nullptr;
    auto* prismatic = m_kind == JOINT_PRISMATIC ? static_cast<b2PrismaticJoint*>(j) : nullptr;
    auto* wheel = m_kind == JOINT_WHEEL ? static_cast<b2WheelJoint*>(j) : nullptr;
    auto* distance = m_kind == JOINT_DISTANCE || m_kind == JOINT_ROPE ? static_cast<b2DistanceJoint*>(j) : nullptr;
    auto* friction = m_kind == JOINT_FRICTION ? static_cast<b2FrictionJoint*>(j) : nullptr;
    switch (id) {
    case JV_MOTOR_SPEED:
        if (wheel)
            wheel->SetMotorSpeed(value);
        else if (prismatic)
            prismatic->SetMotorSpeed(value);
        else if (revolute)
            revolute->SetMotorSpeed(value);
        else
            return;
        // Reached only when a speed was written; the other kinds have already returned.
        Wake(j->GetBodyA());
        Wake(j->GetBodyB());
        return;
    case JV_MAX_MOTOR_TORQUE:
        if (wheel)
            wheel->SetMaxMotorTorque(value);
        else if (revolute)
            revolute->SetMaxMotorTorque(value);
        return;
    case JV_MAX_MOTOR_FORCE:
        if (prismatic)
            prismatic->SetMaxMotorForce(value);
        return;
    case JV_LENGTH_1:
        // Metres as given; the joint stays rigid at the new length.
        if (m_kind == JOINT_DISTANCE) {
            distance->SetLength(value);
            // The library keeps the minimum from passing the maximum, so the order matters.
            // Growing from 4 to 6, the maximum must rise first, or the minimum would be held at 4.
            if (value > distance->GetMaxLength()) {
                distance->SetMaxLength(value);
                distance->SetMinLength(value);
            } else {
                // Shrinking from 4 to 3 is the reverse: the minimum goes down first, or the
                // maximum would be held at 4.
                distance->SetMinLength(value);
                distance->SetMaxLength(value);
            }
        }
        return;
    case JV_DAMPING_RATIO:
    case JV_FREQUENCY: {
        if (m_kind != JOINT_DISTANCE && m_kind != JOINT_WHEEL && m_kind != JOINT_WELD)
            return;
        (id == JV_FREQUENCY ? m_frequency : m_dampingRatio) = value;
        // Only one of the two stored values has changed, but stiffness and damping are both worked
        // out again from the pair. This uses the bodies' present masses, so writing either value
        // also picks up a change of mass.
        float stiffness = 0.0f, damping = 0.0f;
        if (m_kind == JOINT_WELD) {
            b2AngularStiffness(stiffness, damping, m_frequency, m_dampingRatio, j->GetBodyA(), j->GetBodyB());
            static_cast<b2WeldJoint*>(j)->SetStiffness(stiffness);
            static_cast<b2WeldJoint*>(j)->SetDamping(damping);
            return;
        }
        LinearSpring(j, m_frequency, m_dampingRatio, stiffness, damping);
        if (wheel) {
            wheel->SetStiffness(stiffness);
            wheel->SetDamping(damping);
        } else {
            // Only a distance joint gets here: the kind test let three kinds in, the weld has
            // returned and the wheel was handled above, so the pointer is set.
            distance->SetStiffness(stiffness);
            distance->SetDamping(damping);
        }
        return;
    }
    case JV_LOWER_ANGLE_LIMIT:
        // The library holds radians, so the value is converted before comparing. A limit that
        // would cross is ignored, so to move 0..30 degrees to 40..60 the upper one must be written
        // first.
        if (revolute && value * CPhysicsWorld::DEG_TO_RAD <= revolute->GetUpperLimit())
            revolute->SetLimits(value * CPhysicsWorld::DEG_TO_RAD, revolute->GetUpperLimit());
        return;
    case JV_UPPER_ANGLE_LIMIT:
        // The mirror case: to move 0..30 degrees to -60..-40, write the lower limit first.
        if (revolute && revolute->GetLowerLimit() <= value * CPhysicsWorld::DEG_TO_RAD)
            revolute->SetLimits(revolute->GetLowerLimit(), value * CPhysicsWorld::DEG_TO_RAD);
        return;
    case JV_ANGLE_LIMITS:
        // The number serves as a switch: 1 turns the limits on, while 0 and exactly 0.5 turn them
        // off. The stored angles stay as they are.
        if (revolute)
            revolute->EnableLimit(value > 0.5f);
        return;
    case JV_MAX_LENGTH:
        if (m_kind == JOINT_ROPE)
            distance->SetMaxLength(value);
        return;
    case JV_MAX_TORQUE:
        // Zero is accepted and simply means no friction; a negative value leaves the old maximum
        // in place.
        if (friction && value >= 0.0f)
            friction->SetMaxTorque(value);
        return;
    case JV_MAX_FORCE:
        if (friction && value >= 0.0f)
            friction->SetMaxForce(value);
        return;
    default:
        return;
    }
}
