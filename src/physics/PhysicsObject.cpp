// An instance's physics body.
// TODO: placeholder until physics exists.

#include "physics/PhysicsObject.h"

void CPhysicsObject::SetRotation(float degrees)
{
    // Degrees to radians: 180 becomes about 3.14159.
    m_angle = degrees * 0.017453292f;
    m_awake = true;
}

void CPhysicsObject::SetAngularVelocity(float degreesPerSecond)
{
    // A body of type 0 takes no spin, and its type stays as it is, unlike in SetLinearVelocity.
    if (m_type == 0)
        return;
    m_angularVelocity = degreesPerSecond * 0.017453292f;
    if (degreesPerSecond != 0.0f)
        m_awake = true;
}

void CPhysicsObject::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
    m_awake = true;
}

void CPhysicsObject::SetLinearVelocity(float x, float y)
{
    if (x != 0.0f || y != 0.0f) {
        // A non-zero velocity turns type 0 into 1, so the store below accepts it; a zero one
        // neither converts nor wakes.
        if (m_type == 0)
            m_type = 1;
        m_awake = true;
    }
    if (m_type != 0) {
        m_vx = x;
        m_vy = y;
    }
}
