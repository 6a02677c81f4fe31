// The walk the frame's passes make over a linked list of instances (a room's list of instances,
// an object's list of its own): fn for every instance from the start to the end, the neighbour
// read before fn runs, exactly as a walk along the links would. While the links do not change,
// the walk goes through the list's order array instead: the next instances are known in
// advance, so the frame lines of those a few places ahead are asked for while the current one is
// handled, where following the links waits for each one in turn. The array is made again by the
// first walk after a change.
//
// A list walked so keeps m_version (a number no other state of any list had, changed with every
// change of its links), m_order (its entries as of m_orderVersion) and m_recording (a walk is
// filling m_order). A link is what the list chains (the instance itself in a room's list, a node
// in an object's); an entry of the order is the instance itself, or a node with its instance.
#pragma once

#include "gameloop/Instance.h"
#include "gameloop/Object.h"

#include <algorithm>
#include <cstdint>

namespace OrderedWalk_Detail {

// How far ahead of the walk an instance's frame line is asked for.
constexpr int64_t PREFETCH_DISTANCE = 8;

inline CInstance* InstanceOf(CInstance* inst) { return inst; }
inline CInstance* InstanceOf(SInstanceList::Node* node) { return node->m_pInstance; }
inline CInstance* InstanceOf(const SInstanceList::Entry& entry) { return entry.m_pInstance; }

inline CInstance* EntryOf(CInstance* inst) { return inst; }
inline SInstanceList::Entry EntryOf(SInstanceList::Node* node) { return {node, node->m_pInstance}; }

inline CInstance* LinkOf(CInstance* inst) { return inst; }
inline SInstanceList::Node* LinkOf(const SInstanceList::Entry& entry) { return entry.m_pNode; }

// The walk along the links from link on: fn, then the neighbour read before.
template <class Link, class Next, class F>
void FollowLinks(Link link, Next& next, F& fn)
{
    while (link) {
        Link neighbour = next(link);
        fn(InstanceOf(link));
        link = neighbour;
    }
}

} // namespace OrderedWalk_Detail

// fn(instance) for every link of list from start on, next(link) giving the neighbour; Backward
// when start is the last link and next goes back; NextLine when fn reads the line after the
// frame line too.
template <bool Backward, bool NextLine = false, class List, class Link, class Next, class F>
void OrderedWalk(List& list, Link start, Next next, F& fn)
{
    using namespace OrderedWalk_Detail;
    const uint64_t version = list.m_version;
    if (list.m_orderVersion != version) {
        // NOTE: a walk started by fn while this one records follows the links and records
        // nothing, so that the array being filled stays this walk's.
        if (list.m_recording) {
            FollowLinks(start, next, fn);
            return;
        }
        // Along the links, recording the order for the next walks while nothing changes it.
        list.m_recording = true;
        list.m_order.clear();
        bool intact = true;
        for (Link link = start; link;) {
            Link neighbour = next(link);
            if (intact)
                list.m_order.push_back(EntryOf(link));
            fn(InstanceOf(link));
            intact = intact && list.m_version == version;
            link = neighbour;
        }
        list.m_recording = false;
        if (intact) {
            if (Backward)
                std::reverse(list.m_order.begin(), list.m_order.end());
            list.m_orderVersion = version;
        }
        return;
    }
    // NOTE: the array stays as it is while the links do: only a walk after a change records.
    const auto* const order = list.m_order.data();
    const int64_t count = (int64_t)list.m_order.size();
    const int64_t step = Backward ? -1 : 1;
    for (int64_t k = 0; k < count; ++k) {
        const int64_t i = Backward ? count - 1 - k : k;
        if (k + PREFETCH_DISTANCE < count)
            Instance_Prefetch(InstanceOf(order[i + step * PREFETCH_DISTANCE]), NextLine);
        const Link neighbour = k + 1 < count ? LinkOf(order[i + step]) : nullptr;
        fn(InstanceOf(order[i]));
        // NOTE: once fn changed the links (the array may then have been made anew by a walk
        // inside fn), the rest of the walk follows them from the neighbour read before fn ran.
        if (list.m_version != version) {
            FollowLinks(neighbour, next, fn);
            return;
        }
    }
}
