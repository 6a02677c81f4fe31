// The collision broad phase: upkeep of the tree of instance boxes and of the two lists that
// feed it. Setters only queue an instance (dirty list, test list); the boxes and their tree
// entries are brought up to date in one batch right before the tree is asked anything.

#include "gameloop/CollisionTree.h"

#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

CCollisionTree* g_tree = nullptr;
CInstanceLinkList<&CInstance::i_testlink> s_test_list;
CInstanceLinkList<&CInstance::i_dirtylink> s_dirty_list;

namespace {

// Nodes per pool block.
constexpr int TREE_BLOCK_NODES = 1024;

// Searches in progress. NOTE: a tree entry moved while a search walks the tree would corrupt
// the walk; a box recomputed inside a search callback only queues its entry for the next
// refresh.
int s_searching = 0;

void EnsureTree()
{
    if (!g_tree)
        g_tree = new CCollisionTree(TREE_BLOCK_NODES);
}

// Live, with an object whose instances enter the tree.
bool TakesPart(const CInstance* inst)
{
    return Instance_IsLive(inst) && inst->i_object && (inst->i_object->m_flags & OBJECT_FLAG_COLLISION_TREE) != 0;
}

// The box with min <= max on both axes.
void Normalise(const tagKZRECT& box, int mins[2], int maxs[2])
{
    mins[0] = box.left < box.right ? box.left : box.right;
    maxs[0] = box.left < box.right ? box.right : box.left;
    mins[1] = box.top < box.bottom ? box.top : box.bottom;
    maxs[1] = box.top < box.bottom ? box.bottom : box.top;
}

void Insert(CInstance* inst)
{
    int mins[2], maxs[2];
    Normalise(inst->i_bbox, mins, maxs);
    g_tree->Insert(mins, maxs, inst);
    inst->i_intree = true;
}

// Removes the entry, sought under box and then under the whole tree (a stale box still finds
// it). Instances that never entered are not sought.
void Remove(CInstance* inst, const tagKZRECT& box)
{
    if (!g_tree || !inst->i_intree)
        return;
    int mins[2], maxs[2];
    Normalise(box, mins, maxs);
    if (!g_tree->Remove(mins, maxs, inst, true))
        inst->i_intree = false;
}

void PushFront(CInstanceLinkList<&CInstance::i_testlink>& list, CInstance* inst)
{
    InstanceLink_Unlink<&CInstance::i_testlink>(inst);
    list.PushFront(inst);
}

} // namespace

void CollisionInsert(CInstance* inst)
{
    if (!option_use_fast_collision)
        return;
    EnsureTree();
    inst->Compute_BoundingBox(true);
    PushFront(s_test_list, inst);
}

void CollisionMarkDirty(CInstance* inst)
{
    if (!option_use_fast_collision)
        return;
    s_dirty_list.Remove(inst);
    s_dirty_list.PushFront(inst);
    PushFront(s_test_list, inst);
}

void CollisionMarkTest(CInstance* inst)
{
    if (!option_use_fast_collision)
        return;
    PushFront(s_test_list, inst);
}

void CollisionUpdate(CInstance* inst, const tagKZRECT& oldBox)
{
    if (!option_use_fast_collision || !TakesPart(inst))
        return;
    EnsureTree();
    if (s_searching > 0) {
        s_dirty_list.Remove(inst);
        s_dirty_list.PushFront(inst);
        return;
    }
    Remove(inst, oldBox);
    Insert(inst);
}

void CollisionRemove(CInstance* inst)
{
    // NOTE: done whatever the option says: no tree or list may keep a deleted instance.
    Remove(inst, inst->i_bbox);
    s_dirty_list.Remove(inst);
    InstanceLink_Unlink<&CInstance::i_testlink>(inst);
}

bool CollisionIsRemoved(CInstance*) { return false; }

void UpdateTree()
{
    while (CInstance* inst = s_dirty_list.m_pFirst) {
        if (Instance_IsLive(inst))
            inst->Compute_BoundingBox(true);
        s_dirty_list.Remove(inst);
    }
}

void RebuildTree()
{
    delete g_tree;
    g_tree = new CCollisionTree(TREE_BLOCK_NODES);
    if (!Run_Room)
        return;
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next) {
        if (!TakesPart(inst))
            continue;
        inst->i_intree = false; // the old tree is gone
        if (inst->i_bboxdirty)
            inst->Compute_BoundingBox(true);
        else
            Insert(inst);
    }
}

bool CollisionSearch(const tagKZRECT& box, CCollisionTree::Callback callback, void* context)
{
    if (!g_tree)
        return true;
    CCollisionTree::Rect rect;
    Normalise(box, rect.m_min, rect.m_max);
    int count = 0;
    ++s_searching;
    bool done = g_tree->Search(g_tree->m_root, &rect, count, callback, context);
    --s_searching;
    return done;
}

bool CollisionSearchLine(const CCollisionTree::Line& line, CCollisionTree::Callback callback, void* context)
{
    if (!g_tree)
        return true;
    int count = 0;
    ++s_searching;
    bool done = g_tree->SearchLine(g_tree->m_root, &line, count, callback, context);
    --s_searching;
    return done;
}
