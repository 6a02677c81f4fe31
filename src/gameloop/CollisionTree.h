// The collision broad phase: the tree of instance boxes that fast collision searches and the
// lists of instances whose boxes changed.
// TODO(issue 10): placeholder until the broad phase exists: with fast collision off (the only
// mode so far) none of these does anything.
#pragma once

class CInstance;

// Enters a new instance into the tree (with fast collision).
void CollisionInsert(CInstance* inst);
// Queues an instance whose box changed for the tree refresh and the collision test.
void CollisionMarkDirty(CInstance* inst);
// Takes an instance out of the tree and both lists (its destructor calls it).
void CollisionRemove(CInstance* inst);
