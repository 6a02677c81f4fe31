// Rooms: the instance lists of the running room, adding instances and removing them.
// TODO(issue 9): placeholder until rooms exist.

#include "rooms/Room.h"

#include "containers/Buffer.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/DataFile.h"
#include "gameloop/Instance.h"
#include "gameloop/Options.h"
#include "rooms/LayerManager.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

int room_maxid = 100000;
int room_maxtileid = 0;
SRoomOrder g_RoomList;

void Room_Init()
{
    MemoryManager::Free(g_RoomList.m_pItems);
    g_RoomList = SRoomOrder();
}

bool Room_Load(const uint8_t*, int, const uint8_t*) { return true; }

bool Room_Prepare() { return true; }

int Room_OrderPosition(int version)
{
    if (version <= 7)
        return 36;
    if (version <= 9)
        return 100;
    if (version == 10)
        return 104;
    if (version == 11)
        return 112;
    if (version == 12)
        return 120;
    if (version == 13)
        return 124;
    return 128;
}

bool Room_LoadOrder(const uint8_t* header)
{
    Room_Init();
    int at = Room_OrderPosition(header[1]);
    int32_t count = WAD_Int(header + at);
    if (count <= 0)
        return true;
    g_RoomList.m_pItems = (int32_t*)MemoryManager::Alloc(sizeof(int32_t) * (size_t)count, __FILE__, __LINE__, false);
    if (!g_RoomList.m_pItems)
        return false;
    g_RoomList.m_count = count;
    for (int32_t i = 0; i < count; ++i)
        g_RoomList.m_pItems[i] = WAD_Int(header + at + 4 + 4 * i);
    return true;
}

void Room_Set_maxid(int id) { room_maxid = id; }

void Room_Set_maxtileid(int id) { room_maxtileid = id; }

int Room_First() { return g_RoomList.m_count > 0 ? g_RoomList.m_pItems[0] : -1; }

int Room_Last() { return g_RoomList.m_count > 0 ? g_RoomList.m_pItems[g_RoomList.m_count - 1] : -1; }

void FINALIZE_Room_Main() { Room_Init(); }

namespace {

// Marked instances beyond which their removal rebuilds the collision tree.
constexpr int MANY_REMOVALS = 250;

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
    // Many removals at once: one rebuild of the collision tree costs less than as many
    // removals from it.
    const bool rebuild = option_use_fast_collision && CInstance::ms_markedCount > MANY_REMOVALS;
    if (rebuild) {
        delete g_tree;
        g_tree = nullptr;
    }
    DestroyMarked(m_Active);
    DestroyMarked(m_Deactive);
    CInstance::ms_markedCount = 0;
    if (rebuild)
        RebuildTree();
}

void CRoom::ClearInstances() { DestroyAll(m_Active); }

void CRoom::ClearDeactiveInstances() { DestroyAll(m_Deactive); }

namespace {

// The size of an instance record without its variables: a bound on how many a buffer holds.
constexpr int32_t INSTANCE_RECORD_SIZE = 256;

void WriteList(IBuffer* b, const SRoomInstanceList& list)
{
    FREE_RValue(&b->m_Temp);
    RV_SetReal(&b->m_Temp, list.m_Count);
    b->Write(eBuffer_S32, &b->m_Temp);
    for (CInstance* inst = list.m_pFirst; inst; inst = inst->i_next)
        inst->Serialise(b);
}

bool ReadList(IBuffer* b, SRoomInstanceList& list, bool byDepth)
{
    RValue n;
    RV_Clear(&n);
    if (b->Read(eBuffer_S32, &n) != 0)
        return false;
    const int32_t left = b->m_Size > b->m_Position ? b->m_Size - b->m_Position : 0;
    const int32_t count = (int32_t)n.val;
    if (count < 0 || count > left / INSTANCE_RECORD_SIZE)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto* inst = new CInstance(0, 0, 0, -1, false);
        const bool ok = inst->DeSerialise(b, false);
        if (byDepth)
            list.InsertByDepth(inst);
        else
            list.Append(inst);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

void CRoom::Serialise(IBuffer* buffer)
{
    if (m_pPhysicsWorld)
        Error_Show("ERROR: game_save unavailable for rooms using physics", true);
    WriteList(buffer, m_Active);
    WriteList(buffer, m_Deactive);
}

bool CRoom::DeSerialise(IBuffer* buffer, bool)
{
    return ReadList(buffer, m_Active, true) && ReadList(buffer, m_Deactive, false);
}

int Room_Find(const char*) { return -1; }

int Room_Previous(int) { return -1; }

int Room_Next(int) { return -1; }

bool Room_Exists(int) { return false; }
