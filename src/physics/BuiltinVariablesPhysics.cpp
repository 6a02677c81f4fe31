// Built-in variables of an instance's physics body. The world works in metres and radians,
// scripts in pixels and degrees: positions and velocities divide by the world's scale (metres
// per pixel), the per-step speeds also by the game speed. Body accessors fail and write
// nothing when the instance has no body; those that convert between pixels and metres, and
// the contact accessors, also when the running room has no physics world.

#include "gameloop/BuiltinVariablesAccess.h"

#include "core/GameFlags.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Room.h"

#include <cmath>

namespace {

constexpr float RAD_TO_DEG = 57.295776f;

CPhysicsObject* Body(CInstance* self) { return self ? self->i_physicsobject : nullptr; }

CPhysicsWorld* World() { return Run_Room ? Run_Room->m_pPhysicsWorld : nullptr; }

// The game speed: the game timer's rate in the new format, else the room's speed.
double StepsPerSecond()
{
    if (g_isTolvar)
        return g_GameTimer.GetFPS();
    return Run_Room ? Run_Room->m_speed : 0.0;
}

// The body and world a converting accessor needs; false when either is missing.
bool BodyAndWorld(CInstance* self, CPhysicsObject*& body, CPhysicsWorld*& world)
{
    body = Body(self);
    world = World();
    return body && world;
}

// Contact point index: the "no index" form reads point 0.
int ContactIndex(int arrayIndex) { return arrayIndex == INT32_MIN ? 0 : arrayIndex; }

// A vector of the body, in metres.
struct SVector {
    float x, y;
};
SVector Position(const CPhysicsObject* body)
{
    SVector v;
    body->GetPosition(v.x, v.y);
    return v;
}
SVector Velocity(const CPhysicsObject* body)
{
    SVector v;
    body->GetLinearVelocity(v.x, v.y);
    return v;
}
SVector WorldCentre(const CPhysicsObject* body)
{
    SVector v;
    body->GetWorldCenter(v.x, v.y);
    return v;
}

// Metres as pixels, and a script value in pixels as metres.
double Pixels(const CPhysicsWorld* world, float metres) { return metres / world->m_pixelToMetre; }
double Metres(const CPhysicsWorld* world, const RValue* pixels) { return BV_Real(pixels) * world->m_pixelToMetre; }

} // namespace

// The accessors of a body property: without a body they do nothing and fail. A getter stores
// expr (which reads body) as a number; a setter runs statement (which reads value).
#define BODY_GET(name, expr)               \
    BUILTIN_GET(name)                      \
    {                                      \
        CPhysicsObject* body = Body(self); \
        if (!body)                         \
            return false;                  \
        BV_SetNumber(out, (expr));         \
        return true;                       \
    }
#define BODY_SET(name, statement)          \
    BUILTIN_SET(name)                      \
    {                                      \
        CPhysicsObject* body = Body(self); \
        if (!body)                         \
            return false;                  \
        statement;                         \
        return true;                       \
    }

// As BODY_GET and BODY_SET for the accessors that convert between pixels and metres: they also
// fail without a world, and expr and statement may read world.
#define WORLD_GET(name, expr)                 \
    BUILTIN_GET(name)                         \
    {                                         \
        CPhysicsObject* body;                 \
        CPhysicsWorld* world;                 \
        if (!BodyAndWorld(self, body, world)) \
            return false;                     \
        BV_SetNumber(out, (expr));            \
        return true;                          \
    }
#define WORLD_SET(name, statement)            \
    BUILTIN_SET(name)                         \
    {                                         \
        CPhysicsObject* body;                 \
        CPhysicsWorld* world;                 \
        if (!BodyAndWorld(self, body, world)) \
            return false;                     \
        statement;                            \
        return true;                          \
    }

// A contact accessor: one coordinate of the position or normal (query) of the contact point
// the index names; fails without a world or without that contact.
#define CONTACT_GET(name, query, coordinate)                                   \
    BUILTIN_GET(name)                                                          \
    {                                                                          \
        CPhysicsWorld* world = World();                                        \
        SVector v;                                                             \
        if (!world || !world->query(self, ContactIndex(arrayIndex), v.x, v.y)) \
            return false;                                                      \
        BV_SetNumber(out, v.coordinate);                                       \
        return true;                                                           \
    }

BODY_GET(PhyRotation, body->GetAngle() * RAD_TO_DEG)
BODY_SET(PhyRotation, body->SetRotation((float)BV_Real(value)))

BODY_GET(PhyAngularVelocity, body->GetAngularVelocity() * RAD_TO_DEG)
BODY_SET(PhyAngularVelocity, body->SetAngularVelocity((float)BV_Real(value)))

WORLD_GET(PhyPositionX, Pixels(world, Position(body).x))
WORLD_SET(PhyPositionX, body->SetPosition((float)Metres(world, value), Position(body).y))

WORLD_GET(PhyPositionY, Pixels(world, Position(body).y))
WORLD_SET(PhyPositionY, body->SetPosition(Position(body).x, (float)Metres(world, value)))

WORLD_GET(PhyLinearVelocityX, Pixels(world, Velocity(body).x))
WORLD_SET(PhyLinearVelocityX, body->SetLinearVelocity((float)Metres(world, value), Velocity(body).y))

WORLD_GET(PhyLinearVelocityY, Pixels(world, Velocity(body).y))
WORLD_SET(PhyLinearVelocityY, body->SetLinearVelocity(Velocity(body).x, (float)Metres(world, value)))

// Speeds per step: the velocity divided by the game speed.
WORLD_GET(PhySpeedX, Pixels(world, Velocity(body).x) / StepsPerSecond())
WORLD_SET(PhySpeedX, body->SetLinearVelocity((float)(Metres(world, value) * StepsPerSecond()), Velocity(body).y))

WORLD_GET(PhySpeedY, Pixels(world, Velocity(body).y) / StepsPerSecond())
WORLD_SET(PhySpeedY, body->SetLinearVelocity(Velocity(body).x, (float)(Metres(world, value) * StepsPerSecond())))

BUILTIN_GET(PhySpeed)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    const SVector v = Velocity(body);
    double sx = Pixels(world, v.x) / StepsPerSecond();
    double sy = Pixels(world, v.y) / StepsPerSecond();
    BV_SetNumber(out, std::sqrt(sx * sx + sy * sy));
    return true;
}

BODY_GET(PhyAngularDamping, body->GetAngularDamping())
BODY_SET(PhyAngularDamping, body->SetAngularDamping((float)BV_Real(value)))

BODY_GET(PhyLinearDamping, body->GetLinearDamping())
BODY_SET(PhyLinearDamping, body->SetLinearDamping((float)BV_Real(value)))

BODY_GET(PhyBullet, body->IsBullet() ? 1.0 : 0.0)
BODY_SET(PhyBullet, body->SetBullet(BV_Real(value) > 0.5))

BODY_GET(PhyFixedRotation, body->IsFixedRotation() ? 1.0 : 0.0)
BODY_SET(PhyFixedRotation, body->SetFixedRotation(BV_Real(value) > 0.5))

BODY_GET(PhyActive, body->IsActive() ? 1.0 : 0.0)
BODY_SET(PhyActive, body->SetActive(BV_Real(value) > 0.5))

BODY_GET(PhyMass, body->GetMass())

// Inertia about the body's origin, not its centre of mass (parallel axis theorem).
BUILTIN_GET(PhyInertia)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    float cx, cy;
    body->GetLocalCenter(cx, cy);
    BV_SetNumber(out, body->GetInertia() + body->GetMass() * (cx * cx + cy * cy));
    return true;
}

WORLD_GET(PhyComX, Pixels(world, WorldCentre(body).x))
WORLD_GET(PhyComY, Pixels(world, WorldCentre(body).y))

BODY_GET(PhyDynamic, body->GetType() == 2 ? 1.0 : 0.0)
BODY_GET(PhyKinematic, body->GetType() == 1 ? 1.0 : 0.0)
BODY_GET(PhySleeping, body->IsAwake() ? 0.0 : 1.0)

WORLD_GET(PhyPositionXprevious, Pixels(world, body->m_prevX))
WORLD_GET(PhyPositionYprevious, Pixels(world, body->m_prevY))

BUILTIN_GET(PhyCollisionPoints)
{
    CPhysicsWorld* world = World();
    if (!world)
        return false;
    BV_SetNumber(out, world->GetCurrentContactPointCount(self));
    return true;
}

CONTACT_GET(PhyCollisionX, GetCurrentContactPosition, x)
CONTACT_GET(PhyCollisionY, GetCurrentContactPosition, y)
CONTACT_GET(PhyColNormalX, GetCurrentContactNormal, x)
CONTACT_GET(PhyColNormalY, GetCurrentContactNormal, y)
