// Enumeration of an object's property names: for-in loops, the Object functions that list own
// properties, JSON.stringify and the debugger's object walk. The walk is live: names come from
// the object's variable slots (when they live in its id map), then the elements of the store
// in its slot 1, then its property list bucket by bucket; a property removed meanwhile is
// skipped (its list keeps the entry readable until the walk ends).
#pragma once

#include "core/RValue.h"

class CInstance;
class CVariableList;
class KZObjectBase;
struct RVariable;

class KZObject_PropertyNameIterator {
public:
    // A walk over object's names whose values' flags share a bit with mask (a mask without
    // bit 0 passes every value); set the two flags below before the first step.
    KZObject_PropertyNameIterator(KZObjectBase* object, int mask);
    // Deletes the iterators of the prototype chain with it.
    ~KZObject_PropertyNameIterator();
    KZObject_PropertyNameIterator(const KZObject_PropertyNameIterator&) = delete;
    KZObject_PropertyNameIterator& operator=(const KZObject_PropertyNameIterator&) = delete;

    // The next name that passes the filters, as a string value in name (value, when given,
    // receives a plain copy of the stored value); false when there is none.
    bool Next(RValue* name, RValue* value = nullptr);
    // The next raw name and a plain copy of its value, without filters; false at the end.
    bool NextInternal(RValue* name, RValue* value);

    KZObjectBase* m_pObject;
    int m_state;  // 0 slots, 1 elements, 2 properties, 3 finished
    int m_cursor; // slot or element index
    int m_mask;
    bool m_walkPrototypes = false; // go on along "[[Prototype]]" when this object is done
    bool m_internalNames = false;  // also names that begin with "[["
    KZObjectBase* m_pShadow = nullptr; // the object whose reads decide shadowing
    RVariable* m_pEntry = nullptr;     // the property-list entry to yield next
    RVariable** m_pBucket = nullptr;   // the bucket that holds it
    RVariable** m_pBucketEnd = nullptr;
    KZObject_PropertyNameIterator* m_pPrototype = nullptr;

private:
    // Moves past removed entries and empty buckets to the entry to yield next.
    void Settle();
    void EndWalk();

    CVariableList* m_pWalked = nullptr; // the list this iterator holds a walk of
    int m_depth = 0;                    // levels of the chain above the first object
    bool m_prototypesDone = false;
};

// An internal property's name: three or more characters beginning with "[[".
bool JS_IsInternalName(const char* name);

// "@@ForInIterator@@" starts a loop over args[0]; "@@ForInIteratorGetNext@@" gives the next
// name of the loop in args[0] (undefined at the end); "@@ForInIteratorDelete@@" ends it.
void F_JSForInIterator(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSForInIteratorGetNext(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSForInIteratorDelete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
