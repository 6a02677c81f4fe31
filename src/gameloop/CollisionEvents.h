// Collision events: once per step the frame finds the pairs of instances whose objects have
// a collision event for each other, tests them precisely and runs the event on both, moving
// solid instances back out of the overlap. Pairs come from the object-pair list or, with fast
// collision, from the collision tree searched by the instances that moved.
#pragma once

#include <cstdint>

class CInstance;

// A pair found by the tree: the instance that searched and the instance it found.
struct SCollision {
    CInstance* m_pSearching;
    CInstance* m_pFound;
};

// Tree callbacks during the last pass; pairs that passed the precise test in it.
extern int32_t g_callbacks;
extern int32_t g_collisions;

// The collision pass of one step (between the async and the end-step events).
void HandleCollision();
// The tree callback of the pass: records (searching, found) when their objects collide and
// the found instance has not searched in this pass yet; always true.
bool collisionResult(CInstance* found, void* searching);
// Handles one recorded pair: precise test, solid response and both collision events.
void processCollision(SCollision* pair);
