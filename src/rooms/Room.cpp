// Rooms: the instance lists of the stand-in room.
// TODO(issue 9): placeholder until rooms exist.

#include "rooms/Room.h"

#include "gameloop/Instance.h"

int room_maxid = 100000;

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
