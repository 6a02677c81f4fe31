// The collision broad phase: with fast collision the bounding boxes of the running room's
// instances are kept in an R-tree, so that collision events and collision queries look only at
// instances whose boxes overlap the area in question. Two intrusive lists feed it: the
// instances whose box changed (their tree entry is refreshed before the next query) and the
// instances that must search the tree in the next collision pass. Without fast collision
// nothing is kept.
#pragma once

#include "core/KZRect.h"
#include "gameloop/InstanceLinkList.h"
#include "gameloop/RTree.h"

typedef RTree<CInstance*, int, float, 6, 2> CCollisionTree;

// The tree, null until first needed; it then lives for the rest of the run.
extern CCollisionTree* g_tree;
// Instances that search the tree in the next collision pass.
extern CInstanceLinkList<&CInstance::i_testlink> s_test_list;
// Instances whose box changed since their tree entry was made.
extern CInstanceLinkList<&CInstance::i_dirtylink> s_dirty_list;

// Enters a new instance: its box computed with the tree update, queued for the next pass.
void CollisionInsert(CInstance* inst);
// Queues an instance whose box changed for the tree refresh and the collision test.
void CollisionMarkDirty(CInstance* inst);
// Queues an instance for the collision test of the next pass.
void CollisionMarkTest(CInstance* inst);
// Moves an instance's tree entry from oldBox to its current box (Compute_BoundingBox calls it).
void CollisionUpdate(CInstance* inst, const tagKZRECT& oldBox);
// Takes an instance out of the tree and both lists (its destructor calls it).
void CollisionRemove(CInstance* inst);
// Always false.
bool CollisionIsRemoved(CInstance* inst);
// Brings every dirty box and its tree entry up to date and empties the dirty list.
void UpdateTree();
// Replaces the tree with a new one holding the running room's active instances.
void RebuildTree();

// Searches the tree for entries overlapping the box (inclusive); false when the callback
// stopped the search. Nothing is found while there is no tree.
bool CollisionSearch(const tagKZRECT& box, CCollisionTree::Callback callback, void* context);
// Searches the tree for entries whose box the segment crosses.
bool CollisionSearchLine(const CCollisionTree::Line& line, CCollisionTree::Callback callback, void* context);
