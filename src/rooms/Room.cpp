// Rooms: the instance lists of the running room, adding instances and removing them.
// TODO(issue 9): placeholder until rooms exist.

#include "rooms/Room.h"

#include "core/MemoryManager.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Instance.h"
#include "rooms/LayerManager.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

int room_maxid = 100000;

namespace {

// Takes inst out of every table that names it, then deletes it.
void Destroy(CInstance* inst)
{
    CInstance::ms_ID2Instance.Delete(inst->i_id, inst);
    // NOTE: the pending arrays hold plain pointers; a deleted instance must not stay in them.
    g_InstanceChangeDepth.Remove(inst);
    g_InstanceChangeArray.Remove(inst);
    g_InstanceActivateDeactive.Remove(inst);
    delete inst;
}

void DestroyAll(SRoomInstanceList& list)
{
    while (CInstance* inst = list.m_pFirst) {
        list.Remove(inst);
        Destroy(inst);
    }
}

void DestroyMarked(SRoomInstanceList& list)
{
    for (CInstance* inst = list.m_pFirst; inst;) {
        CInstance* next = inst->i_next;
        if (inst->i_marked) {
            list.Remove(inst);
            Destroy(inst);
        }
        inst = next;
    }
}

} // namespace

void SRoomInstanceList::Append(CInstance* inst)
{
    inst->i_next = nullptr;
    inst->i_prev = m_pLast;
    (m_pLast ? m_pLast->i_next : m_pFirst) = inst;
    m_pLast = inst;
    ++m_Count;
}

void SRoomInstanceList::InsertByDepth(CInstance* inst)
{
    // From the end: later arrivals go after earlier ones of equal depth, and the common case
    // (equal or growing depths) costs one step.
    CInstance* after = m_pLast;
    while (after && after->i_sortdepth > inst->i_depth)
        after = after->i_prev;
    inst->i_prev = after;
    inst->i_next = after ? after->i_next : m_pFirst;
    (inst->i_next ? inst->i_next->i_prev : m_pLast) = inst;
    (after ? after->i_next : m_pFirst) = inst;
    inst->i_sortdepth = inst->i_depth;
    ++m_Count;
}

void SRoomInstanceList::Remove(CInstance* inst)
{
    (inst->i_prev ? inst->i_prev->i_next : m_pFirst) = inst->i_next;
    (inst->i_next ? inst->i_next->i_prev : m_pLast) = inst->i_prev;
    inst->i_next = inst->i_prev = nullptr;
    --m_Count;
}

bool SRoomInstanceList::Contains(const CInstance* inst) const
{
    for (const CInstance* i = m_pFirst; i; i = i->i_next)
        if (i == inst)
            return true;
    return false;
}

CRoom::CRoom()
{
    for (CBackWZ*& b : m_backgrounds)
        b = new CBackWZ();
    for (CViewWZ*& v : m_views)
        v = new CViewWZ();
}

CRoom::~CRoom()
{
    ClearInstances();
    ClearDeactiveInstances();
    for (CBackWZ* b : m_backgrounds)
        delete b;
    for (CViewWZ* v : m_views)
        delete v;
    MemoryManager::Free(m_caption);
}

CInstance* CRoom::AddInstance(float x, float y, int object)
{
    auto* inst = new CInstance(x, y, ++room_maxid, object, true);
    inst->CreatePhysicsBody(this);
    m_Active.InsertByDepth(inst);
    CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
    // TODO(issue 9): the layer for its depth.
    CollisionInsert(inst);
    return inst;
}

CInstance* CRoom::AddInstance(float x, float y, int depth, int object)
{
    auto* inst = new CInstance(x, y, ++room_maxid, object, true);
    inst->i_depth = (float)depth;
    inst->CreatePhysicsBody(this);
    m_Active.InsertByDepth(inst);
    CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
    CollisionInsert(inst);
    return inst;
}

CInstance* CRoom::AddInstance(float x, float y, CLayer* layer, int object)
{
    if (!layer)
        return nullptr;
    CInstance* inst = AddInstance(x, y, layer->m_depth, object);
    CLayerManager::AddInstanceToLayer(this, layer, inst);
    return inst;
}

void CRoom::RemoveMarked()
{
    // TODO(issue 10): with fast collision, more than 250 removals rebuild the tree instead.
    DestroyMarked(m_Active);
    DestroyMarked(m_Deactive);
    CInstance::ms_markedCount = 0;
}

void CRoom::ClearInstances() { DestroyAll(m_Active); }

void CRoom::ClearDeactiveInstances() { DestroyAll(m_Deactive); }

int Room_Find(const char*) { return -1; }

int Room_First() { return -1; }

int Room_Last() { return -1; }

int Room_Previous(int) { return -1; }

int Room_Next(int) { return -1; }

bool Room_Exists(int) { return false; }
