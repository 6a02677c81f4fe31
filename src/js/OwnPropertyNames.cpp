// Own property names over the enumeration iterator.

#include "js/OwnPropertyNames.h"

#include "js/PropertyEnumeration.h"

int JS_ForEachOwnName(KZObjectBase* obj, int mask, const std::function<bool(RValue* name)>& visit)
{
    if (!obj)
        return 0;
    // A new iterator walks neither the prototypes nor the internal names.
    KZObject_PropertyNameIterator it(obj, mask);
    RValue name;
    RV_Clear(&name);
    int count = 0;
    while (it.Next(&name)) {
        ++count;
        if (!visit(&name))
            break;
    }
    FREE_RValue(&name);
    return count;
}
