// An ordered sublist: some nodes of an intrusive doubly linked list (the main list), threaded
// through links of their own in the main list's order, so that a walk over the few nodes with
// work passes the others without touching them. A node joining finds its place from its
// neighbours in the main list; when none of the nearest ones is a member, the sublist takes it
// at its tail and is marked stale, and the owner rebuilds it from the main list before its next
// walk. So keeping the sublist costs a bounded time per change, and a walk at most one pass over
// the main list after such a change.
#pragma once

#include <cstdint>

// The links of a node in one sublist.
template <class T>
struct SSubLink {
    T* m_pNext = nullptr;
    T* m_pPrev = nullptr;
    bool m_in = false;
};

// Link: the node's links in this sublist. MainNext, MainPrev: the node's neighbours in the
// main list (null at the ends).
template <class T, SSubLink<T> T::*Link, T* (*MainNext)(const T*), T* (*MainPrev)(const T*)>
class COrderedSubList {
public:
    T* m_pFirst = nullptr;
    T* m_pLast = nullptr;
    bool m_stale = false;   // the order may differ from the main list's: rebuild before walking
    uint64_t m_changes = 0; // counts the joins and leaves (a walk compares it)

    static bool Contains(const T* node) { return (node->*Link).m_in; }
    static T* Next(const T* node) { return (node->*Link).m_pNext; }

    // Adds a node of the main list (nothing when it is a member already).
    void Join(T* node)
    {
        if ((node->*Link).m_in)
            return;
        ++m_changes;
        // NOTE: the search is bounded; a node it cannot place goes to the tail, and the stale
        // flag makes the owner rebuild the order before it is walked.
        constexpr int kSearch = 32;
        T* before = MainPrev(node);
        T* after = MainNext(node);
        for (int k = 0; k < kSearch; ++k) {
            if (!before || Contains(before)) {
                LinkAfter(node, before);
                return;
            }
            if (!after || Contains(after)) {
                LinkAfter(node, after ? (after->*Link).m_pPrev : m_pLast);
                return;
            }
            before = MainPrev(before);
            after = MainNext(after);
        }
        LinkAfter(node, m_pLast);
        m_stale = true;
    }
    // Takes a node out (nothing when it is not a member).
    void Leave(T* node)
    {
        if (!(node->*Link).m_in)
            return;
        ++m_changes;
        Unlink(node);
    }
    // Leave without counting a change: for the walk that owns the sublist, which has read the
    // node's successor already.
    void LeaveQuietly(T* node)
    {
        if ((node->*Link).m_in)
            Unlink(node);
    }
    // Empties the sublist, then takes every node of the main list from first on for which
    // member(node) holds, in order.
    template <class Member>
    void Rebuild(T* first, Member member)
    {
        Clear();
        ++m_changes;
        for (T* node = first; node; node = MainNext(node))
            if (member(node))
                LinkAfter(node, m_pLast);
        m_stale = false;
    }
    // Takes every node out.
    void Clear()
    {
        while (m_pFirst)
            Unlink(m_pFirst);
    }

private:
    // Links an unlinked node after `after` (null: at the head).
    void LinkAfter(T* node, T* after)
    {
        SSubLink<T>& l = node->*Link;
        T* next = after ? (after->*Link).m_pNext : m_pFirst;
        l.m_pPrev = after;
        l.m_pNext = next;
        l.m_in = true;
        (after ? (after->*Link).m_pNext : m_pFirst) = node;
        (next ? (next->*Link).m_pPrev : m_pLast) = node;
    }
    void Unlink(T* node)
    {
        SSubLink<T>& l = node->*Link;
        (l.m_pPrev ? (l.m_pPrev->*Link).m_pNext : m_pFirst) = l.m_pNext;
        (l.m_pNext ? (l.m_pNext->*Link).m_pPrev : m_pLast) = l.m_pPrev;
        l = SSubLink<T>();
    }
};
