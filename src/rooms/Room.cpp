// Rooms: construction and clearing, the two instance lists and their depth order, adding and
// deleting instances, and the per-step upkeep of the running room (removal of destroyed
// instances, activation changes, background scrolling). Loading a template is in RoomLoad.cpp,
// copying rooms and the stored records in RoomAssign.cpp, the layers' per-step upkeep in
// RoomLayers.cpp.

#include "rooms/Room.h"

#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Camera.h"
#include "rooms/LayerManager.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

// Creates, orders, moves and destroys a room's instances, which its active and deactivated lists
// own. New instances pass through Place, which links them wherever they must be found, and
// DeleteFrom undoes those links before freeing them. Destruction and deactivation are flags on the
// instance that RemoveMarked and UpdateActive act on in a later pass. The id map, the
// pending-change arrays and the collision tree are global, not per room, so a deleted instance
// must not be left in them.
int room_maxid = 100000;
int room_maxtileid = 0;

// ---- SRoomInstanceList ----

namespace {
// One counter serves the lists of all rooms, so two lists never share a version after a change.
// The first change gives 1, which keeps 0 for a list that was never touched.
uint64_t s_listChanges = 0;
} // namespace

void SRoomInstanceList::Append(CInstance* inst)
{
    m_version = ++s_listChanges;
    inst->i_next = nullptr;
    inst->i_prev = m_pLast;
    (m_pLast ? m_pLast->i_next : m_pFirst) = inst;
    m_pLast = inst;
    ++m_Count;
    Link(inst);
}

// With sort depths 100, 200, 200, 300 and a new depth of 200, the walk passes 300, stops at the
// second 200 and links the instance between them.
void SRoomInstanceList::InsertByDepth(CInstance* inst)
{
    m_version = ++s_listChanges;
    // From the end: later arrivals go after earlier ones of equal depth, and the common case
    // (equal or growing depths) costs one step.
    CInstance* after = m_pLast;
    // The linked elements are compared by i_sortdepth, the value they were placed by, because
    // i_depth can change while an instance stays linked. Comparing i_depth could meet an unsorted
    // list.
    while (after && after->i_sortdepth > inst->i_depth)
        after = after->i_prev;
    inst->i_prev = after;
    // Taken before after->i_next is overwritten below; the other way round the rest of the list
    // would be lost.
    inst->i_next = after ? after->i_next : m_pFirst;
    (inst->i_next ? inst->i_next->i_prev : m_pLast) = inst;
    (after ? after->i_next : m_pFirst) = inst;
    inst->i_sortdepth = inst->i_depth;
    ++m_Count;
    Link(inst);
}

void SRoomInstanceList::Remove(CInstance* inst)
{
    m_version = ++s_listChanges;
    // i_animstep counts against this list's m_steps, so the instance is settled before i_roomlist
    // lets go of the list.
    inst->Settle();
    m_movers.Leave(inst);
    m_animated.Leave(inst);
    inst->i_roomlist = nullptr;
    (inst->i_prev ? inst->i_prev->i_next : m_pFirst) = inst->i_next;
    (inst->i_next ? inst->i_next->i_prev : m_pLast) = inst->i_prev;
    // Cleared links end a walk, so loops that remove as they go, such as UpdateActive, read i_next
    // beforehand.
    inst->i_next = inst->i_prev = nullptr;
    --m_Count;
}

// Runs after the links are set, since the sublists keep list order by following i_next and i_prev.
void SRoomInstanceList::Link(CInstance* inst)
{
    inst->i_roomlist = this;
    // Starting from the current count means the instance owes nothing for steps begun before it
    // was linked.
    inst->i_animstep = m_steps;
    if (Instance_MayMove(inst))
        m_movers.Join(inst);
    if (Instance_Animated(inst))
        m_animated.Join(inst);
}

bool SRoomInstanceList::Contains(const CInstance* inst) const
{
    for (const CInstance* i = m_pFirst; i; i = i->i_next)
        if (i == inst)
            return true;
    return false;
}

// ---- CRoom ----

CRoom::CRoom()
{
    // The slots must exist before Clear, which writes through each pointer.
    for (CBackWZ*& b : m_backgrounds)
        b = new CBackWZ();
    for (CViewWZ*& v : m_views)
        v = new CViewWZ();
    Clear();
}

CRoom::~CRoom()
{
    delete m_pPhysicsWorld;
    m_pPhysicsWorld = nullptr;
    // The events run before Clear, while the instances are still linked and registered.
    if (g_isTolvar) {
        for (CInstance* inst = m_Active.m_pFirst; inst;) {
            CInstance* next = inst->i_next;
            if (!inst->i_marked && !inst->i_deactivated && !inst->i_persistent)
                Perform_Event(inst, inst, EVENT_CLEANUP, 0);
            inst = next;
        }
    }
    // Clear resets the slots through their pointers, so it comes before they are deleted.
    Clear();
    for (CBackWZ* b : m_backgrounds)
        delete b;
    for (CViewWZ* v : m_views)
        delete v;
    MemoryManager::Free(m_name);
}

void CRoom::Clear()
{
    MemoryManager::Free(m_caption);
    m_caption = nullptr;
    MemoryManager::Free(m_creationCodeText);
    m_creationCodeText = nullptr;
    m_speed = 30;
    m_width = 640;
    m_height = 480;
    m_persistent = false;
    m_colour = 0xC0C0C0;
    m_showColour = true;
    m_creationCode = nullptr;
    m_physicsWorld = false;
    m_physicsGravityX = m_physicsGravityY = 0;
    m_physicsPixToMeters = 0.1f;
    m_enableViews = m_clearViewBackground = m_clearDisplayBuffer = false;
    for (CBackWZ* b : m_backgrounds)
        *b = CBackWZ();
    for (CViewWZ* v : m_views) {
        // The camera goes before the view is reset, which overwrites its id. An owner that wants
        // the cameras to live on calls ForgetViewCameras first.
        if (g_isTolvar)
            g_CM.DestroyCamera(v->m_cameraId);
        *v = CViewWZ();
    }
    // DeleteFrom takes each instance off its layer, so the instances go before CleanRoomLayers.
    ClearInstances();
    ClearDeactiveInstances();
    MemoryManager::Free(m_newInstanceIds);
    m_newInstanceIds = nullptr;
    m_newInstanceCount = 0;
    FreeStorage();
    m_lastTile = -1;
    // These point into the loaded data file, which the room does not own, so they are dropped and
    // not freed.
    m_pStorage = m_pStorageBase = m_pLayerList = nullptr;
    CLayerManager::CleanRoomLayers(this);
}

void CRoom::ForgetViewCameras()
{
    for (CViewWZ* v : m_views)
        v->m_cameraId = -1;
}

void CRoom::FreeStorage()
{
    MemoryManager::Free(m_tiles.m_pItems);
    // Resetting the whole array also zeroes the capacity, so the next RoomArray_Reserve allocates
    // afresh.
    m_tiles = SRoomArray<RTile>();
    MemoryManager::Free(m_storageInstances.m_pItems);
    m_storageInstances = SRoomArray<SRoomStoredInstance>();
    MemoryManager::Free(m_storageTiles.m_pItems);
    m_storageTiles = SRoomArray<SRoomStoredTile>();
    m_hasStorage = false;
}

// The last step of the AddInstance overloads. i_depth must be final by now, because InsertByDepth
// sorts by it.
CInstance* CRoom::Place(CInstance* inst, CLayer* layer)
{
    inst->CreatePhysicsBody(this);
    m_Active.InsertByDepth(inst);
    CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
    if (layer)
        CLayerManager::AddInstanceToLayer(this, layer, inst);
    else
        CLayerManager::AddInstance(this, inst);
    CollisionInsert(inst);
    return inst;
}

CInstance* CRoom::AddInstance(float x, float y, int object)
{
    return Place(new CInstance(x, y, ++room_maxid, object, true));
}

CInstance* CRoom::AddInstance(float x, float y, int depth, int object)
{
    auto* inst = new CInstance(x, y, ++room_maxid, object, true);
    inst->i_depth = (float)depth;
    return Place(inst);
}

CInstance* CRoom::AddInstance(float x, float y, CLayer* layer, int object)
{
    // Tested before the counter is raised, so a refused call uses up no id.
    if (!layer)
        return nullptr;
    auto* inst = new CInstance(x, y, ++room_maxid, object, true);
    inst->i_depth = (float)layer->m_depth;
    return Place(inst, layer);
}

void CRoom::DeleteFrom(SRoomInstanceList& list, CInstance* inst)
{
    CLayerManager::RemoveInstance(this, inst);
    // Copies made by Assign carry their source's id, so the pointer is passed along with the id.
    CInstance::ms_ID2Instance.Delete(inst->i_id, inst);
    list.Remove(inst);
    // NOTE: the pending arrays hold plain pointers; a deleted instance must not stay in them.
    g_InstanceChangeDepth.Remove(inst);
    g_InstanceChangeArray.Remove(inst);
    g_InstanceActivateDeactive.Remove(inst);
    delete inst;
}

void CRoom::DeleteInstance(CInstance* inst)
{
    // NOTE: the deactivated flag may have changed since the lists were last updated; the list
    // that really holds the instance is the one it is unlinked from.
    SRoomInstanceList& first = inst->i_deactivated ? m_Deactive : m_Active;
    SRoomInstanceList& second = inst->i_deactivated ? m_Active : m_Deactive;
    // An instance found in neither list is left alone and not deleted.
    if (first.Contains(inst))
        DeleteFrom(first, inst);
    else if (second.Contains(inst))
        DeleteFrom(second, inst);
}

void CRoom::ClearInstances()
{
    // DeleteFrom unlinks the head, so taking the first element again ends when the list is empty.
    while (CInstance* inst = m_Active.m_pFirst)
        DeleteFrom(m_Active, inst);
}

void CRoom::ClearDeactiveInstances()
{
    while (CInstance* inst = m_Deactive.m_pFirst)
        DeleteFrom(m_Deactive, inst);
}

void CRoom::RemoveMarked()
{
    // Many removals at once: one rebuild of the collision tree costs less than as many
    // removals from it.
    constexpr int MANY_REMOVALS = 250;
    // Decided before the loop, as the count is reset afterwards: 250 marked instances keep the
    // tree, 251 drop and rebuild it.
    const bool rebuild = option_use_fast_collision && CInstance::ms_markedCount > MANY_REMOVALS;
    if (rebuild) {
        delete g_tree;
        g_tree = nullptr;
    }
    for (SRoomInstanceList* list : {&m_Active, &m_Deactive}) {
        for (CInstance* inst = list->m_pFirst; inst;) {
            CInstance* next = inst->i_next;
            if (inst->i_marked)
                DeleteFrom(*list, inst);
            inst = next;
        }
    }
    CInstance::ms_markedCount = 0;
    if (rebuild)
        RebuildTree();
}

// Two passes over the flag. An instance the first pass moves to the active list has a clear flag,
// so the second leaves it there.
void CRoom::UpdateActive()
{
    for (CInstance* inst = m_Deactive.m_pFirst; inst;) {
        CInstance* next = inst->i_next;
        if (!inst->i_deactivated) {
            m_Deactive.Remove(inst);
            // Reactivation sorts by the present i_depth, while the deactivated list is in order of
            // arrival. Objects list their active instances, so that list is updated with each
            // move.
            m_Active.InsertByDepth(inst);
            if (inst->i_object)
                inst->i_object->AddInstance(inst);
        }
        inst = next;
    }
    for (CInstance* inst = m_Active.m_pFirst; inst;) {
        CInstance* next = inst->i_next;
        if (inst->i_deactivated) {
            m_Active.Remove(inst);
            m_Deactive.Append(inst);
            if (inst->i_object)
                inst->i_object->RemoveInstance(inst);
        }
        inst = next;
    }
}

void CRoom::ScrollBackground()
{
    for (CBackWZ* b : m_backgrounds) {
        b->m_x += b->m_hspeed;
        b->m_y += b->m_vspeed;
    }
}

void CRoom::CleanPersistent()
{
    for (CInstance* inst = m_Active.m_pFirst; inst;) {
        CInstance* next = inst->i_next;
        // The complement of the destructor, which skips persistent instances.
        if (inst->i_persistent)
            Perform_Event(inst, inst, EVENT_CLEANUP, 0);
        inst = next;
    }
}
