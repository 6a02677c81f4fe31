// The scope chain: variables looked up along the objects linked from g_pScopeHead (the
// interpreter's frames and the object layer), by slot where an object has slots and by name
// in its property list.

#include "core/Functions.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "core/Variables.h"

KZObjectBase* g_pScopeHead = nullptr;

namespace {

bool IsUnset(const RValue* v) { return (v->kind & KIND_MASK) == KIND_UNSET; }

bool IsAccessorPair(const RValue* v)
{
    return (v->kind & KIND_MASK) == KIND_OBJECT && v->pObj && v->pObj->m_objectKind == OBJECT_KIND_ACCESSOR;
}

// Walks the chain; a chain that loops back is cut after as many objects as can be registered.
template <class F>
bool WalkScope(F visit)
{
    int32_t steps = g_slotObjects.m_capacity + 1;
    for (KZObjectBase* o = g_pScopeHead; o && steps-- > 0; o = o->m_pScopeNext)
        if (visit(o))
            return true;
    return false;
}

// The slot cell of a user variable id; null for an id below the user range (a built-in or a
// bad id, which would overflow when turned into a slot).
RValue* SlotCell(KZObjectBase* o, int id)
{
    return id >= VARIABLE_ID_USER ? o->GetSlotCell(id - VARIABLE_ID_USER) : nullptr;
}

RVariable* Property(KZObjectBase* o, int id)
{
    if (!o->m_pProperties)
        return nullptr;
    return o->m_pProperties->Find(Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_CHAIN, id));
}

// A built-in function of the variable's name as a callable object, else false.
bool FunctionObject(int id, RValue* out)
{
    int index = -1;
    const char* name = Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_CHAIN, id);
    if (!name || !Code_Function_Find(name, &index) || index < 0 || index >= the_numb)
        return false;
    FREE_RValue(out);
    KZSetInstance(out)->Add("[[Call_Cpp]]", (void*)the_functions[index].function, 0);
    return true;
}

} // namespace

bool Variable_Scope_GetVar(int id, int arrayIndex, RValue* out)
{
    FREE_RValue(out);
    out->kind = KIND_UNSET;
    bool anySlots = false;
    bool lastRead = false;
    KZObjectBase* owner = nullptr;
    WalkScope([&](KZObjectBase* o) {
        if (o->m_numSlots > 0) {
            anySlots = true;
            if (RValue* cell = SlotCell(o, id)) {
                lastRead = GET_RValue(out, cell, arrayIndex);
                if (!IsUnset(out)) {
                    owner = o;
                    return true;
                }
            }
        }
        if (RVariable* e = Property(o, id)) {
            ASSIGN_RValue(out, &e->m_value);
            if (!IsUnset(out)) {
                owner = o;
                return true;
            }
        }
        return false;
    });
    if (owner) {
        if (!IsAccessorPair(out))
            return true;
        RValue pair = *out;
        RV_Clear(out);
        if (g_ObjectModel.accessorGet)
            g_ObjectModel.accessorGet(owner, out, &pair);
        if (!IsUnset(out))
            return true;
    }
    if (FunctionObject(id, out))
        return true;
    return anySlots ? lastRead : false;
}

void Variable_Scope_SetVar(int id, int arrayIndex, RValue* value)
{
    RValue* target = nullptr;
    KZObjectBase* owner = nullptr;
    WalkScope([&](KZObjectBase* o) {
        if (o->m_numSlots > 0) {
            RValue* cell = SlotCell(o, id);
            if (cell && !IsUnset(cell)) {
                target = cell;
                owner = o;
                return true;
            }
        }
        if (RVariable* e = Property(o, id); e && !IsUnset(&e->m_value)) {
            target = &e->m_value;
            owner = o;
            return true;
        }
        return false;
    });
    if (!target) {
        owner = g_pScopeHead;
        if (!owner)
            return;
        if (owner->m_numSlots <= 0) {
            if (owner->m_pProperties)
                owner->m_pProperties->SetVar(id, arrayIndex, value);
            return;
        }
        target = SlotCell(owner, id);
        if (!target)
            return;
    }
    if (IsAccessorPair(target)) {
        if (g_ObjectModel.accessorSet)
            g_ObjectModel.accessorSet(owner, value, target);
        return;
    }
    Variable_WriteCell(target, arrayIndex, value);
}

bool Variable_Scope_DeleteVar(int id, int arrayIndex)
{
    bool result = true;
    WalkScope([&](KZObjectBase* o) {
        if (o->m_numSlots > 0) {
            RValue* cell = SlotCell(o, id);
            if (cell && !IsUnset(cell)) {
                result = (cell->flags & ERV_Configurable) != 0;
                if (result) {
                    RValue unset = {{0}, 0, KIND_UNSET};
                    SET_RValue(cell, &unset, arrayIndex);
                }
                return true;
            }
        }
        if (RVariable* e = Property(o, id); e && !IsUnset(&e->m_value)) {
            result = (e->m_value.flags & ERV_Configurable) != 0;
            if (result)
                o->m_pProperties->Remove(e);
            return true;
        }
        return false;
    });
    return result;
}
