// Collision events, once per step. Two ways find the candidate pairs: walking the list of
// object pairs that have collision events (every instance of one object against every instance
// of the other), or, with fast collision, letting each instance that moved or is waiting for
// a re-test search the collision tree for the boxes it overlaps. Either way each pair is
// tested precisely and, when it collides, both instances get their collision event; solid
// instances are first put back where they were, and after the events moved by their speed
// and put back again while they still overlap.

#include "gameloop/CollisionEvents.h"

#include "assets/Sprite.h"
#include "core/MemoryManager.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "vm/Profiler.h"

int32_t g_callbacks = 0;
int32_t g_collisions = 0;

namespace {

// The pairs recorded by the tree searches of the pass; the storage is kept between passes.
SCollision* s_collisions = nullptr;
int32_t s_usedCollisions = 0;
int32_t s_collisionsLen = 0;
// Number of the current pass, compared with each instance's i_collisiontest.
int32_t s_collisionTestNumber = 0;

// Appends a pair, growing the storage to twice the larger of its capacity and 32.
void push_back(CInstance* searching, CInstance* found)
{
    if (s_usedCollisions >= s_collisionsLen) {
        int32_t grown = 2 * (s_collisionsLen > 32 ? s_collisionsLen : 32);
        if (!MemoryManager::SetLength((void**)&s_collisions, sizeof(SCollision) * (size_t)grown, __FILE__, __LINE__))
            return;
        s_collisionsLen = grown;
    }
    s_collisions[s_usedCollisions++] = SCollision{searching, found};
}

// Back to the previous position and path position.
void MoveBack(CInstance* inst)
{
    inst->SetPosition(inst->XPrevious(), inst->YPrevious());
    inst->SetPathPosition(inst->PathPositionPrevious());
}

void HandlePair(CInstance* a, CInstance* b, bool treeWay)
{
    if (a->i_deactivated || b->i_deactivated || !a->Collision_Instance(b, true))
        return;
    ++g_collisions;
    // The found instance searches again next pass, so the pair keeps being found while the
    // overlap lasts, even when neither moves.
    if (treeWay)
        CollisionMarkTest(b);
    if (a->i_solid || b->i_solid) {
        MoveBack(a);
        MoveBack(b);
    }
    Perform_Event(a, b, EVENT_COLLISION, b->i_objindex);
    Perform_Event(b, a, EVENT_COLLISION, a->i_objindex);
    // Solidity is read again: the events may have changed it.
    if (a->i_solid || b->i_solid) {
        a->Adapt_Path();
        b->Adapt_Path();
        a->SetPosition(a->i_x + a->i_hspeed, a->i_y + a->i_vspeed);
        b->SetPosition(b->i_x + b->i_hspeed, b->i_y + b->i_vspeed);
        if (a->Collision_Instance(b, true)) {
            MoveBack(a);
            MoveBack(b);
        }
    }
}

// An animated precise mask can start or stop colliding without moving.
bool NeedsRetest(const CInstance* inst)
{
    if (!inst->i_precise)
        return false;
    const CSprite* mask = inst->MaskSprite();
    return mask && mask->m_numb >= 2;
}

void HandleCollisionTree()
{
    s_usedCollisions = 0;
    CInstanceLinkList<&CInstance::i_testlink> retest;
    if (g_tree) {
        UpdateTree();
        for (CInstance* inst = s_test_list.m_pFirst; inst;) {
            CInstance* next = CInstanceLinkList<&CInstance::i_testlink>::Next(inst);
            s_test_list.Remove(inst);
            if (Instance_IsLive(inst)) {
                CollisionSearch(inst->i_bbox, collisionResult, inst);
                if (NeedsRetest(inst))
                    retest.PushFront(inst);
                inst->i_collisiontest = s_collisionTestNumber;
            }
            inst = next;
        }
    }
    ++s_collisionTestNumber;
    g_callbacks = 0;
    g_collisions = 0;
    s_test_list.Clear();
    while (CInstance* inst = retest.m_pFirst) {
        retest.Remove(inst);
        s_test_list.PushFront(inst);
    }
    // NOTE: the count is read once; the storage is not touched by the events (they only queue
    // tests), so the recorded pairs stay valid while they run.
    const int32_t used = s_usedCollisions;
    for (int32_t i = 0; i < used; ++i)
        processCollision(&s_collisions[i]);
}

// Live and made before the pass began.
bool Eligible(const CInstance* inst, int64_t stamp) { return Instance_IsLive(inst) && inst->i_createcounter <= stamp; }

void HandleCollisionPairs()
{
    // NOTE: events may rebuild the pair list (a parent change does), so each record is read
    // again by index, never through a pointer kept across events.
    for (int32_t i = 0; i < obj_col_numb; ++i) {
        const SCollisionPair pair = obj_col_pairs[i];
        if (!pair.m_active)
            continue;
        CObjectWZ* a = Object_Data(pair.m_first);
        CObjectWZ* b = Object_Data(pair.m_second);
        if (!a || !b || !a->m_Instances.m_pFirst || !a->m_Instances.m_pFirst->m_pInstance)
            continue;
        // Instances made during the pass (a later stamp) take no part in it.
        const int64_t stamp = CInstance::ms_CurrentCreateCounter++;
        for (SInstanceList::Node* pn = a->m_Instances.m_pFirst; pn && pn->m_pInstance; pn = pn->m_pNext) {
            CInstance* p = pn->m_pInstance;
            if (!Eligible(p, stamp))
                continue;
            for (SInstanceList::Node* qn = b->m_Instances.m_pFirst; qn && qn->m_pInstance; qn = qn->m_pNext) {
                CInstance* q = qn->m_pInstance;
                if (Eligible(q, stamp))
                    HandlePair(p, q, false);
            }
        }
    }
}

} // namespace

bool collisionResult(CInstance* found, void* context)
{
    CInstance* searching = (CInstance*)context;
    ++g_callbacks;
    if (found == searching)
        return true;
    CObjectWZ* own = searching->i_object;
    CObjectWZ* other = found->i_object;
    bool collides = (own && own->GetEventRecursive(EVENT_COLLISION, found->i_objindex)) ||
                    (other && other->GetEventRecursive(EVENT_COLLISION, searching->i_objindex));
    if (!collides)
        return true;
    // A found instance that already searched in this pass recorded the pair from its side.
    if (found->i_collisiontest == s_collisionTestNumber)
        return true;
    push_back(searching, found);
    return true;
}

void processCollision(SCollision* pair) { HandlePair(pair->m_pSearching, pair->m_pFound, true); }

void HandleCollision()
{
    if (g_bProfile)
        g_Profiler.Push(6, 0);
    if (option_use_fast_collision)
        HandleCollisionTree();
    else
        HandleCollisionPairs();
    if (g_bProfile)
        g_Profiler.Pop();
}
