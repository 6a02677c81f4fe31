// The body wrapper over the library body: fixture indices, material per fixture, the body
// operations of scripts and the phy_ variables, and the getters they read.

#include "physics/PhysicsObject.h"

#include "physics/PhysicsWorld.h"
#include "physics/box2d/Box2DShapes.h"

#include <cmath>

namespace {

// Wakes a sleeping body (the library also clears its sleep time).
void Wake(b2Body* body)
{
    // An awake body is left alone, so the sleep time it has already gathered is not restarted.
    if (!body->IsAwake())
        body->SetAwake(true);
}

// A library vector as two floats.
void Split(const b2Vec2& v, float& x, float& y)
{
    x = v.x;
    y = v.y;
}

} // namespace

CPhysicsObject::CPhysicsObject(CPhysicsWorld* world, b2Body* body, CInstance* inst)
    : m_pWorld(world), m_pBody(body), m_pInstance(inst)
{
}

// Takes the library body down with the wrapper. The fixture parts are not destroyed one by one
// because DestroyBody frees them with the body. Joints go before the body, since the library would
// otherwise delete those still attached and leave the pointers to them dangling.
CPhysicsObject::~CPhysicsObject()
{
    for (auto entry : m_fixtures) {
        m_pWorld->InvalidateFixture(entry.value);
        delete entry.value;
    }
    m_fixtures.Clear();
    DestroyJoints();
    m_pWorld->LibraryWorld()->DestroyBody(m_pBody);
}

int CPhysicsObject::GetFixtureIndex(SBoundFixture* fixture)
{
    // The number is used up even when the fixture is null or owned by another wrapper. Such an
    // index is returned but never stored, so FindFixture gives null for it.
    const int index = m_nextFixtureIndex++;
    if (fixture && fixture->owner == this)
        m_fixtures.Insert(index, fixture);
    return index;
}

SBoundFixture* CPhysicsObject::FindFixture(int index)
{
    SBoundFixture** found = m_fixtures.Find(index);
    return found ? *found : nullptr;
}

// Deletes the record as well as its library parts. The caller must take it out of m_fixtures
// first, as RemoveFixture does, or the destructor would delete it a second time.
void CPhysicsObject::DestroyFixture(SBoundFixture* fixture)
{
    m_pWorld->InvalidateFixture(fixture);
    for (b2Fixture* part : fixture->parts)
        m_pBody->DestroyFixture(part);
    delete fixture;
}

int CPhysicsObject::RemoveFixture(int index)
{
    SBoundFixture* fixture = FindFixture(index);
    if (!fixture)
        return 0;
    m_fixtures.Delete(index);
    DestroyFixture(fixture);
    return 1;
}

float CPhysicsObject::GetFriction(int index)
{
    // The setters write one value to every part of the record, so the first part can speak for the
    // whole fixture. An unknown index or a record without parts reads as 0.
    SBoundFixture* f = FindFixture(index);
    return f && !f->parts.empty() ? f->parts[0]->GetFriction() : 0.0f;
}

float CPhysicsObject::GetDensity(int index)
{
    SBoundFixture* f = FindFixture(index);
    return f && !f->parts.empty() ? f->parts[0]->GetDensity() : 0.0f;
}

float CPhysicsObject::GetRestitution(int index)
{
    SBoundFixture* f = FindFixture(index);
    return f && !f->parts.empty() ? f->parts[0]->GetRestitution() : 0.0f;
}

void CPhysicsObject::SetFriction(int index, float value)
{
    // Contacts that already exist keep the friction they were made with; the new value counts for
    // later ones.
    if (SBoundFixture* f = FindFixture(index))
        for (b2Fixture* part : f->parts)
            part->SetFriction(value);
}

void CPhysicsObject::SetRestitution(int index, float value)
{
    if (SBoundFixture* f = FindFixture(index))
        for (b2Fixture* part : f->parts)
            part->SetRestitution(value);
}

void CPhysicsObject::SetDensity(int index, float value)
{
    SBoundFixture* f = FindFixture(index);
    if (!f)
        return;
    // The library ends the process on a negative density or a shape whose mass it cannot
    // compute.
    const bool usable = std::isfinite(value) && value >= 0.0f;
    bool computable = true;
    // A density of 0 skips the test because the library leaves such fixtures out of its mass sum.
    // All parts are tested before one is changed, so a refusal leaves the fixture as it was.
    for (b2Fixture* part : f->parts)
        computable = computable && (value == 0.0f || Box2D_MassComputable(part));
    if (!usable || !computable) {
        CPhysicsWorld::ReportRefusal(usable ? L"The fixture's mass cannot be computed" : L"Density must be 0 or more");
        return;
    }
    for (b2Fixture* part : f->parts)
        part->SetDensity(value);
    // SetDensity on a part only stores the number. This call makes it count, and it also replaces
    // a mass given earlier through SetMass.
    m_pBody->ResetMassData();
}

void CPhysicsObject::SetMass(float mass, float centreX, float centreY, float inertia)
{
    // The library takes a mass of 0 or less as 1 and ends the process when the inertia left
    // about the centre is not positive.
    const float effective = mass > 0.0f ? mass : 1.0f;
    // The given inertia is about the body origin, so mass times squared centre distance is taken
    // off. With mass 2 and centre (3, 0), an inertia of 18 leaves 0 and is refused, while 20
    // leaves 2 and passes. Writing the test as "not greater than 0" also refuses a NaN result.
    if (m_pBody->GetType() == b2_dynamicBody && inertia > 0.0f &&
        !(inertia - effective * (centreX * centreX + centreY * centreY) > 0.0f)) {
        CPhysicsWorld::ReportRefusal(L"The rotational inertia must be positive about the centre of mass");
        return;
    }
    b2MassData data;
    data.mass = mass;
    data.center.Set(centreX, centreY);
    data.I = inertia;
    m_pBody->SetMassData(&data);
}

void CPhysicsObject::SetPosition(float x, float y)
{
    m_pBody->SetTransform(b2Vec2(x, y), m_pBody->GetAngle());
    Wake(m_pBody);
}

void CPhysicsObject::SetRotation(float degrees)
{
    // The degrees are converted without the sign change that TransferPhysicalPositions applies
    // when it writes image angles.
    m_pBody->SetTransform(m_pBody->GetPosition(), degrees * CPhysicsWorld::DEG_TO_RAD);
    Wake(m_pBody);
}

void CPhysicsObject::SetLinearVelocity(float x, float y)
{
    // The library ignores velocity on a static body, so a moving one becomes kinematic. It stays
    // kinematic when the velocity later returns to 0.
    if (x * x + y * y > 0.0f && m_pBody->GetType() == b2_staticBody)
        m_pBody->SetType(b2_kinematicBody);
    if (m_pBody->GetType() != b2_staticBody) {
        if (x != 0.0f || y != 0.0f)
            Wake(m_pBody);
        m_pBody->SetLinearVelocity(b2Vec2(x, y));
    }
    // This also runs for a zero velocity, so stopping a sleeping body wakes it.
    Wake(m_pBody);
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond)
{
    // Unlike SetLinearVelocity, this does not turn a static body into a kinematic one; the request
    // has no effect on its velocity.
    if (m_pBody->GetType() != b2_staticBody) {
        const float w = degreesPerSecond * CPhysicsWorld::DEG_TO_RAD;
        if (w != 0.0f)
            Wake(m_pBody);
        m_pBody->SetAngularVelocity(w);
    }
    Wake(m_pBody);
}

void CPhysicsObject::ApplyForce(float px, float py, float fx, float fy)
{
    // The point and the force are in world coordinates. A force whose line misses the centre of
    // mass also turns the body.
    if (m_pBody->GetType() == b2_dynamicBody)
        m_pBody->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyImpulse(float px, float py, float ix, float iy)
{
    // An impulse changes the velocity at once instead of adding to the forces that wait for the
    // next step.
    if (m_pBody->GetType() == b2_dynamicBody)
        m_pBody->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}

void CPhysicsObject::ApplyLocalForce(float px, float py, float fx, float fy)
{
    // The force is only rotated into the world, while the point is rotated and moved. For an
    // unrotated body at (10, 0), local point (1, 0) becomes (11, 0) but force (5, 0) stays (5, 0).
    if (m_pBody->GetType() == b2_dynamicBody)
        m_pBody->ApplyForce(m_pBody->GetWorldVector(b2Vec2(fx, fy)), m_pBody->GetWorldPoint(b2Vec2(px, py)), true);
}

void CPhysicsObject::ApplyLocalImpulse(float px, float py, float ix, float iy)
{
    if (m_pBody->GetType() == b2_dynamicBody)
        m_pBody->ApplyLinearImpulse(m_pBody->GetWorldVector(b2Vec2(ix, iy)), m_pBody->GetWorldPoint(b2Vec2(px, py)),
                                    true);
}

void CPhysicsObject::ApplyTorque(float torque)
{
    if (m_pBody->GetType() == b2_dynamicBody)
        m_pBody->ApplyTorque(torque, true);
}

void CPhysicsObject::ApplyAngularImpulse(float impulse)
{
    if (m_pBody->GetType() == b2_dynamicBody)
        m_pBody->ApplyAngularImpulse(impulse, true);
}

// Both angular getters give radians, although SetRotation and SetAngularVelocity take degrees.
float CPhysicsObject::GetAngle() const { return m_pBody->GetAngle(); }
float CPhysicsObject::GetAngularVelocity() const { return m_pBody->GetAngularVelocity(); }

void CPhysicsObject::GetPosition(float& x, float& y) const { Split(m_pBody->GetPosition(), x, y); }

void CPhysicsObject::GetLinearVelocity(float& x, float& y) const { Split(m_pBody->GetLinearVelocity(), x, y); }

float CPhysicsObject::GetLinearDamping() const { return m_pBody->GetLinearDamping(); }
float CPhysicsObject::GetAngularDamping() const { return m_pBody->GetAngularDamping(); }
void CPhysicsObject::SetLinearDamping(float d) { m_pBody->SetLinearDamping(d); }
void CPhysicsObject::SetAngularDamping(float d) { m_pBody->SetAngularDamping(d); }
bool CPhysicsObject::IsBullet() const { return m_pBody->IsBullet(); }
void CPhysicsObject::SetBullet(bool on) { m_pBody->SetBullet(on); }
bool CPhysicsObject::IsFixedRotation() const { return m_pBody->IsFixedRotation(); }
// When the flag changes, the library clears the angular velocity and recomputes the mass from the
// fixtures, which discards values given through SetMass.
void CPhysicsObject::SetFixedRotation(bool on) { m_pBody->SetFixedRotation(on); }
bool CPhysicsObject::IsActive() const { return m_pBody->IsEnabled(); }
void CPhysicsObject::SetActive(bool on) { m_pBody->SetEnabled(on); }
bool CPhysicsObject::IsAwake() const { return m_pBody->IsAwake(); }
float CPhysicsObject::GetMass() const { return m_pBody->GetMass(); }

float CPhysicsObject::GetInertia() const
{
    // The library gives the inertia about the body origin; the centre-of-mass one is wanted.
    const b2Vec2& c = m_pBody->GetLocalCenter();
    // Same shift as in SetMass: an origin inertia of 20 with mass 2 and centre (3, 0) gives 20 -
    // 18 = 2.
    return m_pBody->GetInertia() - m_pBody->GetMass() * b2Dot(c, c);
}

void CPhysicsObject::GetLocalCenter(float& x, float& y) const { Split(m_pBody->GetLocalCenter(), x, y); }

void CPhysicsObject::GetWorldCenter(float& x, float& y) const { Split(m_pBody->GetWorldCenter(), x, y); }

int CPhysicsObject::GetType() const
{
    // The codes are spelled out so that callers do not depend on the values of the library enum.
    switch (m_pBody->GetType()) {
    case b2_staticBody:
        return 0;
    case b2_kinematicBody:
        return 1;
    default:
        return 2;
    }
}
