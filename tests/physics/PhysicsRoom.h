// The game world of the physics tests: a running room of speed 60 with a world of 0.1 metres
// per pixel stepping 60 times a second under gravity (0, 10), physics objects of box shapes,
// and a collision handler that logs each event with the contact points its instance reads.
#pragma once

#include "gameloop/CollisionWorld.h"
#include "gameloop/Event.h"
#include "physics/PhysicsFixture.h"
#include "physics/PhysicsObject.h"
#include "physics/PhysicsWorld.h"
#include "support/PhysicsShapes.h"

#include <string>

// Events seen by the handler: "<self>/<other>:<points>x<manifolds> " with ids minus 100000,
// the points and manifolds of the contact as self reads it.
inline std::string g_physicsLog;

inline void qsl_PhysicsCollide(CInstance* self, CInstance* other)
{
    const CPhysicsWorld* world = Run_Room->m_pPhysicsWorld;
    const SContactRecord* record = world->GetValidCollisionData(self);
    g_physicsLog += std::to_string(self->i_id - 100000) + "/" + std::to_string(other->i_id - 100000) + ":" +
                    std::to_string(world->GetCurrentContactPointCount(self)) + "x" +
                    std::to_string(record ? record->manifoldCount : 0) + " ";
}

class PhysicsRoom : public CollisionWorld {
protected:
    void SetUp() override
    {
        CollisionWorld::SetUp();
        g_physicsLog.clear();
        m_sprite = MakeSprite(0, 0);
        m_room.m_speed = 60;
        m_room.m_pPhysicsWorld = new CPhysicsWorld(0.1f, 60);
        CPhysicsWorld::ms_stepHook = nullptr;
    }
    void TearDown() override
    {
        CPhysicsWorld::ms_stepHook = nullptr;
        delete m_room.m_pPhysicsWorld;
        m_room.m_pPhysicsWorld = nullptr;
        CollisionWorld::TearDown();
    }
    CPhysicsWorld* World() { return m_room.m_pPhysicsWorld; }

    // A physics object whose shape is a box of the half extents (pixels), with a density.
    int BoxObject(float hw, float hh, float density, int parent = -1)
    {
        int index = MakeSpriteObject(m_sprite, false, parent);
        PhysicsShape_Box(Object_Data(index), hw, hh, density);
        return index;
    }
    // Gives a the logging collision event with b.
    void Collide(int a, int b) { AddHandler(a, EVENT_COLLISION, b, 0, qsl_PhysicsCollide); }
    // n game steps of the world.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            World()->Update(m_room.m_speed, false);
    }
    // The engine record of fixture index of an instance's body.
    static SBoundFixture* Fixture(CInstance* inst, int index = 0)
    {
        return inst->i_physicsobject ? inst->i_physicsobject->FindFixture(index) : nullptr;
    }

    int m_sprite = -1;
};
