// The saved form of a running room (game_save and game_load): for now its two instance lists.

#include "rooms/Room.h"

#include "containers/Buffer.h"
#include "core/Errors.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Instance.h"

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
    const int32_t left = b->Remaining();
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

bool CRoom::DeSerialise(IBuffer* buffer, bool current)
{
    if (!ReadList(buffer, m_Active, true) || !ReadList(buffer, m_Deactive, false))
        return false;
    // NOTE: reading an instance queues it for the collision tree (its object sets its box
    // dirty). The running room's instances enter at the next refresh; those of the other
    // rooms wait, as a kept room's do, until their room is entered.
    if (!current)
        for (CInstance* inst = m_Active.m_pFirst; inst; inst = inst->i_next)
            CollisionRemove(inst);
    return true;
}
