// The walks of the frame over a room's instance list (animation, motion, drawing). Each calls
// fn for every instance from the first to the last (or back), reading the neighbour before fn
// runs, exactly as a walk along the links would. While the links do not change, the walk goes
// through the list's order array instead: the next instances are known in advance, so their
// fields are fetched while the current one is handled, where following the links waits for
// each one in turn. The array is made again by the first walk after a change.
#pragma once

#include "gameloop/Instance.h"
#include "rooms/Room.h"

#include <algorithm>

namespace RoomWalk_Detail {

// The walk along the links from inst (next or previous): fn, then the neighbour read before.
template <bool Backward, class F>
void FollowLinks(CInstance* inst, F& fn)
{
    while (inst) {
        CInstance* neighbour = Backward ? inst->i_prev : inst->i_next;
        fn(inst);
        inst = neighbour;
    }
}

template <bool Backward, class F>
void Walk(SRoomInstanceList& list, F& fn)
{
    const uint64_t version = list.m_version;
    CInstance* const start = Backward ? list.m_pLast : list.m_pFirst;
    if (list.m_orderVersion != version) {
        // NOTE: a walk started by fn while this one records follows the links and records
        // nothing, so that the array being filled stays this walk's.
        if (list.m_recording) {
            FollowLinks<Backward>(start, fn);
            return;
        }
        // Along the links, recording the order for the next walks while nothing changes it.
        list.m_recording = true;
        list.m_order.clear();
        bool intact = true;
        for (CInstance* inst = start; inst;) {
            CInstance* neighbour = Backward ? inst->i_prev : inst->i_next;
            if (intact)
                list.m_order.push_back(inst);
            fn(inst);
            intact = intact && list.m_version == version;
            inst = neighbour;
        }
        list.m_recording = false;
        if (intact) {
            if (Backward)
                std::reverse(list.m_order.begin(), list.m_order.end());
            list.m_orderVersion = version;
        }
        return;
    }
    const int64_t count = (int64_t)list.m_order.size();
    for (int64_t k = 0; k < count; ++k) {
        const int64_t i = Backward ? count - 1 - k : k;
        const int64_t n = Backward ? i - 1 : i + 1;
        CInstance* const neighbour = n >= 0 && n < count ? list.m_order[(size_t)n] : nullptr;
        fn(list.m_order[(size_t)i]);
        // NOTE: once fn changed the links (the array may then have been made anew by a walk
        // inside fn), the rest of the walk follows them from the neighbour read before fn ran.
        if (list.m_version != version) {
            FollowLinks<Backward>(neighbour, fn);
            return;
        }
    }
}

} // namespace RoomWalk_Detail

// fn(inst) for every instance of the list, first to last.
template <class F>
void RoomWalk_Forward(SRoomInstanceList& list, F&& fn)
{
    RoomWalk_Detail::Walk<false>(list, fn);
}

// fn(inst) for every instance of the list, last to first.
template <class F>
void RoomWalk_Backward(SRoomInstanceList& list, F&& fn)
{
    RoomWalk_Detail::Walk<true>(list, fn);
}
