// The walk every event pass of the step shares: over the objects that have an event (the
// per-event object lists) and their own instances, skipping instances that are marked,
// deactivated or were created during the pass.
#pragma once

#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/OrderedWalk.h"
#include "vm/VM.h"

#include <optional>
#include <type_traits>

// Perform_Event_Found, inlined into the walks over thousands of instances.
inline void Event_PerformFound(const SFoundEvent& found, CInstance* self)
{
    if (self->i_objindex != found.objIndex || found.version != g_ObjectEventsVersion)
        Perform_Event(self, self, found.type, found.sub);
    else if (found.ev)
        Perform_Event_FoundHandler(found, self);
}

// Calls fn for every live instance whose stamp is not above pass, of every object listed for
// (type, sub) (a valid pair): fn(inst), or fn(inst, found) with the object's handler found once
// for all its instances (Perform_Event_Found runs it). The next node is read before fn runs.
template <class F>
void Event_WalkPass(int type, int sub, int64_t pass, F&& fn)
{
    // NOTE: the list is read again for each object: a handler may rebuild the lists.
    for (int32_t i = 0; i < obj_numb_event[type][sub]; ++i) {
        const int32_t index = obj_has_event[type][sub].m_pIndices[i];
        CObjectWZ* obj = Object_Data(index);
        if (!obj)
            continue;
        SFoundEvent found;
        // Bytecode runs for the object's instances share one prepared run.
        std::optional<VM::CEventRuns> runs;
        if constexpr (std::is_invocable_v<F, CInstance*, const SFoundEvent&>) {
            found = Find_Event_Once(index, type, sub);
            if (found.bytecode) {
                runs.emplace(found.bytecode);
                found.runs = &*runs;
            }
        }
        auto visit = [&](CInstance* inst) {
            if (Instance_IsLive(inst) && inst->i_createcounter <= pass) {
                if constexpr (std::is_invocable_v<F, CInstance*, const SFoundEvent&>)
                    fn(inst, found);
                else
                    fn(inst);
            }
        };
        SInstanceList& list = obj->m_Instances;
        OrderedWalk<false>(list, list.m_pFirst, [](SInstanceList::Node* node) { return node->m_pNext; }, visit);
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
