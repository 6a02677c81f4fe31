// The walk every event pass of the step shares: over the objects that have an event (the
// per-event object lists) and their own instances, skipping instances that are marked,
// deactivated or were created during the pass.
#pragma once

#include "gameloop/Instance.h"
#include "gameloop/Object.h"

// Calls fn(inst) for every live instance of every object listed for (type, sub) (a valid pair)
// whose stamp is not above pass. The next node is read before fn runs.
template <class F>
void Event_WalkPass(int type, int sub, int64_t pass, F&& fn)
{
    const int32_t count = obj_numb_event[type][sub];
    const int32_t* objects = obj_has_event[type][sub].m_pIndices;
    for (int32_t i = 0; i < count; ++i) {
        CObjectWZ* obj = Object_Data(objects[i]);
        if (!obj)
            continue;
        for (SInstanceList::Node* node = obj->m_Instances.m_pFirst; node;) {
            SInstanceList::Node* next = node->m_pNext;
            CInstance* inst = node->m_pInstance;
            if (Instance_IsLive(inst) && inst->i_createcounter <= pass)
                fn(inst);
            node = next;
        }
    }
}

// Takes a pass stamp (the creation counter's value, then advances it) and walks (type, sub)
// with it: instances created by fn are skipped by their stamp.
template <class F>
void Event_Walk(int type, int sub, F&& fn)
{
    if (type < 0 || type >= EVENT_TYPE_COUNT || sub < 0 || sub > 255)
        return;
    Event_WalkPass(type, sub, CInstance::ms_CurrentCreateCounter++, fn);
}
