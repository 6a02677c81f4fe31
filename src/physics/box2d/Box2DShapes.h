// Library fixtures from fixture descriptions. The library ends the process on a shape or value
// it cannot take, so each is checked here first and refused instead.
#pragma once

#include <box2d/box2d.h>

class CPhysicsFixture;
struct SBoundFixture;

// Why the description's shape cannot be made into library fixtures, null when it can.
const wchar_t* Box2D_ShapeProblem(const CPhysicsFixture& fixture);
// Makes the description's library fixtures on body (one, or one edge per chain segment), each
// with record as its user data, and lists them in record. The shape must have passed
// Box2D_ShapeProblem.
void Box2D_MakeFixtures(b2Body* body, const CPhysicsFixture& fixture, SBoundFixture* record);
// Whether the library can compute the mass of fixture's shape at a positive density.
bool Box2D_MassComputable(const b2Fixture* fixture);
// The record a library fixture belongs to, null for none.
inline SBoundFixture* Box2D_Record(b2Fixture* fixture)
{
    return reinterpret_cast<SBoundFixture*>(fixture->GetUserData().pointer);
}
