// Target iteration for script functions: turns a target (-1 self, -2 other, -3 all, an object
// index, an instance id) into a sequence of instances. It returns every instance of its lists,
// marked and deactivated ones too; callers skip those themselves:
//
//     for (WithObjIterator it(target, self, other, false); *it; it.Next())
//         if (Instance_IsLive(*it)) ...
#pragma once

#include "gameloop/Object.h"

class CInstance;

class WithObjIterator {
public:
    // Sets up the iteration over target; includeDeactivated also visits the running room's
    // deactivated instances of an object target.
    WithObjIterator(int target, CInstance* self, CInstance* other, bool includeDeactivated);

    // The current instance, null when the iteration has ended.
    CInstance* operator*();
    // Moves past the current instance.
    void Next();
    // True when the current instance comes from the pending activations.
    bool InActivations() const { return m_state == ACTIVATIONS; }

private:
    // States: all instances, one instance, the descendant list, then the pending object
    // changes, the pending activations and the deactivated instances.
    enum EState : int { ALL = -2, SINGLE = -1, LIST = 0, CHANGES = 1, ACTIVATIONS = 2, DEACTIVATED = 3 };

    SInstanceList::Node* m_pNode = nullptr;
    CInstance* m_pAll = nullptr;
    CInstance* m_pDeactivated = nullptr;
    CObjectWZ* m_pObject = nullptr;
    CInstance* m_pSingle = nullptr;
    int m_target;
    int m_state = SINGLE;
    int m_position = 0;
    bool m_includeDeactivated;
};
