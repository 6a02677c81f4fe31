// Variable access on one object: built-in variables through the registry's accessors, user
// variables through the object's slots or property list.

#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"

bool g_fInstanceNotFound = false;

namespace {

// The instance behind an object, for the built-in accessors; null for other objects.
// NOTE: the core does not see the instance class; its only base is KZObjectBase (the primary
// base, at offset 0), so the object's address is the instance's.
CInstance* AsInstance(KZObjectBase* obj)
{
    return obj && obj->m_objectKind == OBJECT_KIND_INSTANCE ? reinterpret_cast<CInstance*>(obj) : nullptr;
}

const RBuiltinVariable* BuiltIn(int id) { return id >= 0 && id < builtin_numb ? &builtin_variables[id] : nullptr; }

bool IsBuiltInId(int id) { return id < VARIABLE_ID_BUILTIN_END; }

} // namespace

bool Variable_GetValue_Direct(KZObjectBase* obj, int id, int arrayIndex, RValue* out)
{
    if (!obj)
        return false;
    if (IsBuiltInId(id)) {
        const RBuiltinVariable* v = BuiltIn(id);
        return v && v->getter ? v->getter(AsInstance(obj), arrayIndex, out) : false;
    }
    if (id < VARIABLE_ID_USER)
        return false;
    if (obj->m_numSlots == 0 && obj->m_pProperties)
        return obj->m_pProperties->GetVar(id, arrayIndex, out);
    RValue* cell = obj->GetSlotCell(id - VARIABLE_ID_USER);
    return cell ? GET_RValue(out, cell, arrayIndex) : false;
}

bool Variable_SetValue_Direct(KZObjectBase* obj, int id, int arrayIndex, RValue* value)
{
    if (!obj)
        return false;
    if (IsBuiltInId(id)) {
        const RBuiltinVariable* v = BuiltIn(id);
        return v && v->canSet && v->setter ? v->setter(AsInstance(obj), arrayIndex, value) : false;
    }
    if (id < VARIABLE_ID_USER)
        return false;
    if (obj->m_numSlots == 0 && obj->m_pProperties) {
        obj->m_pProperties->SetVar(id, arrayIndex, value);
        return true;
    }
    RValue* cell = obj->GetSlotCell(id - VARIABLE_ID_USER);
    if (!cell)
        return false;
    SET_RValue(cell, value, arrayIndex);
    return true;
}

void Variable_WriteCell(RValue* cell, int arrayIndex, RValue* value)
{
    const bool wasUnset = (cell->kind & KIND_MASK) == KIND_UNSET;
    const int32_t flags = cell->flags;
    SET_RValue(cell, value, arrayIndex);
    cell->flags = wasUnset ? ERV_Enumerable | ERV_Configurable | ERV_Writable : flags;
}
