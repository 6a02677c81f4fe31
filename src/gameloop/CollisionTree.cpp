// The collision broad phase.
// TODO(issue 10): placeholder; nothing is kept while fast collision is off.

#include "gameloop/CollisionTree.h"

void CollisionInsert(CInstance*) {}

void CollisionMarkDirty(CInstance*) {}

void CollisionRemove(CInstance*) {}
