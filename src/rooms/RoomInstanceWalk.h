// The walks of the frame over a room's instance list (animation, motion, drawing): fn for every
// instance from the first to the last (or back), reading the neighbour before fn runs, through
// the list's order array while its links do not change (gameloop/OrderedWalk.h).
#pragma once

#include "gameloop/Instance.h"
#include "gameloop/OrderedWalk.h"
#include "rooms/Room.h"

// fn(inst) for every instance of the list, first to last; NextLine when fn reads the line after
// the instance's frame line too.
template <bool NextLine = false, class F>
void RoomWalk_Forward(SRoomInstanceList& list, F&& fn)
{
    OrderedWalk<false, NextLine>(list, list.m_pFirst, [](CInstance* inst) { return inst->i_next; }, fn);
}

// fn(inst) for every instance of the list, last to first.
template <class F>
void RoomWalk_Backward(SRoomInstanceList& list, F&& fn)
{
    OrderedWalk<true>(list, list.m_pLast, [](CInstance* inst) { return inst->i_prev; }, fn);
}
