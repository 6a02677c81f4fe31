// An instance's physics body: the body in the room's world, in metres and radians, and its
// position before the last world step.
// TODO: placeholder until physics exists: a body that only keeps the values it is given.
#pragma once

class CPhysicsObject {
public:
    // Body angle (radians) and angular velocity (radians per second).
    float GetAngle() const { return m_angle; }
    float GetAngularVelocity() const { return m_angularVelocity; }
    // Body position and linear velocity (metres, metres per second).
    void GetPosition(float& x, float& y) const { x = m_x, y = m_y; }
    void GetLinearVelocity(float& x, float& y) const { x = m_vx, y = m_vy; }
    // Damping of the body.
    float GetLinearDamping() const { return m_linearDamping; }
    float GetAngularDamping() const { return m_angularDamping; }
    void SetLinearDamping(float d) { m_linearDamping = d; }
    void SetAngularDamping(float d) { m_angularDamping = d; }
    // Body flags.
    bool IsBullet() const { return m_bullet; }
    void SetBullet(bool on) { m_bullet = on; }
    bool IsFixedRotation() const { return m_fixedRotation; }
    void SetFixedRotation(bool on) { m_fixedRotation = on; }
    bool IsActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    bool IsAwake() const { return m_awake; }
    // Mass, rotational inertia about the centre of mass, and the centre of mass in body and
    // in world coordinates.
    float GetMass() const { return m_mass; }
    float GetInertia() const { return m_inertia; }
    void GetLocalCenter(float& x, float& y) const { x = m_localCx, y = m_localCy; }
    void GetWorldCenter(float& x, float& y) const { x = m_x + m_localCx, y = m_y + m_localCy; }
    // Body type: 0 static, 1 kinematic, 2 dynamic.
    int GetType() const { return m_type; }

    // Sets the body angle from degrees and wakes the body.
    void SetRotation(float degrees);
    // A non-static body takes the angular velocity (degrees per second).
    void SetAngularVelocity(float degreesPerSecond);
    // Moves the body (metres), keeping its angle.
    void SetPosition(float x, float y);
    // A non-zero velocity turns a static body kinematic; a non-static body takes it.
    void SetLinearVelocity(float x, float y);

    float m_prevX = 0.0f; // position before the last world step (metres)
    float m_prevY = 0.0f;

private:
    float m_angle = 0.0f, m_angularVelocity = 0.0f;
    float m_x = 0.0f, m_y = 0.0f, m_vx = 0.0f, m_vy = 0.0f;
    float m_linearDamping = 0.0f, m_angularDamping = 0.0f;
    bool m_bullet = false, m_fixedRotation = false, m_active = true, m_awake = true;
    float m_mass = 0.0f, m_inertia = 0.0f, m_localCx = 0.0f, m_localCy = 0.0f;
    int m_type = 2;
};
