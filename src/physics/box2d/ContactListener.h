// The world's hooks into the library step: the contact listener that stores contacts for the
// collision events, and the contact filter that applies the engine's 32-bit categories and
// masks kept in each fixture's record.
#pragma once

#include <box2d/box2d.h>

class CPhysicsWorld;

class CRunnerContactListener : public b2ContactListener {
public:
    explicit CRunnerContactListener(CPhysicsWorld* world) : m_pWorld(world) {}
    // Stores contacts that involve a sensor, which are never solved.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact*) override {}
    void PreSolve(b2Contact*, const b2Manifold*) override {}
    // Stores every solved contact: once per library step for each touching solid pair.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    CPhysicsWorld* m_pWorld;
};

class CRunnerContactFilter : public b2ContactFilter {
public:
    // Equal non-zero groups collide when positive; otherwise each fixture's category must be
    // in the other's mask.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};
