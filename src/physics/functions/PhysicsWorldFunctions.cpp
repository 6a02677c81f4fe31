// The world, fixture and body families of the physics script functions. Pixels become metres
// with the running room's world scale; body functions act on the calling instance.

#include "physics/functions/PhysicsFunctionFamily.h"

#include "core/GameFlags.h"
#include "core/Timing.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "gameloop/WithObjIterator.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Room.h"

#include <cmath>

using namespace PhysicsFn;

namespace {

// ---- World ----

PHYSICS_FN(F_PhysicsWorldCreate)
{
    CRoom* room = Run_Room;
    if (!room) {
        NoRoom();
        return;
    }
    const float scale = F(a, 0);
    // The step rate comes from the game timer when g_isTolvar is set, and otherwise from the
    // room's own speed.
    const int speed = g_isTolvar ? KZDoubleToInt32(g_GameTimer.GetFPS()) : room->m_speed;
    // A second call in the same room keeps the world and replaces only its scale and speed, so
    // existing bodies and joints stay valid. Sizes already converted with the old scale are not
    // converted again here.
    if (CPhysicsWorld* world = room->m_pPhysicsWorld) {
        world->m_pixelToMetre = scale;
        world->m_updateSpeed = speed;
        return;
    }
    // Storing the pointer in the room is what makes the new world visible to World, and so to the
    // other physics functions.
    room->m_pPhysicsWorld = new CPhysicsWorld(scale, speed);
}

// The room's world, with the no-room and no-world messages.
CPhysicsWorld* RoomWorld()
{
    // The room is tested apart from the world because World returns null for both and the two have
    // different messages.
    if (!Run_Room) {
        NoRoom();
        return nullptr;
    }
    CPhysicsWorld* world = World();
    if (!world)
        NoWorld();
    return world;
}

PHYSICS_FN(F_PhysicsWorldGravity)
{
    if (CPhysicsWorld* world = RoomWorld())
        world->SetGravity(F(a, 0), F(a, 1));
}

// This replaces the speed chosen at creation. A later physics_world_create in the same room sets
// it again, so the order of the two calls matters.
PHYSICS_FN(F_PhysicsWorldUpdateSpeed)
{
    if (CPhysicsWorld* world = RoomWorld())
        world->m_updateSpeed = I(a, 0);
}

PHYSICS_FN(F_PhysicsWorldUpdateIterations)
{
    if (CPhysicsWorld* world = RoomWorld())
        world->m_iterations = I(a, 0);
}

// World is used directly here, so a missing room is reported as a missing world.
PHYSICS_FN(F_PhysicsWorldDrawDebug)
{
    if (CPhysicsWorld* world = World())
        world->DebugRender(U(a, 0));
    else
        NoWorld();
}

PHYSICS_FN(F_PhysicsPauseEnable)
{
    if (CPhysicsWorld* world = World())
        world->m_paused = B(a, 0);
    else
        ParticleWithoutWorld("physics_pause_enable");
}

// ---- Fixtures ----

// The fixture of argument 0, with the message when there is none.
CPhysicsFixture* Fixture(RValue* a)
{
    CPhysicsFixture* f = CPhysicsFixtureFactory::FindFixture(I(a, 0));
    if (!f)
        NoFixture();
    return f;
}

// The fixture and the world's scale for the shape setters that take sizes.
CPhysicsFixture* SizedFixture(RValue* a, float& scale)
{
    // The scale is written only when a fixture is returned. Callers declare it uninitialised and
    // may read it only inside their null test. The fixture is checked first, so its message wins
    // when the world is missing too.
    CPhysicsFixture* f = Fixture(a);
    if (!f)
        return nullptr;
    CPhysicsWorld* world = World();
    if (!world) {
        NoWorld();
        return nullptr;
    }
    scale = world->m_pixelToMetre;
    return f;
}

// A fixture needs no world to exist. The id returned is what scripts pass back as argument 0 for
// the lookup in Fixture.
PHYSICS_FN(F_PhysicsFixtureCreate) { Result_SetReal(result, CPhysicsFixtureFactory::CreateFixture()->m_id); }

// There is no on or off argument: the call sets the kind to 1, and no function in this table sets
// it back.
PHYSICS_FN(F_PhysicsFixtureSetKinematic)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->m_bodyKind = 1;
}

PHYSICS_FN(F_PhysicsFixtureSetAwake)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->m_awake = B(a, 1);
}

PHYSICS_FN(F_PhysicsFixtureSetDensity)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->m_def.density = F(a, 1);
}

PHYSICS_FN(F_PhysicsFixtureSetRestitution)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->m_def.restitution = F(a, 1);
}

PHYSICS_FN(F_PhysicsFixtureSetFriction)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->m_def.friction = F(a, 1);
}

PHYSICS_FN(F_PhysicsFixtureSetCollisionGroup)
{
    // Only the low 16 bits are kept and then read as signed, so negative groups survive: -1
    // becomes 0xFFFF and then -1 again. Values outside the range wrap, for example 40000 becomes
    // -25536.
    if (CPhysicsFixture* f = Fixture(a))
        f->m_def.group = (int16_t)(uint16_t)(I(a, 1) & 0xFFFF);
}

PHYSICS_FN(F_PhysicsFixtureSetSensor)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->m_def.sensor = B(a, 1);
}

PHYSICS_FN(F_PhysicsFixtureSetLinearDamping)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->m_linearDamping = F(a, 1);
}

PHYSICS_FN(F_PhysicsFixtureSetAngularDamping)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->m_angularDamping = F(a, 1);
}

// Sizes are converted when the shape is set, so the scale of that moment counts. With a scale of
// 0.1, a radius of 32 pixels is stored as 3.2 metres.
PHYSICS_FN(F_PhysicsFixtureSetCircleShape)
{
    float s;
    if (CPhysicsFixture* f = SizedFixture(a, s))
        f->SetCircleShape(F(a, 1) * s);
}

PHYSICS_FN(F_PhysicsFixtureSetBoxShape)
{
    float s;
    if (CPhysicsFixture* f = SizedFixture(a, s))
        f->SetBoxShape(F(a, 1) * s, F(a, 2) * s);
}

PHYSICS_FN(F_PhysicsFixtureSetEdgeShape)
{
    float s;
    if (CPhysicsFixture* f = SizedFixture(a, s))
        f->SetEdgeShape(F(a, 1) * s, F(a, 2) * s, F(a, 3) * s, F(a, 4) * s);
}

// No size is given here, so no world is needed. The corners come later through
// physics_fixture_add_point, which does need one for the scale.
PHYSICS_FN(F_PhysicsFixtureSetPolygonShape)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->SetPolygonShape();
}

PHYSICS_FN(F_PhysicsFixtureSetChainShape)
{
    if (CPhysicsFixture* f = Fixture(a))
        f->SetChainShape(B(a, 1));
}

PHYSICS_FN(F_PhysicsFixtureAddPoint)
{
    float s;
    // The message about points appears only when AddShapePoint refuses one. A missing fixture or
    // world has already been reported by SizedFixture and skips this test.
    if (CPhysicsFixture* f = SizedFixture(a, s))
        if (!f->AddShapePoint(F(a, 1) * s, F(a, 2) * s))
            BadPoint();
}

// The plain form is the extended one with both offsets at zero, so the two share one command and
// cannot drift apart.
PHYSICS_FN(F_PhysicsFixtureBind)
{
    Result_SetReal(result, Command_PhysicsBindFixture(self, I(a, 0), I(a, 1), 0.0f, 0.0f));
}

PHYSICS_FN(F_PhysicsFixtureBindExt)
{
    Result_SetReal(result, Command_PhysicsBindFixture(self, I(a, 0), I(a, 1), F(a, 2), F(a, 3)));
}

PHYSICS_FN(F_PhysicsFixtureDelete) { CPhysicsFixtureFactory::DestroyFixture(I(a, 0)); }

// ---- Bodies ----

// Self's body, with the no-body message when it has none.
CPhysicsObject* SelfBody(CInstance* self)
{
    // Only the presence of a body is tested, not its world. Callers that need the scale or a
    // matching world use SelfBodyInWorld.
    CPhysicsObject* body = self ? self->i_physicsobject : nullptr;
    if (!body)
        NoBody();
    return body;
}

// Self's body and the world it is in (the running room's), with the two messages.
CPhysicsObject* SelfBodyInWorld(CInstance* self, CPhysicsWorld*& world)
{
    CPhysicsObject* body = SelfBody(self);
    if (!body)
        return nullptr;
    world = World();
    // A body in a world other than the running room's is refused with the no-world message. The
    // world may have been assigned by then, so callers must go by the returned body alone.
    if (!world || body->World() != world) {
        NoWorld();
        return nullptr;
    }
    return body;
}

using BodyForce = void (CPhysicsObject::*)(float, float, float, float);

// Shared by the four force and impulse functions, which differ only in the member function they
// pass. The position is scaled to metres and the vector is left as given: with a scale of 0.1,
// arguments 100, 50, 0, 20 arrive as 10, 5, 0, 20.
void ApplyAt(CInstance* self, RValue* a, BodyForce apply)
{
    CPhysicsWorld* world;
    if (CPhysicsObject* body = SelfBodyInWorld(self, world)) {
        const float s = world->m_pixelToMetre;
        (body->*apply)(F(a, 0) * s, F(a, 1) * s, F(a, 2), F(a, 3));
    }
}

PHYSICS_FN(F_PhysicsApplyForce) { ApplyAt(self, a, &CPhysicsObject::ApplyForce); }
PHYSICS_FN(F_PhysicsApplyImpulse) { ApplyAt(self, a, &CPhysicsObject::ApplyImpulse); }
PHYSICS_FN(F_PhysicsApplyLocalForce) { ApplyAt(self, a, &CPhysicsObject::ApplyLocalForce); }
PHYSICS_FN(F_PhysicsApplyLocalImpulse) { ApplyAt(self, a, &CPhysicsObject::ApplyLocalImpulse); }

PHYSICS_FN(F_PhysicsApplyAngularImpulse)
{
    CPhysicsWorld* world;
    if (CPhysicsObject* body = SelfBodyInWorld(self, world))
        body->ApplyAngularImpulse(F(a, 0));
}

// No length is involved and the world is not compared, so torque also reaches a body outside the
// running room's world.
PHYSICS_FN(F_PhysicsApplyTorque)
{
    if (CPhysicsObject* body = SelfBody(self))
        body->ApplyTorque(F(a, 0));
}

PHYSICS_FN(F_PhysicsMassProperties)
{
    CPhysicsWorld* world;
    if (CPhysicsObject* body = SelfBodyInWorld(self, world)) {
        const float s = world->m_pixelToMetre;
        // The centre is scaled before the finite test, so a product that overflows to infinity is
        // caught as well as a bad argument.
        const float mass = F(a, 0), centreX = F(a, 1) * s, centreY = F(a, 2) * s, inertia = F(a, 3);
        // The physics library ends the process on mass data that is not finite.
        if (!std::isfinite(mass) || !std::isfinite(centreX) || !std::isfinite(centreY) || !std::isfinite(inertia))
            BadMassData();
        else
            body->SetMass(mass, centreX, centreY, inertia);
    }
}

PHYSICS_FN(F_PhysicsDrawDebug)
{
    CPhysicsWorld* world = World();
    if (!world) {
        NoWorld();
        return;
    }
    // An instance without a body in this world is skipped silently. The factor is the inverse of
    // the scale and turns metres back into pixels: 0.1 gives 10.
    if (CPhysicsObject* body = BodyIn(self, world))
        body->DebugRender(1.0f / world->m_pixelToMetre);
}

PHYSICS_FN(F_PhysicsTestOverlap)
{
    Result_SetReal(result, 0.0);
    CPhysicsWorld* world;
    if (!SelfBodyInWorld(self, world))
        return;
    // Self can be read here because SelfBodyInWorld returned a body, which it does only for a
    // non-null instance. A target of -1 is replaced by self's own id.
    const int target = I(a, 3) == -1 ? self->i_id : I(a, 3);
    const float s = world->m_pixelToMetre;
    const float x = F(a, 0) * s, y = F(a, 1) * s, angle = F(a, 2) * CPhysicsWorld::DEG_TO_RAD;
    for (WithObjIterator it(target, self, other, false); *it; it.Next()) {
        CInstance* inst = *it;
        // Liveness and a body in the same world are checked before the overlap test, which works
        // on both bodies. The first hit ends the search with 1; if none is found the 0 set at the
        // start stands.
        if (Instance_IsLive(inst) && BodyIn(inst, world) && world->TestOverlap(self, inst, x, y, angle)) {
            Result_SetReal(result, 1.0);
            return;
        }
    }
}

PHYSICS_FN(F_PhysicsRemoveFixture)
{
    Result_SetReal(result, -1.0);
    CPhysicsWorld* world = World();
    if (!world) {
        NoWorldToBind();
        return;
    }
    const int index = I(a, 1);
    // The target may cover several instances, and the index is applied to each live one with a
    // body here. Each overwrites the result, so the last one decides: a removal followed by a
    // failed one answers 0. With no such body the answer stays -1.
    for (WithObjIterator it(I(a, 0), self, other, false); *it; it.Next()) {
        CInstance* inst = *it;
        if (CPhysicsObject* body = Instance_IsLive(inst) ? BodyIn(inst, world) : nullptr)
            Result_SetReal(result, body->RemoveFixture(index) ? 1.0 : 0.0);
    }
}

using MaterialGet = float (CPhysicsObject::*)(int);
using MaterialSet = void (CPhysicsObject::*)(int, float);

// The -1 stands only when self has no body. The index is passed to the body's getter unchecked.
void GetMaterial(RValue& result, CInstance* self, RValue* a, MaterialGet get)
{
    Result_SetReal(result, -1.0);
    if (CPhysicsObject* body = SelfBody(self))
        Result_SetReal(result, (body->*get)(I(a, 0)));
}

// The answer is 0 whether or not a body was found, so only the message shows a failure.
void SetMaterial(RValue& result, CInstance* self, RValue* a, MaterialSet set)
{
    Result_SetReal(result, 0.0);
    if (CPhysicsObject* body = SelfBody(self))
        (body->*set)(I(a, 0), F(a, 1));
}

PHYSICS_FN(F_PhysicsGetFriction) { GetMaterial(result, self, a, &CPhysicsObject::GetFriction); }
PHYSICS_FN(F_PhysicsGetDensity) { GetMaterial(result, self, a, &CPhysicsObject::GetDensity); }
PHYSICS_FN(F_PhysicsGetRestitution) { GetMaterial(result, self, a, &CPhysicsObject::GetRestitution); }
PHYSICS_FN(F_PhysicsSetFriction) { SetMaterial(result, self, a, &CPhysicsObject::SetFriction); }
PHYSICS_FN(F_PhysicsSetDensity) { SetMaterial(result, self, a, &CPhysicsObject::SetDensity); }
PHYSICS_FN(F_PhysicsSetRestitution) { SetMaterial(result, self, a, &CPhysicsObject::SetRestitution); }

// Script names are tied to functions only here. The argument count must cover the highest index
// read, as with physics_test_overlap, which reads indices 0 to 3 and has 4.
const SFunctionEntry s_world[] = {
    {"physics_world_create", F_PhysicsWorldCreate, 1, true},
    {"physics_world_gravity", F_PhysicsWorldGravity, 2, true},
    {"physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1, true},
    {"physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1, true},
    {"physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1, true},
    {"physics_pause_enable", F_PhysicsPauseEnable, 1, true},
    {"physics_fixture_create", F_PhysicsFixtureCreate, 0, true},
    {"physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1, true},
    {"physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2, true},
    {"physics_fixture_set_density", F_PhysicsFixtureSetDensity, 2, true},
    {"physics_fixture_set_restitution", F_PhysicsFixtureSetRestitution, 2, true},
    {"physics_fixture_set_friction", F_PhysicsFixtureSetFriction, 2, true},
    {"physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2, true},
    {"physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2, true},
    {"physics_fixture_set_linear_damping", F_PhysicsFixtureSetLinearDamping, 2, true},
    {"physics_fixture_set_angular_damping", F_PhysicsFixtureSetAngularDamping, 2, true},
    {"physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2, true},
    {"physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3, true},
    {"physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5, true},
    {"physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1, true},
    {"physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2, true},
    {"physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3, true},
    {"physics_fixture_bind", F_PhysicsFixtureBind, 2, true},
    {"physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4, true},
    {"physics_fixture_delete", F_PhysicsFixtureDelete, 1, true},
    {"physics_apply_force", F_PhysicsApplyForce, 4, true},
    {"physics_apply_impulse", F_PhysicsApplyImpulse, 4, true},
    {"physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1, true},
    {"physics_apply_local_force", F_PhysicsApplyLocalForce, 4, true},
    {"physics_apply_local_impulse", F_PhysicsApplyLocalImpulse, 4, true},
    {"physics_apply_torque", F_PhysicsApplyTorque, 1, true},
    {"physics_mass_properties", F_PhysicsMassProperties, 4, true},
    {"physics_draw_debug", F_PhysicsDrawDebug, 0, true},
    {"physics_test_overlap", F_PhysicsTestOverlap, 4, true},
    {"physics_remove_fixture", F_PhysicsRemoveFixture, 2, true},
    {"physics_get_friction", F_PhysicsGetFriction, 1, true},
    {"physics_get_density", F_PhysicsGetDensity, 1, true},
    {"physics_get_restitution", F_PhysicsGetRestitution, 1, true},
    {"physics_set_friction", F_PhysicsSetFriction, 2, true},
    {"physics_set_density", F_PhysicsSetDensity, 2, true},
    {"physics_set_restitution", F_PhysicsSetRestitution, 2, true},
};

} // namespace

void PhysicsFn_RegisterWorldFunctions() { Family_Register(s_world, sizeof s_world / sizeof s_world[0]); }
