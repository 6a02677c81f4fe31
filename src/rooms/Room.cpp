// Rooms: the instance lists of the stand-in room.
// TODO(issue 9): placeholder until rooms exist.

#include "rooms/Room.h"

#include "core/MemoryManager.h"
#include "gameloop/DataFile.h"
#include "gameloop/Instance.h"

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

void SRoomInstanceList::Append(CInstance* inst)
{
    inst->i_next = nullptr;
    inst->i_prev = m_pLast;
    if (m_pLast)
        m_pLast->i_next = inst;
    else
        m_pFirst = inst;
    m_pLast = inst;
    ++m_Count;
}

void SRoomInstanceList::Remove(CInstance* inst)
{
    (inst->i_prev ? inst->i_prev->i_next : m_pFirst) = inst->i_next;
    (inst->i_next ? inst->i_next->i_prev : m_pLast) = inst->i_prev;
    inst->i_next = inst->i_prev = nullptr;
    --m_Count;
}

namespace {

void Destroy(SRoomInstanceList& list)
{
    while (CInstance* inst = list.m_pFirst) {
        list.Remove(inst);
        CInstance** found = CInstance::ms_ID2Instance.Find(inst->i_id);
        if (found && *found == inst)
            CInstance::ms_ID2Instance.Delete(inst->i_id);
        delete inst;
    }
}

} // namespace

CRoom::~CRoom()
{
    ClearInstances();
    ClearDeactiveInstances();
}

CInstance* CRoom::AddInstance(float x, float y, int object)
{
    auto* inst = new CInstance(x, y, ++room_maxid, object, true);
    m_Active.Append(inst);
    CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
    return inst;
}

void CRoom::ClearInstances() { Destroy(m_Active); }

void CRoom::ClearDeactiveInstances() { Destroy(m_Deactive); }

int Room_Find(const char*) { return -1; }
