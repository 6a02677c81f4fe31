// Instance queries: which instance lies at a point, touches a shape, is nearest or furthest,
// or would collide with the caller placed elsewhere. Each walks the target's instances in
// list order and answers with the first that passes, or, with fast collision and a target
// large enough, searches the collision tree for the candidates whose boxes overlap and tests
// only those. Both ways give the same answers; the tree is only faster in busy rooms.

#include "gameloop/Command.h"

#include "core/Errors.h"
#include "gameloop/CollisionMath.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

#include <cstdio>

namespace {

constexpr int TARGET_ALL = -3;
// Splits the target numbers: from 100000 up they are instance ids, below that object indexes,
// apart from TARGET_ALL.
constexpr int FIRST_INSTANCE_ID = 100000;

// The question a tree search asks of each candidate, and its answer.
struct SQuery {
    // May be null in the rectangle and line queries, which only compare it. The place, empty and
    // free tests dereference it.
    CInstance* self;
    int target;         // the target filter (s_isMeetingObjectInd)
    bool precise;
    bool notme;
    bool solidOnly;     // the free test counts solid instances only
    // The coordinates exactly as the caller gave them. The tree is searched with whole numbers,
    // and the callbacks then test each candidate against these.
    float x1, y1, x2, y2;
    CInstance* found;   // the instance found (s_instancePtr)
    bool result;        // the answer of the empty and free tests (s_result)
};

// The first live instance of target's walk for which test holds, or null: the running room's
// active list for all, the instance of an id, the descendant list of an object.
template <class F>
CInstance* WalkTarget(int target, F test)
{
    if (target == TARGET_ALL) {
        if (!Run_Room)
            return nullptr;
        for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst;) {
            // Read before the test runs, so the walk can go on even if the test unlinks inst.
            CInstance* next = inst->i_next;
            if (Instance_IsLive(inst) && test(inst))
                return inst;
            inst = next;
        }
        return nullptr;
    }
    if (target >= FIRST_INSTANCE_ID) {
        CInstance* inst = Instance_Find(target);
        // An id needs no walk: the one instance is looked up and must be live and pass the test.
        return inst && Instance_IsLive(inst) && test(inst) ? inst : nullptr;
    }
    CObjectWZ* obj = Object_Data(target);
    if (!obj)
        return nullptr;
    for (SInstanceList::Node* n = obj->m_InstancesRecursive.m_pFirst; n && n->m_pInstance;) {
        SInstanceList::Node* next = n->m_pNext;
        if (Instance_IsLive(n->m_pInstance) && test(n->m_pInstance))
            return n->m_pInstance;
        n = next;
    }
    return nullptr;
}

bool Skipped(const SQuery* q, const CInstance* inst) { return q->notme && inst == q->self; }

// Callback of the tree search: true asks for the next candidate, and false ends the search once
// the answer is stored in the query. The other callbacks follow the same rule.
bool collisionResultCollisionRect(CInstance* found, void* context)
{
    SQuery* q = (SQuery*)context;
    if (!TreeTargetAccepts(found, q->target) || Skipped(q, found))
        return true;
    if (!found->Collision_Rectangle(q->x1, q->y1, q->x2, q->y2, q->precise))
        return true;
    q->found = found;
    return false;
}

bool collisionResultCollisionLine(CInstance* found, void* context)
{
    SQuery* q = (SQuery*)context;
    if (!TreeTargetAccepts(found, q->target) || Skipped(q, found))
        return true;
    if (!found->Collision_Line(q->x1, q->y1, q->x2, q->y2, q->precise))
        return true;
    q->found = found;
    return false;
}

bool collisionResultInstancePlace(CInstance* found, void* context)
{
    SQuery* q = (SQuery*)context;
    // The caller is left out here whatever notme says, since it would otherwise be a candidate at
    // its own trial position.
    if (found == q->self || !TreeTargetAccepts(found, q->target))
        return true;
    if (!found->Collision_Instance(q->self, true))
        return true;
    q->found = found;
    return false;
}

bool collisionResultIsEmpty(CInstance* found, void* context)
{
    SQuery* q = (SQuery*)context;
    // The query is for all instances, so liveness and kind are checked here directly instead of
    // through TreeTargetAccepts. The caller is recognised by its id.
    if (!Instance_IsLive(found) || found->m_objectKind != OBJECT_KIND_INSTANCE || found->i_id == q->self->i_id)
        return true;
    if (q->solidOnly && !found->i_solid)
        return true;
    if (!found->Collision_Instance(q->self, true))
        return true;
    // One collision settles the answer, so the search stops here.
    q->result = false;
    return false;
}

// The same test as for empty; the solidOnly flag that PlaceIsClear sets makes the difference.
bool collisionResultIsFree(CInstance* found, void* context) { return collisionResultIsEmpty(found, context); }

SQuery MakeQuery(CInstance* self, int target, bool precise, bool notme)
{
    // Zeroing leaves found null, meaning nothing was hit, and solidOnly off. The result starts as
    // true, so a search without a hit means the place is clear.
    SQuery q{};
    q.self = self;
    q.target = target;
    q.precise = precise;
    q.notme = notme;
    q.result = true;
    return q;
}

// The place test of IsEmpty (every instance) and IsFree (solid instances only).
bool PlaceIsClear(CInstance* self, float x, float y, bool solidOnly)
{
    if (!self)
        return true;
    // The caller is really moved for the test, because the collision tests read its own state.
    // Every path after the move must reach the SetPosition that puts it back.
    const float oldX = self->i_x, oldY = self->i_y;
    self->SetPosition(x, y);
    bool clear = true;
    if (option_use_fast_collision) {
        UpdateTree();
        // The search uses i_bbox, which must describe the trial position and not the place the
        // caller came from.
        if (self->i_bboxdirty)
            self->Compute_BoundingBox(true);
        SQuery q = MakeQuery(self, TARGET_ALL, true, false);
        q.solidOnly = solidOnly;
        CollisionSearch(self->i_bbox, solidOnly ? collisionResultIsFree : collisionResultIsEmpty, &q);
        clear = q.result;
    } else {
        clear = !WalkTarget(TARGET_ALL, [&](CInstance* inst) {
            return (!solidOnly || inst->i_solid) && inst->Collision_Instance(self, true);
        });
    }
    self->SetPosition(oldX, oldY);
    return clear;
}

// The nearest or the furthest instance of all or an object; the first of equals wins.
CInstance* Extreme(float x, float y, int target, bool nearest)
{
    // Instance ids are refused even when the instance exists; only all and known objects can be
    // asked for.
    if (target >= FIRST_INSTANCE_ID || (target != TARGET_ALL && !Object_Data(target)))
        return nullptr;
    CInstance* best = nullptr;
    // The start values lose to the first real distance: the largest finite float for nearest, and
    // -1 for furthest, so that an instance at distance 0 still counts. A square that overflows to
    // infinity is never nearest.
    float bestDistance = nearest ? 3.4028235e38f : -1.0f;
    WalkTarget(target, [&](CInstance* inst) {
        const float dx = x - inst->i_x, dy = y - inst->i_y;
        // Squared distances sort like real ones and need no root: from (0,0) to (3,4) this is 25.
        const float d = dx * dx + dy * dy;
        if (nearest ? d < bestDistance : d > bestDistance) {
            bestDistance = d;
            best = inst;
        }
        // Never accepting an instance makes WalkTarget visit them all, while best keeps the
        // answer.
        return false;
    });
    return best;
}

} // namespace

bool TreeTargetAccepts(const CInstance* found, int target)
{
    if (!Instance_IsLive(found) || found->m_objectKind != OBJECT_KIND_INSTANCE)
        return false;
    if (target == TARGET_ALL)
        return true;
    if (target >= FIRST_INSTANCE_ID)
        return found->i_id == target;
    // Instances of descendant objects count too, which matches the recursive list that WalkTarget
    // uses for an object.
    return found->i_objindex == target || (found->i_object && found->i_object->IsDecendentOf(target));
}

// Returns 1 to search the tree, 2 to walk the list and -1 for an unknown object. The callers here
// test only for 1, so -1 falls through to WalkTarget, which then finds nothing. The object is
// handed back only for object targets; otherwise it is set to null.
int ShouldUseFastCollision(int target, CObjectWZ** object)
{
    if (object)
        *object = nullptr;
    if (target >= FIRST_INSTANCE_ID)
        return 2;
    if (target == TARGET_ALL)
        return option_use_fast_collision ? 1 : 2;
    CObjectWZ* obj = Object_Data(target);
    if (object)
        *object = obj;
    if (!obj)
        return -1;
    if (!option_use_fast_collision)
        return 2;
    // A small object is cheaper to walk than a tree of that height is to search.
    const int level = g_tree && g_tree->m_root ? g_tree->m_root->m_level : 0;
    // With a root at level 4, an object with 3 instances is walked and one with 4 is searched for
    // in the tree. Without a root the level is 0, so the answer is 1 for any count.
    return obj->m_InstancesRecursive.m_count >= level ? 1 : 2;
}

CInstance* Command_CollisionPoint(CInstance* self, float x, float y, int target, bool precise, bool notme)
{
    // An instance that asks for itself by id while excluding itself can have no match, so the walk
    // is skipped.
    if (notme && self && target == self->i_id)
        return nullptr;
    return WalkTarget(target, [&](CInstance* inst) {
        return !(notme && inst == self) && inst->Collision_Point(x, y, precise);
    });
}

CInstance* Command_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int target,
                                      bool precise, bool notme)
{
    if (notme && self && target == self->i_id)
        return nullptr;
    CObjectWZ* obj;
    if (ShouldUseFastCollision(target, &obj) == 1) {
        UpdateTree();
        tagKZRECT box;
        // The corners may come in any order, so each axis is sorted: x1 = 50 and x2 = 10 give left
        // 10 and right 50.
        box.left = Collision_Trunc(x1 < x2 ? x1 : x2);
        box.top = Collision_Trunc(y1 < y2 ? y1 : y2);
        box.right = Collision_Trunc(x1 < x2 ? x2 : x1);
        box.bottom = Collision_Trunc(y1 < y2 ? y2 : y1);
        SQuery q = MakeQuery(self, target, precise, notme);
        q.x1 = x1, q.y1 = y1, q.x2 = x2, q.y2 = y2;
        CollisionSearch(box, collisionResultCollisionRect, &q);
        return q.found;
    }
    return WalkTarget(target, [&](CInstance* inst) {
        return !(notme && inst == self) && inst->Collision_Rectangle(x1, y1, x2, y2, precise);
    });
}

CInstance* Command_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int target, bool precise,
                                    bool notme)
{
    if (notme && self && target == self->i_id)
        return nullptr;
    return WalkTarget(target, [&](CInstance* inst) {
        return !(notme && inst == self) && inst->Collision_Ellipse(x1, y1, x2, y2, precise);
    });
}

CInstance* Command_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int target, bool precise,
                                 bool notme)
{
    if (notme && self && target == self->i_id)
        return nullptr;
    CObjectWZ* obj;
    if (ShouldUseFastCollision(target, &obj) == 1) {
        UpdateTree();
        const int32_t xa = Collision_Trunc(x1), ya = Collision_Trunc(y1);
        const int32_t xb = Collision_Trunc(x2), yb = Collision_Trunc(y2);
        // The segment starts at its left end, so its extent in x is never negative.
        CCollisionTree::Line line;
        // From (30,5) to (10,25) the ends are swapped: the start is (10,25) and the extent
        // (20,-20). The extent in y may be negative. A vertical line takes the second branch with
        // an extent of 0 in x.
        if (xa < xb)
            line = {(float)xa, (float)ya, (float)(xb - xa), (float)(yb - ya)};
        else
            line = {(float)xb, (float)yb, (float)(xa - xb), (float)(ya - yb)};
        SQuery q = MakeQuery(self, target, precise, notme);
        q.x1 = x1, q.y1 = y1, q.x2 = x2, q.y2 = y2;
        CollisionSearchLine(line, collisionResultCollisionLine, &q);
        return q.found;
    }
    return WalkTarget(target, [&](CInstance* inst) {
        return !(notme && inst == self) && inst->Collision_Line(x1, y1, x2, y2, precise);
    });
}

int Command_InstanceNumber(int target)
{
    // Only object targets need the pass over the change array below. All gives the live instances
    // of the room, and an id gives 0 or 1.
    const bool object = target != TARGET_ALL && target < FIRST_INSTANCE_ID;
    if (object && !Object_Data(target))
        return 0;
    int count = 0;
    WalkTarget(target, [&](CInstance*) {
        ++count;
        return false;
    });
    if (!object)
        return count;
    // Instances changed into the object this step are not in its lists until relinked.
    for (int32_t i = 0; i < g_InstanceChangeArray.m_count; ++i) {
        const CInstance* inst = g_InstanceChangeArray.m_ppItems[i];
        if (Instance_IsLive(inst) && inst->i_objindex == target)
            ++count;
    }
    return count;
}

CInstance* Command_InstancePosition(float x, float y, int target)
{
    return WalkTarget(target, [&](CInstance* inst) { return inst->Collision_Point(x, y, true); });
}

CInstance* Command_InstanceNearest(float x, float y, int target) { return Extreme(x, y, target, true); }

CInstance* Command_InstanceFurthest(float x, float y, int target) { return Extreme(x, y, target, false); }

CInstance* Command_InstancePlace(CInstance* self, float x, float y, int target)
{
    if (!self)
        return nullptr;
    // Works like PlaceIsClear: the caller is moved, tested and put back, so a query leaves its
    // position as it was.
    const float oldX = self->i_x, oldY = self->i_y;
    self->SetPosition(x, y);
    CInstance* found = nullptr;
    CObjectWZ* obj;
    if (ShouldUseFastCollision(target, &obj) == 1) {
        UpdateTree();
        if (self->i_bboxdirty)
            self->Compute_BoundingBox(false);
        SQuery q = MakeQuery(self, target, true, false);
        CollisionSearch(self->i_bbox, collisionResultInstancePlace, &q);
        found = q.found;
    } else {
        found = WalkTarget(target, [&](CInstance* inst) { return inst->Collision_Instance(self, true); });
    }
    self->SetPosition(oldX, oldY);
    return found;
}

bool Command_IsEmpty(CInstance* self, float x, float y) { return PlaceIsClear(self, x, y, false); }

bool Command_IsFree(CInstance* self, float x, float y) { return PlaceIsClear(self, x, y, true); }

bool Command_IsMeeting(CInstance* self, int target, float x, float y)
{
    return Command_InstancePlace(self, x, y, target) != nullptr;
}

bool Command_ObjectAt(float x, float y, int target) { return Command_InstancePosition(x, y, target) != nullptr; }

void Command_DestroyAt(float x, float y)
{
    if (!Run_Room)
        return;
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst;) {
        // Saved first, because destroying inst may take it off the list.
        CInstance* next = inst->i_next;
        // Instances already marked destroyed are passed over, so they are not destroyed a second
        // time.
        if (inst->Collision_Point(x, y, true) && !inst->i_destroyed)
            Command_Destroy(inst);
        inst = next;
    }
}

void Command_ChangeAt(float x, float y, int object, bool perform)
{
    // An unknown object is reported as a non-fatal error, and no instance is changed.
    if (!Object_Exists(object)) {
        char text[96];
        snprintf(text, sizeof text, "Asking to change into non-existing object: %d", object);
        Error_Show_Action(text, false);
        return;
    }
    if (!Run_Room)
        return;
    for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst;) {
        // Saved before the change, which may relink inst.
        CInstance* next = inst->i_next;
        if (inst->Collision_Point(x, y, true))
            Command_Change(inst, object, perform);
        inst = next;
    }
}

bool Contact_TestFree(CInstance* self, float x, float y, bool all)
{
    // With all set, any instance blocks the place; otherwise only solid ones do.
    return all ? Command_IsEmpty(self, x, y) : Command_IsFree(self, x, y);
}

bool Bounce_Test(CInstance* self, float x, float y, bool all) { return Contact_TestFree(self, x, y, all); }
