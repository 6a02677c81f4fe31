// With-statements of compiled code: the body runs once for each instance a target names, with
// self set to that instance and other to the code's previous self. The whole set is gathered
// before the body first runs, so instances the body creates, destroys or changes do not change
// which are visited. Shared by the runner and the compiled project:
//
//     SWithIterator it;
//     if (KZQSL_NewWithIterator(&it, &self, &other, target) > 0)
//         do { body } while (KZQSL_WithIteratorNext(&it, &self, &other));
//     KZQSL_DeleteWithIterator(&it, &self, &other);
#pragma once

class CInstance;

// The statement's record on the compiled code's stack.
struct SWithIterator {
    CInstance* m_pOriginalSelf;
    CInstance* m_pOriginalOther;
    CInstance** m_pList;   // instances still to visit; entry 0 is null (the end mark)
    CInstance** m_pCursor; // one past the next entry to visit (the walk goes towards entry 0)
};

// Starts a with-statement over target (-1 or -6 self, -2 other, -3 all, an object index, an
// instance id): saves self and other, makes the first instance self and the old self other.
// Returns the number of instances to visit (the body runs only when it is above 0): 0 for
// none, -1 for the targets -4, -5 and -7.
int KZQSL_NewWithIterator(SWithIterator* it, CInstance** self, CInstance** other, int target);
// The object-index case: every live instance of the object and its descendants, also those
// whose object change or activation is still pending, each once.
int KZQSL_NewWithIteratorEx(SWithIterator* it, CInstance** self, CInstance** other, int objIndex);
// Makes the next instance self; false when there is none left.
bool KZQSL_WithIteratorNext(SWithIterator* it, CInstance** self, CInstance** other);
// Frees the list and restores self and other (also when the body never ran or left early).
void KZQSL_DeleteWithIterator(SWithIterator* it, CInstance** self, CInstance** other);

// The handled-instance list (each instance at most once) that an object target is gathered in.
// Empties the list.
void ClearHandledContainer();
// Moves inst to the end of the list (appending it when absent); returns inst.
CInstance* HandleInstance(CInstance* inst);
// True when inst is in the list.
bool InstanceHandled(const CInstance* inst);
// HandleInstance for every live instance of the object's descendant list, in list order.
void AddActiveInstances(int objIndex);
// The same for the live instances of g_InstanceChangeArray whose object index is objIndex.
void AddChangingInstances(int objIndex);
// The same for the live instances of g_InstanceActivateDeactive whose object index is objIndex.
void AddDeactivatingInstances(int objIndex);
// Members of the list.
int CountInstances();
