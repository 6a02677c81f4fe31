// Contact listener and filter of the engine's worlds.

#include "physics/box2d/ContactListener.h"

#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "physics/box2d/Box2DShapes.h"

void CRunnerContactListener::BeginContact(b2Contact* contact)
{
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
        m_pWorld->RegisterContactResult(contact);
}

void CRunnerContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse*)
{
    m_pWorld->RegisterContactResult(contact);
}

bool CRunnerContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b)
{
    const SBoundFixture* ra = Box2D_Record(a);
    const SBoundFixture* rb = Box2D_Record(b);
    // A fixture without a record has no group, category or mask to test, so it collides with
    // nothing.
    if (!ra || !rb)
        return false;
    // Groups 3 and 3 collide whatever their masks, -3 and -3 do not, and 3 with 5 or 0 with 0 goes
    // on to the masks.
    if (ra->group == rb->group && ra->group != 0)
        return ra->group > 0;
    return (rb->category & ra->mask) != 0 && (rb->mask & ra->category) != 0;
}
