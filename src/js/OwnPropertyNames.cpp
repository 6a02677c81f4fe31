// Own property names over the enumeration iterator.

#include "js/OwnPropertyNames.h"

#include "core/ObjectBase.h"
#include "core/VariableList.h"

// TODO: interim walk over the property list until the enumeration iterator lands.
int JS_ForEachOwnName(KZObjectBase* obj, int mask, const std::function<bool(RValue* name)>& visit)
{
    if (!obj || !obj->m_pProperties)
        return 0;
    int count = 0;
    for (RVariable* head : obj->m_pProperties->m_buckets)
        for (RVariable* e = head; e; e = e->m_pNext) {
            const char* n = RV_Text(&e->m_key);
            if (!n || (n[0] == '[' && n[1] == '[' && n[2]) || (e->m_value.kind & KIND_MASK) == KIND_UNSET)
                continue;
            if ((mask & 1) && !(e->m_value.flags & mask))
                continue;
            RValue name;
            COPY_RValue(&name, &e->m_key);
            ++count;
            bool go = visit(&name);
            FREE_RValue(&name);
            if (!go)
                return count;
        }
    return count;
}
