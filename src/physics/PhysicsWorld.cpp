// The physics world of a room.
// TODO: placeholder until physics exists; no collision is ever being reported.

#include "physics/PhysicsWorld.h"

int CPhysicsWorld::GetCurrentContactPointCount(CInstance*) { return 0; }

bool CPhysicsWorld::GetCurrentContactPosition(CInstance*, int, float&, float&) { return false; }

bool CPhysicsWorld::GetCurrentContactNormal(CInstance*, int, float&, float&) { return false; }

bool CPhysicsWorld::ms_DebugDraw = false;

void CPhysicsWorld::SetDebugMode() { ms_DebugDraw = true; }
