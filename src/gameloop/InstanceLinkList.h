// Intrusive lists of instances: the list links the instances themselves through one of their
// SInstanceLink fields, chosen by a member pointer, so membership costs no allocation and an
// instance finds its place in O(1). An instance is in a list when its link's owner is that
// list.
#pragma once

#include "gameloop/Instance.h"

template <SInstanceLink CInstance::*Link>
class CInstanceLinkList {
public:
    CInstanceLinkList() = default;
    CInstanceLinkList(const CInstanceLinkList&) = delete;
    CInstanceLinkList& operator=(const CInstanceLinkList&) = delete;

    // True when inst is in this list.
    bool Contains(const CInstance* inst) const { return (inst->*Link).m_pList == this; }
    // Appends inst (it must not be in a list through this link).
    void PushBack(CInstance* inst)
    {
        SInstanceLink& l = inst->*Link;
        l.m_pList = this;
        l.m_pNext = nullptr;
        l.m_pPrev = m_pLast;
        if (m_pLast)
            (m_pLast->*Link).m_pNext = inst;
        else
            m_pFirst = inst;
        m_pLast = inst;
        ++m_count;
    }
    // Puts inst first (it must not be in a list through this link).
    void PushFront(CInstance* inst)
    {
        SInstanceLink& l = inst->*Link;
        l.m_pList = this;
        l.m_pPrev = nullptr;
        l.m_pNext = m_pFirst;
        if (m_pFirst)
            (m_pFirst->*Link).m_pPrev = inst;
        else
            m_pLast = inst;
        m_pFirst = inst;
        ++m_count;
    }
    // Takes inst out when it is in this list.
    void Remove(CInstance* inst)
    {
        SInstanceLink& l = inst->*Link;
        if (l.m_pList != this)
            return;
        (l.m_pPrev ? (l.m_pPrev->*Link).m_pNext : m_pFirst) = l.m_pNext;
        (l.m_pNext ? (l.m_pNext->*Link).m_pPrev : m_pLast) = l.m_pPrev;
        l = SInstanceLink();
        --m_count;
    }
    // Unlinks every member.
    void Clear()
    {
        while (m_pFirst)
            Remove(m_pFirst);
    }
    // The member after inst, null at the end.
    static CInstance* Next(const CInstance* inst) { return (inst->*Link).m_pNext; }

    CInstance* m_pFirst = nullptr;
    CInstance* m_pLast = nullptr;
    int m_count = 0;
};

// Takes inst out of whatever list holds it through that link.
template <SInstanceLink CInstance::*Link>
void InstanceLink_Unlink(CInstance* inst)
{
    if (const void* owner = (inst->*Link).m_pList)
        static_cast<CInstanceLinkList<Link>*>(const_cast<void*>(owner))->Remove(inst);
}
