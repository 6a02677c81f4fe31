// The library-independent half of the physics world: the collision slots, the path update of
// physics instances, the dispatch of stored contacts as collision events and the queries that
// the collision variables make, and the reporter of refused shapes and values.

#include "physics/PhysicsWorld.h"

#include "core/Errors.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "physics/PhysicsObject.h"
#include "rooms/Room.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Collision filters grow from the global pair table: BuildCollisionBits finds the object whose
// slot is shared, takes a slot for it and widens the masks of both sides. Contacts are handled
// later: DispatchContactEvents pops the stored records one by one, and m_pCollisionData names the
// popped record while its two events run, which is when the contact queries have an answer.
// UpdatePaths works the other way round from the simulation, pushing room positions into bodies.
// Refusal reports depend on ms_debugMode and end with the last trace text kept.
bool CPhysicsWorld::ms_debugMode = false;
char CPhysicsWorld::ms_debugTraceMsg[512] = "";
CPhysicsWorld::StepHook CPhysicsWorld::ms_stepHook = nullptr;

// ---- Collision slots ----

namespace {

// The collision partners of object in pair order; an object paired with itself is listed once.
std::vector<int> Partners(int object)
{
    std::vector<int> partners;
    for (int i = 0; i < obj_col_numb; ++i) {
        const SCollisionPair& p = obj_col_pairs[i];
        if (p.m_first == object)
            partners.push_back(p.m_second);
        else if (p.m_second == object)
            partners.push_back(p.m_first);
    }
    return partners;
}

// Counts by the same rule as Partners, a self pair once, so the result can be compared with the
// size of a partner list.
int PairCount(int object)
{
    int count = 0;
    for (int i = 0; i < obj_col_numb; ++i)
        if (obj_col_pairs[i].m_first == object || obj_col_pairs[i].m_second == object)
            ++count;
    return count;
}

} // namespace

// The object must be a real index: -1 marks a free slot and would match one.
int CPhysicsWorld::GetCollisionCategory(int object) const
{
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (m_slots[i].object == object)
            return i;
    return -1;
}

int CPhysicsWorld::AssignCollisionCategory(int object)
{
    int slot = GetCollisionCategory(object);
    if (slot >= 0)
        return slot;
    for (int i = 0; i < SLOT_COUNT; ++i)
        if (m_slots[i].object == -1) {
            // Slot i owns bit i, so slot 5 gets category 32. The shift is unsigned because slot 31
            // needs the top bit. The mask starts empty and is filled by BuildCollisionBits.
            m_slots[i] = {object, 1u << i, 0};
            return i;
        }
    return -1;
}

int CPhysicsWorld::FindBaseObjectForCollisions(int object, int partnerCount) const
{
    // NOTE: bounded by the object count, so a parent cycle cannot hold the walk.
    CObjectWZ* current = Object_Data(object);
    // Pair counts are compared, not the partners themselves. With 2 pairs on the object, 2 on its
    // parent and 3 on its grandparent, the walk stops at the parent and returns it.
    for (int steps = 0; current && steps < g_ObjectNumber; ++steps) {
        CObjectWZ* parent = Object_Data(current->m_parentIndex);
        if (!parent || PairCount(current->m_parentIndex) != partnerCount)
            break;
        object = current->m_parentIndex;
        current = parent;
    }
    return object;
}

int CPhysicsWorld::BuildCollisionBits(int object)
{
    const std::vector<int> partners = Partners(object);
    if (partners.empty())
        return -1;
    // Objects that resolve to the same base share one slot, which spares the 32 available.
    const int base = FindBaseObjectForCollisions(object, (int)partners.size());
    const int c = AssignCollisionCategory(base);
    if (c < 0) {
        char text[512];
        snprintf(text, sizeof(text),
                 "Unable to assign a collision category for object %s.\nConsider using parenting to reduce "
                 "collision overheads where possible.",
                 Object_Name(object));
        Error_Show_Action(text, false);
        return -1;
    }
    // Both directions are written, so the slot taken second completes the first. With c = 0 and a
    // partner in slot 3, slot 0's mask gains 8 and slot 3's gains 1. A partner without a slot
    // under its own index is passed over.
    for (int p : partners)
        for (int k = 0; k < SLOT_COUNT; ++k)
            if (m_slots[k].object == p) {
                m_slots[c].mask |= m_slots[k].category;
                m_slots[k].mask |= m_slots[c].category;
            }
    return c;
}

// ---- Paths ----

void CPhysicsWorld::UpdatePaths()
{
    CRoom* room = Run_Room;
    if (!room)
        return;
    for (CInstance* inst = room->m_Active.m_pFirst; inst;) {
        // Taken before the end-of-path event, whose code may change the instance's place in the
        // list.
        CInstance* next = inst->i_next;
        if (inst->i_pathindex >= 0) {
            if (inst->Adapt_Path())
                Perform_Event(inst, inst, EVENT_OTHER, OTHER_END_OF_PATH);
            CPhysicsObject* body = inst->i_physicsobject;
            // Dynamic bodies (type 2) are left to the simulation. The position is read after the
            // event, so a move made there reaches the body too.
            if (body && body->World() == this && body->GetType() != 2)
                body->SetPosition(inst->i_x * m_pixelToMetre, inst->i_y * m_pixelToMetre);
        }
        inst = next;
    }
}

void CPhysicsWorld::ApplyVisualOffset(float angle, float ox, float oy, float& rx, float& ry)
{
    // Plain rotation: a quarter turn takes (10, 0) to (0, 10). The offsets come by value, so rx
    // and ry may be the caller's own offset variables.
    const float c = cosf(angle), s = sinf(angle);
    rx = c * ox - s * oy;
    ry = s * ox + c * oy;
}

// ---- Contacts ----

void CPhysicsWorld::InvalidateFixture(const SBoundFixture* fixture)
{
    m_contacts.Invalidate(fixture);
    // The record whose events are running is off the stack already.
    if (m_pCollisionData) {
        // Otherwise the second event's contact queries would follow a pointer to a removed
        // fixture.
        if (m_pCollisionData->fixtureA == fixture)
            m_pCollisionData->fixtureA = nullptr;
        if (m_pCollisionData->fixtureB == fixture)
            m_pCollisionData->fixtureB = nullptr;
    }
}

void CPhysicsWorld::DispatchContactEvents()
{
    while (SContactRecord* record = m_contacts.Pop()) {
        // Records whose fixture was removed by an earlier event of this loop end here without
        // events.
        if (!record->fixtureA || !record->fixtureB || !record->fixtureA->owner || !record->fixtureB->owner)
            continue;
        // Taken before the events run: an event may remove the fixtures.
        CInstance* a = record->fixtureA->owner->Instance();
        CInstance* b = record->fixtureB->owner->Instance();
        if (!a || !b)
            continue;
        // Read up front, so the second event still uses the object a had at the contact even if
        // the first event changes it.
        const int objectA = a->i_objindex, objectB = b->i_objindex;
        m_pCollisionData = record;
        // Each side runs as self once: with objects 3 and 7, a runs its event for 7, then b its
        // event for 3.
        Perform_Event(a, b, EVENT_COLLISION, objectB);
        Perform_Event(b, a, EVENT_COLLISION, objectA);
        m_pCollisionData = nullptr;
    }
}

const SContactRecord* CPhysicsWorld::GetValidCollisionData(CInstance* inst) const
{
    const SContactRecord* r = m_pCollisionData;
    if (!r || !inst)
        return nullptr;
    // One surviving fixture is enough: an instance can still query the contact after the other
    // side's fixture was removed.
    for (const SBoundFixture* f : {r->fixtureA, r->fixtureB})
        if (f && f->owner && f->owner->Instance() == inst)
            return r;
    return nullptr;
}

int CPhysicsWorld::GetCurrentContactPointCount(CInstance* inst) const
{
    const SContactRecord* r = GetValidCollisionData(inst);
    return r ? r->PointCount() : 0;
}

bool CPhysicsWorld::GetCurrentContactPosition(CInstance* inst, int n, float& x, float& y) const
{
    const SContactRecord* r = GetValidCollisionData(inst);
    int m, p;
    // n counts points across all manifolds; Locate splits it into manifold m and point p, which
    // hold no value unless it succeeds. On failure x and y stay untouched.
    if (!r || !r->Locate(n, m, p))
        return false;
    x = r->manifolds[m].pointX[p] / m_pixelToMetre;
    y = r->manifolds[m].pointY[p] / m_pixelToMetre;
    return true;
}

bool CPhysicsWorld::GetCurrentContactNormal(CInstance* inst, int n, float& x, float& y) const
{
    const SContactRecord* r = GetValidCollisionData(inst);
    int m, p;
    if (!r || !r->Locate(n, m, p))
        return false;
    // A direction, so it is not scaled to pixels. Points of one manifold share it, and both
    // instances read the same vector.
    x = r->manifolds[m].normalX;
    y = r->manifolds[m].normalY;
    return true;
}

// ---- The reporter ----

void CPhysicsWorld::SetDebugMode()
{
    ms_debugMode = true;
    ms_debugTraceMsg[0] = '\0';
}

void CPhysicsWorld::SetTraceMsg(const char* text)
{
    if (!ms_debugMode || !text)
        return;
    strncpy(ms_debugTraceMsg, text, sizeof(ms_debugTraceMsg) - 1);
    // strncpy leaves no terminator when the text fills the 511 characters.
    ms_debugTraceMsg[sizeof(ms_debugTraceMsg) - 1] = '\0';
}

void CPhysicsWorld::ReportRefusal(const wchar_t* message)
{
    if (!ms_debugMode)
        return;
    char text[1024];
    snprintf(text, sizeof(text), "%ls %s", message, ms_debugTraceMsg);
    Error_Show(text, false);
}
