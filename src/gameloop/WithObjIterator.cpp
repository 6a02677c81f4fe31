// Target iteration: the running room's list for all instances, the id map for an instance id,
// and for an object the descendant-instance list followed by the instances whose object change
// or activation is still pending (they are not in the lists yet).

#include "gameloop/WithObjIterator.h"

#include "gameloop/Instance.h"
#include "gameloop/Run.h"
#include "rooms/Room.h"

// Walks the instances a target names directly in the runner's own lists, without gathering them
// first. The constructor picks the starting state and source, operator* gives the current instance
// or null, and Next steps past it. For an object the states run LIST, CHANGES, ACTIVATIONS,
// DEACTIVATED. Both operator* and Next can move to the next state, as operator* also skips entries
// that do not match; calling it again without Next finds the same entry while the lists are
// unchanged.
WithObjIterator::WithObjIterator(int target, CInstance* self, CInstance* other, bool includeDeactivated)
    : m_target(target), m_includeDeactivated(includeDeactivated)
{
    if (target == -3) {
        m_pAll = Run_Room ? Run_Room->m_Active.m_pFirst : nullptr;
        m_state = ALL;
    } else if (target == -2) {
        m_pSingle = other;
    } else if (target == -1) {
        m_pSingle = self;
    } else if (target >= 0 && target < 100000) {
        m_state = LIST;
        m_pObject = Object_Data(target);
        if (m_pObject) {
            m_pNode = m_pObject->m_InstancesRecursive.m_pFirst;
            // With nothing in the list, LIST would answer null at once and the pending instances
            // would not be reached.
            if (!m_pNode || !m_pNode->m_pInstance)
                m_state = CHANGES;
        }
    } else if (target >= 100000) {
        m_pSingle = Instance_Find(target);
    }
}

CInstance* WithObjIterator::operator*()
{
    switch (m_state) {
    case ALL:
        return m_pAll;
    case SINGLE:
        return m_pSingle;
    case LIST:
        return m_pNode ? m_pNode->m_pInstance : nullptr;
    default:
        break;
    }
    if (!m_pObject)
        return nullptr;
    if (m_state == CHANGES) {
        // Stops on the match without passing it; Next does the increment. Only the exact object
        // index matches here, not descendants.
        for (; m_position < g_InstanceChangeArray.m_count; ++m_position)
            if (g_InstanceChangeArray.m_ppItems[m_position]->i_objindex == m_target)
                return g_InstanceChangeArray.m_ppItems[m_position];
        m_state = ACTIVATIONS;
        m_position = 0;
    }
    if (m_state == ACTIVATIONS) {
        for (; m_position < g_InstanceActivateDeactive.m_count; ++m_position)
            if (g_InstanceActivateDeactive.m_ppItems[m_position]->i_objindex == m_target)
                return g_InstanceActivateDeactive.m_ppItems[m_position];
        m_state = DEACTIVATED;
        m_position = 0;
        // The state is already DEACTIVATED, so later calls also end in null.
        if (!m_includeDeactivated)
            return nullptr;
        m_pDeactivated = Run_Room ? Run_Room->m_Deactive.m_pFirst : nullptr;
    }
    if (m_state == DEACTIVATED && m_includeDeactivated) {
        for (; m_pDeactivated; m_pDeactivated = m_pDeactivated->i_next) {
            CInstance* inst = m_pDeactivated;
            // The room's deactivated list mixes objects, so descendants are tested for here.
            if (inst->i_objindex == m_target || (inst->i_object && inst->i_object->IsDecendentOf(m_target)))
                return inst;
        }
    }
    return nullptr;
}

void WithObjIterator::Next()
{
    switch (m_state) {
    case ALL:
        if (m_pAll)
            m_pAll = m_pAll->i_next;
        break;
    case SINGLE:
        m_pSingle = nullptr;
        break;
    case LIST:
        if (m_pNode)
            m_pNode = m_pNode->m_pNext;
        // Leaves LIST as soon as it runs out, so the next operator* searches the pending arrays
        // instead of returning null.
        if (!m_pNode || !m_pNode->m_pInstance) {
            m_state = CHANGES;
            m_position = 0;
        }
        break;
    case CHANGES:
        if (m_position < g_InstanceChangeArray.m_count) {
            ++m_position;
        } else {
            m_state = ACTIVATIONS;
            m_position = 0;
        }
        break;
    case ACTIVATIONS:
        if (m_position < g_InstanceActivateDeactive.m_count) {
            ++m_position;
        } else {
            m_state = DEACTIVATED;
            m_position = 0;
            // The same start as in operator*, needed because either method can enter this state.
            m_pDeactivated = m_includeDeactivated && Run_Room ? Run_Room->m_Deactive.m_pFirst : nullptr;
        }
        break;
    case DEACTIVATED:
        if (m_pDeactivated)
            m_pDeactivated = m_pDeactivated->i_next;
        break;
    }
}
