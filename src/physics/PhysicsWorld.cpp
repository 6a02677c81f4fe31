// The physics world.
// TODO: placeholder until physics exists.

#include "physics/PhysicsWorld.h"

bool CPhysicsWorld::ms_DebugDraw = false;

void CPhysicsWorld::SetDebugMode() { ms_DebugDraw = true; }
