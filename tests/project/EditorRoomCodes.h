// The instances of the running editor room by the creation code the room's layout gives them.
#pragma once

#include "core/Code.h"
#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

// The code index of the room's creation code 0; code n is this plus n.
constexpr int kFirstRoomCode = 113;

// The instance of the running room whose creation code is room code n; null when none is.
inline CInstance* WithCreationCode(int n)
{
    for (CInstance* inst = Run_Room ? Run_Room->m_Active.m_pFirst : nullptr; inst; inst = inst->i_next)
        if (inst->i_creationcode && inst->i_creationcode->m_CodeIndex == kFirstRoomCode + n)
            return inst;
    return nullptr;
}
