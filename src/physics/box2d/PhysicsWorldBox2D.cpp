// The library half of the physics world: making and deleting the library world, the game
// step with its fixed sub-steps and the write-back into the instances, binding fixtures to
// bodies, refreshing the collision filters, the overlap test and storing reported contacts.

#include "physics/PhysicsWorld.h"

#include "core/Errors.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsObject.h"
#include "physics/box2d/Box2DShapes.h"
#include "physics/box2d/ContactListener.h"
#include "physics/box2d/PhysicsDebugRender.h"
#include "vm/Profiler.h"

#include <cstdio>

namespace {

// The instance a library body belongs to, null for none.
CInstance* BodyInstance(b2Body* body) { return reinterpret_cast<CInstance*>(body->GetUserData().pointer); }

// The wrapper of a body bound to an instance, null for none.
CPhysicsObject* BodyWrapper(b2Body* body)
{
    CInstance* inst = BodyInstance(body);
    CPhysicsObject* wrapper = inst ? inst->i_physicsobject : nullptr;
    // The link must hold both ways. If the instance now points at another wrapper, or at none, the
    // body counts as unbound.
    return wrapper && wrapper->Body() == body ? wrapper : nullptr;
}

} // namespace

// Positive y is down the room, because positions pass to and from the instances without a change
// of sign in y.
CPhysicsWorld::CPhysicsWorld(float scale, int updateSpeed)
    : m_updateSpeed(updateSpeed), m_pixelToMetre(scale), m_pWorld(new b2World(b2Vec2(0.0f, 10.0f)))
{
    Init();
}

// Copies the settings and the gravity only. Bodies are not copied, and Init starts the new world
// unpaused with empty collision slots.
CPhysicsWorld::CPhysicsWorld(const CPhysicsWorld* source)
    : m_updateSpeed(source->m_updateSpeed), m_iterations(source->m_iterations),
      m_pixelToMetre(source->m_pixelToMetre), m_pWorld(new b2World(source->m_pWorld->GetGravity()))
{
    Init();
}

// Needs m_pWorld to exist already. The library keeps plain pointers to the listener, filter and
// debug drawer, so this class owns them and deletes them itself.
void CPhysicsWorld::Init()
{
    m_paused = false;
    m_pCollisionData = nullptr;
    m_pContactListener = new CRunnerContactListener(this);
    m_pWorld->SetContactListener(m_pContactListener);
    m_pContactFilter = new CRunnerContactFilter();
    m_pWorld->SetContactFilter(m_pContactFilter);
    for (CollisionSlot& slot : m_slots)
        slot = CollisionSlot();
    m_pDebugDraw = new CPhysicsDebugRender(this);
    m_pWorld->SetDebugDraw(m_pDebugDraw);
}

// Bodies go while the library world still exists, since each wrapper's destructor calls into it.
// The listener, filter and debug drawer are deleted after the world that points at them;
// destroying a touching body can still call the listener.
CPhysicsWorld::~CPhysicsWorld()
{
    for (CParticleGroup*& group : m_particleGroups) {
        delete group;
        group = nullptr;
    }
    m_particles.m_particles.clear();
    DestroyBodies();
    DestroyJoints();
    delete m_pWorld;
    delete m_pContactListener;
    delete m_pContactFilter;
    delete m_pDebugDraw;
}

void CPhysicsWorld::SetGravity(float x, float y)
{
    m_pWorld->SetGravity(b2Vec2(x, y));
    // Sleeping bodies are not moved by the library, so they would ignore a new pull until
    // something touched them. Zero gravity gives them no reason to move and leaves them asleep.
    if (x == 0.0f && y == 0.0f)
        return;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && !body->IsAwake())
            body->SetAwake(true);
}

void CPhysicsWorld::GetGravity(float& x, float& y) const
{
    b2Vec2 g = m_pWorld->GetGravity();
    x = g.x;
    y = g.y;
}

// ---- The step ----

void CPhysicsWorld::Update(int roomSpeed, bool updatePaths)
{
    // Closes the profiler node on every way out of the step.
    CProfileScope profile(PROFILE_ENGINE, 6);
    // Also keeps the division by the room speed below from dividing by 0.
    if (roomSpeed <= 0)
        return;
    // Paths are updated before the pause test, so they still advance while the physics is paused.
    if (updatePaths)
        UpdatePaths();
    if (m_paused)
        return;
    StorePreviousPositions();
    // NOTE: single precision throughout, so that 60 over 40 gives exactly one full step and
    // one of half the length.
    float c = (float)m_updateSpeed / (float)roomSpeed;
    const float full = 1.0f / (float)m_updateSpeed;
    while (c > 0.0f) {
        // c counts the full steps still owed, and the pieces add up to one room step. With an
        // update speed of 60 and a room speed of 40, c starts at 1.5: one step of 1/60, then 0.5 *
        // 1/60 = 1/120. With speeds 30 and 60, c is 0.5 and a single step of 1/60 is made.
        const float timeStep = c > 1.0f ? full : c * full;
        if (ms_stepHook)
            ms_stepHook(timeStep, m_iterations);
        // The one iteration count serves both the velocity and the position solver.
        m_pWorld->Step(timeStep, m_iterations, m_iterations);
        // Run inside the loop so that particles meet the bodies where this sub-step left them.
        StepParticles(timeStep);
        c = c + (-1.0f);
    }
    // Keeps applied forces from carrying over into the next game step. A paused world returns
    // before this point, so forces given during a pause stay until it runs again.
    m_pWorld->ClearForces();
    TransferPhysicalPositions();
    // Comes after the write-back, so whatever the events run sees the instances at their new
    // positions, and after stepping, when the library again accepts changes to its bodies.
    DispatchContactEvents();
}

void CPhysicsWorld::StorePreviousPositions()
{
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext())
        if (CPhysicsObject* wrapper = BodyWrapper(body)) {
            // Previous positions are kept in metres, straight from the library, not in room
            // pixels.
            const b2Vec2& p = body->GetPosition();
            wrapper->m_prevX = p.x;
            wrapper->m_prevY = p.y;
        }
}

void CPhysicsWorld::TransferPhysicalPositions()
{
    const float toPixels = 1.0f / m_pixelToMetre;
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        CPhysicsObject* wrapper = BodyWrapper(body);
        if (!wrapper)
            continue;
        CInstance* inst = wrapper->Instance();
        const float a = body->GetAngle();
        float ox = 0.0f, oy = 0.0f;
        // The offset turns with the body, so it is worked out afresh from the current angle.
        // Without one, ox and oy stay 0.
        if (wrapper->m_visualOffsetX != 0.0f || wrapper->m_visualOffsetY != 0.0f)
            ApplyVisualOffset(a, wrapper->m_visualOffsetX, wrapper->m_visualOffsetY, ox, oy);
        const b2Vec2& p = body->GetPosition();
        inst->Settle();
        inst->i_x = p.x * toPixels + ox;
        inst->i_y = p.y * toPixels + oy;
        // Library angles and image angles run in opposite directions. CreateBody negates on the
        // way in and this negates on the way out, so an unmoved instance keeps its angle.
        inst->SetImageAngle(a * -RAD_TO_DEG);
        inst->MarkBBoxDirty();
    }
}

// ---- Bodies ----

int CPhysicsWorld::CreateBody(CPhysicsFixture* fixture, CInstance* inst, float xOffset, float yOffset)
{
    // Returns the index of the new fixture within its wrapper, or -1 when nothing was made. The
    // refusals all come before the library body is created, so none leaves a half-built body
    // behind.
    if (!fixture || !inst || !fixture->Finalise(inst))
        return -1;
    const char* objectName = Object_Name(inst->i_objindex);
    char text[512];
    if (fixture->m_def.shape == EPhysicsShape::NONE) {
        snprintf(text, sizeof(text), "No fixture shape data present for %s\n", objectName);
        Error_Show(text, true);
        return -1;
    }
    if (const wchar_t* problem = Box2D_ShapeProblem(*fixture)) {
        snprintf(text, sizeof(text), "The physics fixture shape for %s cannot be built", objectName);
        Error_Show_Action(text, false);
        ReportRefusal(problem);
        return -1;
    }

    const int slot = BuildCollisionBits(inst->i_objindex);
    // A negative slot means there are no bits for this object, so m_slots must not be indexed with
    // it.
    fixture->m_def.category = slot >= 0 ? m_slots[slot].category : 0;
    fixture->m_def.mask = slot >= 0 ? m_slots[slot].mask : 0;
    auto* record = new SBoundFixture();
    record->category = fixture->m_def.category;
    record->mask = fixture->m_def.mask;
    record->group = fixture->m_def.group;

    // A further fixture joins the body as it is: its kind, damping and the other bodies'
    // filters stay.
    if (CPhysicsObject* wrapper = inst->i_physicsobject) {
        // The owner must be set before GetFixtureIndex, which stores only records that belong to
        // the wrapper.
        record->owner = wrapper;
        Box2D_MakeFixtures(wrapper->Body(), *fixture, record);
        return wrapper->GetFixtureIndex(record);
    }

    b2BodyDef def;
    // Density decides first: above 0 the body is dynamic whatever m_bodyKind says. With density 0,
    // a kind of 1 gives kinematic and another value gives static.
    if (fixture->m_def.density > 0.0f)
        def.type = b2_dynamicBody;
    else
        def.type = fixture->m_bodyKind == 1 ? b2_kinematicBody : b2_staticBody;
    const float angle = inst->i_imageangle * -DEG_TO_RAD;
    float ox = xOffset, oy = yOffset;
    if (xOffset != 0.0f || yOffset != 0.0f)
        ApplyVisualOffset(angle, xOffset, yOffset, ox, oy);
    // The inverse of the write-back in TransferPhysicalPositions. With i_x 100, ox 10 and a scale
    // of 0.1, the body sits at (100 - 10) * 0.1 = 9 metres, and the write-back gives 9 * 10 + 10 =
    // 100 again.
    def.position.Set((inst->i_x - ox) * m_pixelToMetre, (inst->i_y - oy) * m_pixelToMetre);
    def.angle = angle;
    def.linearDamping = fixture->m_linearDamping;
    def.angularDamping = fixture->m_angularDamping;
    def.allowSleep = true;
    def.awake = fixture->m_awake;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    // BodyInstance reads this pointer back, which is how a library body leads to its instance.
    def.userData.pointer = reinterpret_cast<uintptr_t>(inst);
    def.gravityScale = 1.0f;
    b2Body* body = m_pWorld->CreateBody(&def);

    auto* wrapper = new CPhysicsObject(this, body, inst);
    wrapper->m_visualOffsetX = xOffset;
    wrapper->m_visualOffsetY = yOffset;
    // Starts the previous position at the current one, so the body does not seem to have jumped in
    // from the origin.
    wrapper->m_prevX = body->GetPosition().x;
    wrapper->m_prevY = body->GetPosition().y;
    wrapper->m_collisionSlot = slot;
    record->owner = wrapper;
    Box2D_MakeFixtures(body, *fixture, record);
    // Must be set before the filters are refreshed below, because BodyWrapper would not recognise
    // the new body without it.
    inst->i_physicsobject = wrapper;
    const int index = wrapper->GetFixtureIndex(record);
    // Building this slot may have widened other slots' masks.
    UpdateInstantiatedShapesCollisionBits();
    return index;
}

void CPhysicsWorld::DestroyBody(CPhysicsObject* object)
{
    if (!object || object->World() != this)
        return;
    CInstance* inst = object->Instance();
    // Unlinked before the delete, so the instance is not left with a dangling pointer. An instance
    // already bound to another wrapper keeps that one.
    if (inst && inst->i_physicsobject == object)
        inst->i_physicsobject = nullptr;
    // The wrapper's destructor also destroys the library body, so neither pointer may be used
    // afterwards.
    delete object;
}

void CPhysicsWorld::DestroyBodies()
{
    for (b2Body* body = m_pWorld->GetBodyList(); body;) {
        // Read before the deletion, which frees the body together with its link to the next.
        b2Body* next = body->GetNext();
        if (CPhysicsObject* wrapper = BodyWrapper(body))
            DestroyBody(wrapper);
        body = next;
    }
}

void CPhysicsWorld::UpdateInstantiatedShapesCollisionBits()
{
    for (b2Body* body = m_pWorld->GetBodyList(); body; body = body->GetNext()) {
        CPhysicsObject* wrapper = BodyWrapper(body);
        // Bodies without a slot keep the zero bits they were created with.
        if (!wrapper || wrapper->m_collisionSlot < 0)
            continue;
        const CollisionSlot& slot = m_slots[wrapper->m_collisionSlot];
        // Only a filter that changes is refreshed: a refresh queues the fixture for the next
        // pair search, so refreshing all of them at every body made turns building n bodies
        // into n^2 / 2 queued searches for the first step.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            SBoundFixture* record = Box2D_Record(f);
            if (!record || (record->category == slot.category && record->mask == slot.mask))
                continue;
            record->category = slot.category;
            record->mask = slot.mask;
            f->Refilter();
        }
    }
}

bool CPhysicsWorld::TestOverlap(CInstance* inst, CInstance* other, float x, float y, float angle)
{
    CPhysicsObject* a = inst ? inst->i_physicsobject : nullptr;
    CPhysicsObject* b = other ? other->i_physicsobject : nullptr;
    if (!a || !b)
        return false;
    // The first body is tested as if it stood at x, y and angle, in metres and radians, without
    // being moved. The other is taken where it stands.
    const b2Transform placed(b2Vec2(x, y), b2Rot(angle));
    const b2Transform& there = b->Body()->GetTransform();
    for (b2Fixture* fa = a->Body()->GetFixtureList(); fa; fa = fa->GetNext())
        for (b2Fixture* fb = b->Body()->GetFixtureList(); fb; fb = fb->GetNext())
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, placed, there))
                return true;
    return false;
}

// ---- Contacts ----

void CPhysicsWorld::RegisterContactResult(b2Contact* contact)
{
    SContactManifold out;
    const b2Manifold* manifold = contact->GetManifold();
    out.pointCount = manifold->pointCount < 2 ? manifold->pointCount : 2;
    // Without points, as for a sensor, the library leaves the world manifold unfilled, so its
    // normal must not be read.
    if (out.pointCount > 0) {
        b2WorldManifold world;
        // The plain manifold is in body coordinates; this turns it into world points and a world
        // normal.
        contact->GetWorldManifold(&world);
        out.normalX = world.normal.x;
        out.normalY = world.normal.y;
        for (int i = 0; i < out.pointCount; ++i) {
            out.pointX[i] = world.points[i].x;
            out.pointY[i] = world.points[i].y;
        }
    }
    // The records are stored in the library's A, B order, which gives the normal its meaning: it
    // points from A to B.
    m_contacts.Push(Box2D_Record(contact->GetFixtureA()), Box2D_Record(contact->GetFixtureB()), out);
}
