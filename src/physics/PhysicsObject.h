// An instance's physics body: the body in its room's world, the fixtures bound to it under
// per-body indices, and the body operations of scripts and the phy_ variables. Units are
// metres, radians (or degrees where stated) and the library's units for forces and masses.
// The library calls are in physics/box2d/.
#pragma once

#include "core/HashMap.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;
class CInstance;
class CPhysicsObject;
class CPhysicsWorld;

// One fixture bound to a body, as the engine sees it: the 32-bit collision filter that the
// contact filter applies, and the library fixtures it was made of (several for a chain, one
// edge per segment). Each library fixture's user data points here.
struct SBoundFixture {
    uint32_t category = 0;
    uint32_t mask = 0;
    int16_t group = 0;
    CPhysicsObject* owner = nullptr;
    std::vector<b2Fixture*> parts;
};

class CPhysicsObject {
public:
    CPhysicsObject(CPhysicsWorld* world, b2Body* body, CInstance* inst);
    // Destroys the body in its world (with its joints) and forgets the fixtures, which the
    // world's stored contacts stop naming.
    ~CPhysicsObject();
    CPhysicsObject(const CPhysicsObject&) = delete;
    CPhysicsObject& operator=(const CPhysicsObject&) = delete;

    // Enters a fixture made on this body under the next index; returns the index.
    int GetFixtureIndex(SBoundFixture* fixture);
    // Removes the fixture of that index from the body; 1 when there was one, else 0.
    int RemoveFixture(int index);
    // The fixture of that index, null when none.
    SBoundFixture* FindFixture(int index);
    // Material of one fixture; 0 for an unknown index.
    float GetFriction(int index);
    float GetDensity(int index);
    float GetRestitution(int index);
    // Sets one fixture's material (density also recomputes the body's mass). Unknown indices
    // and values the library cannot take (a negative density) are ignored.
    void SetFriction(int index, float value);
    void SetDensity(int index, float value);
    void SetRestitution(int index, float value);

    // Mass, centre of mass (body frame) and rotational inertia about it.
    void SetMass(float mass, float centreX, float centreY, float inertia);
    // Moves the body (metres), keeping its angle, and wakes it.
    void SetPosition(float x, float y);
    // Sets the body angle from degrees (the physics rotation sense) and wakes it.
    void SetRotation(float degrees);
    // A non-zero velocity turns a static body kinematic; a non-static body takes it.
    void SetLinearVelocity(float x, float y);
    // A non-static body takes the angular velocity (degrees per second).
    void SetAngularVelocity(float degreesPerSecond);
    // Forces and impulses at a world point, or at a body point in the body's frame (local),
    // and torques; only dynamic bodies take them.
    void ApplyForce(float px, float py, float fx, float fy);
    void ApplyImpulse(float px, float py, float ix, float iy);
    void ApplyLocalForce(float px, float py, float fx, float fy);
    void ApplyLocalImpulse(float px, float py, float ix, float iy);
    void ApplyTorque(float torque);
    void ApplyAngularImpulse(float impulse);

    // Body angle (radians) and angular velocity (radians per second).
    float GetAngle() const;
    float GetAngularVelocity() const;
    // Body position and linear velocity (metres, metres per second).
    void GetPosition(float& x, float& y) const;
    void GetLinearVelocity(float& x, float& y) const;
    // Damping of the body.
    float GetLinearDamping() const;
    float GetAngularDamping() const;
    void SetLinearDamping(float d);
    void SetAngularDamping(float d);
    // Body flags.
    bool IsBullet() const;
    void SetBullet(bool on);
    bool IsFixedRotation() const;
    void SetFixedRotation(bool on);
    bool IsActive() const;
    void SetActive(bool on);
    bool IsAwake() const;
    // Mass, rotational inertia about the centre of mass, and the centre of mass in body and
    // in world coordinates.
    float GetMass() const;
    float GetInertia() const;
    void GetLocalCenter(float& x, float& y) const;
    void GetWorldCenter(float& x, float& y) const;
    // Body type: 0 static, 1 kinematic, 2 dynamic.
    int GetType() const;

    b2Body* Body() const { return m_pBody; }
    CPhysicsWorld* World() const { return m_pWorld; }
    CInstance* Instance() const { return m_pInstance; }

    float m_visualOffsetX = 0.0f; // pixels, turned with the body
    float m_visualOffsetY = 0.0f;
    float m_prevX = 0.0f; // position before the last world step (metres)
    float m_prevY = 0.0f;
    int32_t m_collisionSlot = -1;

    // Draws the body's fixtures and joints in the draw colour, pixelsPerMetre being 1 / scale.
    void DebugRender(float pixelsPerMetre) const;

private:
    // Deletes the joints attached to the body through the joint table.
    void DestroyJoints();
    // Destroys a fixture's library parts and its record.
    void DestroyFixture(SBoundFixture* fixture);

    CPhysicsWorld* m_pWorld;
    b2Body* m_pBody;
    CInstance* m_pInstance;
    int32_t m_nextFixtureIndex = 0;
    CHashMap<int, SBoundFixture*, 4> m_fixtures;
};
