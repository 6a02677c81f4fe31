// Built-in variables of an instance's physics body. The world works in metres and radians,
// scripts in pixels and degrees: positions and velocities divide by the world's scale (metres
// per pixel), the per-step speeds also by the game speed. Body accessors fail and write
// nothing when the instance has no body; those that convert between pixels and metres, and
// the contact accessors, also when the running room has no physics world.

#include "core/BuiltinVariablesAccess.h"

#include "core/GameFlags.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Room.h"

#include <cmath>

namespace {

// 180 / pi as a float: a quarter turn of about 1.5708 radians reads as about 90 degrees.
constexpr float RAD_TO_DEG = 57.295776f;

// Null both for a missing instance and for one without a body, so callers need a single test.
CPhysicsObject* Body(CInstance* self) { return self ? self->i_physicsobject : nullptr; }

// The world is taken from the running room, not from the instance, so without a current room there
// is none.
CPhysicsWorld* World() { return Run_Room ? Run_Room->m_pPhysicsWorld : nullptr; }

// The game speed: the game timer's rate in the new format, else the room's speed.
double StepsPerSecond()
{
    // The flag is tested before the room, so in the new format the rate does not depend on
    // Run_Room.
    if (g_isTolvar)
        return g_GameTimer.GetFPS();
    // The 0.0 does not reach the divisions below: the speed accessors call BodyAndWorld first, and
    // that already fails without a running room.
    return Run_Room ? Run_Room->m_speed : 0.0;
}

// The body and world a converting accessor needs; false when either is missing.
bool BodyAndWorld(CInstance* self, CPhysicsObject*& body, CPhysicsWorld*& world)
{
    // Both outputs are assigned before the test, so callers may pass uninitialised pointers, but
    // either may be null after a false return and must not be used then.
    body = Body(self);
    world = World();
    return body && world;
}

// Contact point index: the "no index" form reads point 0.
int ContactIndex(int arrayIndex) { return arrayIndex == INT32_MIN ? 0 : arrayIndex; }

} // namespace

BUILTIN_GET(PhyRotation)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // Only an angle is converted, which needs no scale, so this works with a body even when the
    // room has no physics world.
    BV_SetNumber(out, body->GetAngle() * RAD_TO_DEG);
    return true;
}

BUILTIN_SET(PhyRotation)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // The script's number goes on as it is, narrowed to float; unlike in the getter, no angle
    // factor is applied here.
    body->SetRotation((float)BV_Real(value));
    return true;
}

BUILTIN_GET(PhyAngularVelocity)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // Radians per second become degrees per second; the game speed plays no part, unlike in the
    // per-step linear speeds.
    BV_SetNumber(out, body->GetAngularVelocity() * RAD_TO_DEG);
    return true;
}

BUILTIN_SET(PhyAngularVelocity)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // As with the rotation setter, the number is passed on without an angle factor.
    body->SetAngularVelocity((float)BV_Real(value));
    return true;
}

BUILTIN_GET(PhyPositionX)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float x, y;
    body->GetPosition(x, y);
    // Metres to pixels: at a scale of 0.1, a body at 5 m reads as 50.
    BV_SetNumber(out, x / world->m_pixelToMetreScale);
    return true;
}

BUILTIN_SET(PhyPositionX)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float x, y;
    // SetPosition takes both coordinates at once, so the current pair is read first and y goes
    // back untouched, still in metres. Without this read, writing x would lose y.
    body->GetPosition(x, y);
    // The reverse of the getter: at a scale of 0.1, writing 50 places the body at 5 m.
    body->SetPosition((float)(BV_Real(value) * world->m_pixelToMetreScale), y);
    return true;
}

BUILTIN_GET(PhyPositionY)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float x, y;
    // The body hands out its coordinates as a pair; x is read only because the call requires it.
    body->GetPosition(x, y);
    BV_SetNumber(out, y / world->m_pixelToMetreScale);
    return true;
}

BUILTIN_SET(PhyPositionY)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float x, y;
    body->GetPosition(x, y);
    // Only y is scaled; x is handed back exactly as read, so it picks up no rounding from a trip
    // through pixels.
    body->SetPosition(x, (float)(BV_Real(value) * world->m_pixelToMetreScale));
    return true;
}

BUILTIN_GET(PhyLinearVelocityX)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    body->GetLinearVelocity(vx, vy);
    // Gives pixels per second: 6 m/s at a scale of 0.1 reads as 60. PhySpeedX divides the same
    // figure further, to pixels per step.
    BV_SetNumber(out, vx / world->m_pixelToMetreScale);
    return true;
}

BUILTIN_SET(PhyLinearVelocityX)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    // The velocity is replaced as a whole, so the vertical part is fetched first and passed back
    // unchanged.
    body->GetLinearVelocity(vx, vy);
    body->SetLinearVelocity((float)(BV_Real(value) * world->m_pixelToMetreScale), vy);
    return true;
}

BUILTIN_GET(PhyLinearVelocityY)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    body->GetLinearVelocity(vx, vy);
    // Pixels per second along y, independent of the game speed.
    BV_SetNumber(out, vy / world->m_pixelToMetreScale);
    return true;
}

BUILTIN_SET(PhyLinearVelocityY)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    body->GetLinearVelocity(vx, vy);
    // Keeps the horizontal velocity and replaces the vertical one, converted from pixels to metres
    // per second.
    body->SetLinearVelocity(vx, (float)(BV_Real(value) * world->m_pixelToMetreScale));
    return true;
}

BUILTIN_GET(PhySpeedX)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    body->GetLinearVelocity(vx, vy);
    // Two divisions: metres to pixels, then seconds to steps. With 6 m/s, a scale of 0.1 and 60
    // steps per second, that is 60 pixels per second, or 1 pixel per step.
    BV_SetNumber(out, vx / world->m_pixelToMetreScale / StepsPerSecond());
    return true;
}

BUILTIN_SET(PhySpeedX)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    body->GetLinearVelocity(vx, vy);
    // Undoes both divisions of the getter: 1 pixel per step * 0.1 * 60 stores 6 m/s. The body
    // keeps metres per second, so a later change of game speed changes what the getter reads, not
    // how the body moves.
    body->SetLinearVelocity((float)(BV_Real(value) * world->m_pixelToMetreScale * StepsPerSecond()), vy);
    return true;
}

BUILTIN_GET(PhySpeedY)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    body->GetLinearVelocity(vx, vy);
    // Same conversion as PhySpeedX; the rate is fetched on each read, so the result follows the
    // current game speed.
    BV_SetNumber(out, vy / world->m_pixelToMetreScale / StepsPerSecond());
    return true;
}

BUILTIN_SET(PhySpeedY)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    body->GetLinearVelocity(vx, vy);
    // The vertical counterpart of PhySpeedX's setter: vx is written back in metres per second and
    // must not be scaled.
    body->SetLinearVelocity(vx, (float)(BV_Real(value) * world->m_pixelToMetreScale * StepsPerSecond()));
    return true;
}

BUILTIN_GET(PhySpeed)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float vx, vy;
    body->GetLinearVelocity(vx, vy);
    // Each component is converted to pixels per step before the length is taken, so the result
    // agrees with PhySpeedX and PhySpeedY.
    double sx = vx / world->m_pixelToMetreScale / StepsPerSecond();
    double sy = vy / world->m_pixelToMetreScale / StepsPerSecond();
    // The length of the vector, so direction is lost and the result is not negative: components of
    // 3 and -4 give 5.
    BV_SetNumber(out, std::sqrt(sx * sx + sy * sy));
    return true;
}

BUILTIN_GET(PhyAngularDamping)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // Damping is passed through unscaled in both directions, so these accessors need a body but no
    // world.
    BV_SetNumber(out, body->GetAngularDamping());
    return true;
}

BUILTIN_SET(PhyAngularDamping)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    body->SetAngularDamping((float)BV_Real(value));
    return true;
}

BUILTIN_GET(PhyLinearDamping)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    BV_SetNumber(out, body->GetLinearDamping());
    return true;
}

BUILTIN_SET(PhyLinearDamping)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // No pixel scale applies here, although the damping acts on linear motion.
    body->SetLinearDamping((float)BV_Real(value));
    return true;
}

BUILTIN_GET(PhyBullet)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // Flags go out to scripts as the numbers 1 and 0.
    BV_SetNumber(out, body->IsBullet() ? 1.0 : 0.0);
    return true;
}

BUILTIN_SET(PhyBullet)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // A number counts as true only above 0.5: 1 sets the flag, while 0.5, 0 and -1 clear it. The
    // other flag setters here use the same threshold.
    body->SetBullet(BV_Real(value) > 0.5);
    return true;
}

BUILTIN_GET(PhyFixedRotation)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    BV_SetNumber(out, body->IsFixedRotation() ? 1.0 : 0.0);
    return true;
}

BUILTIN_SET(PhyFixedRotation)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    body->SetFixedRotation(BV_Real(value) > 0.5);
    return true;
}

BUILTIN_GET(PhyActive)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // Reports the body's own active flag, which is separate from the sleep state that PhySleeping
    // reads.
    BV_SetNumber(out, body->IsActive() ? 1.0 : 0.0);
    return true;
}

BUILTIN_SET(PhyActive)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    body->SetActive(BV_Real(value) > 0.5);
    return true;
}

BUILTIN_GET(PhyMass)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // The mass stays in the world's own unit; no pixel conversion is made.
    BV_SetNumber(out, body->GetMass());
    return true;
}

// Inertia about the body's origin, not its centre of mass (parallel axis theorem).
BUILTIN_GET(PhyInertia)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    float cx, cy;
    // The centre comes in the body's own frame, so its squared length is the squared distance from
    // the origin that the added term needs.
    body->GetLocalCenter(cx, cy);
    // With an inertia of 2, a mass of 3 and a centre at (0.3, 0.4), this gives 2 + 3 * 0.25 =
    // 2.75. A centre on the origin adds nothing. The result stays in world units.
    BV_SetNumber(out, body->GetInertia() + body->GetMass() * (cx * cx + cy * cy));
    return true;
}

BUILTIN_GET(PhyComX)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float cx, cy;
    // The world-frame centre, unlike the local one PhyInertia uses, so it moves with the body and
    // can be compared with the position in pixels.
    body->GetWorldCenter(cx, cy);
    BV_SetNumber(out, cx / world->m_pixelToMetreScale);
    return true;
}

BUILTIN_GET(PhyComY)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    float cx, cy;
    body->GetWorldCenter(cx, cy);
    BV_SetNumber(out, cy / world->m_pixelToMetreScale);
    return true;
}

BUILTIN_GET(PhyDynamic)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // Type 2 reads as 1 here and type 1 as 1 in PhyKinematic; for any other type both variables
    // read 0.
    BV_SetNumber(out, body->GetType() == 2 ? 1.0 : 0.0);
    return true;
}

BUILTIN_GET(PhyKinematic)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    BV_SetNumber(out, body->GetType() == 1 ? 1.0 : 0.0);
    return true;
}

BUILTIN_GET(PhySleeping)
{
    CPhysicsObject* body = Body(self);
    if (!body)
        return false;
    // The test is inverted: the body reports being awake, the variable reports being asleep.
    BV_SetNumber(out, body->IsAwake() ? 0.0 : 1.0);
    return true;
}

BUILTIN_GET(PhyPositionXprevious)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    // The stored previous coordinate is in metres like the live position, so it takes the same
    // division and the two can be subtracted in pixels.
    BV_SetNumber(out, body->m_prevX / world->m_pixelToMetreScale);
    return true;
}

BUILTIN_GET(PhyPositionYprevious)
{
    CPhysicsObject* body;
    CPhysicsWorld* world;
    if (!BodyAndWorld(self, body, world))
        return false;
    BV_SetNumber(out, body->m_prevY / world->m_pixelToMetreScale);
    return true;
}

BUILTIN_GET(PhyCollisionPoints)
{
    CPhysicsWorld* world = World();
    if (!world)
        return false;
    // The contact accessors ask the world about the instance and do not look at its body here.
    BV_SetNumber(out, world->GetCurrentContactPointCount(self));
    return true;
}

BUILTIN_GET(PhyCollisionX)
{
    CPhysicsWorld* world = World();
    float x, y;
    // The world is tested first, so the lookup runs only when there is one. If the lookup finds no
    // point, the accessor fails before x and y, which are uninitialised until then, can be read.
    if (!world || !world->GetCurrentContactPosition(self, ContactIndex(arrayIndex), x, y))
        return false;
    // The coordinate is passed on as the world returns it, without the division the body positions
    // get.
    BV_SetNumber(out, x);
    return true;
}

BUILTIN_GET(PhyCollisionY)
{
    CPhysicsWorld* world = World();
    float x, y;
    if (!world || !world->GetCurrentContactPosition(self, ContactIndex(arrayIndex), x, y))
        return false;
    BV_SetNumber(out, y);
    return true;
}

BUILTIN_GET(PhyColNormalX)
{
    CPhysicsWorld* world = World();
    float x, y;
    // The index selects the point as in PhyCollisionX, so the same index pairs a normal with its
    // position.
    if (!world || !world->GetCurrentContactNormal(self, ContactIndex(arrayIndex), x, y))
        return false;
    BV_SetNumber(out, x);
    return true;
}

BUILTIN_GET(PhyColNormalY)
{
    CPhysicsWorld* world = World();
    float x, y;
    if (!world || !world->GetCurrentContactNormal(self, ContactIndex(arrayIndex), x, y))
        return false;
    // A normal's component is a direction, not a distance, so no pixel scale is applied.
    BV_SetNumber(out, y);
    return true;
}
