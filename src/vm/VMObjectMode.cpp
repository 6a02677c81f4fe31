// The object mode's variable accesses: properties of script objects on the stack (with their
// prototypes and accessor pairs), keyed elements, the scope chain of enclosing locals and the
// arguments of enclosing functions. Errors of this mode are thrown as script exceptions.

#include "vm/VMObjectMode.h"

#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "js/JavaScript.h"
#include "vm/VMHandlers.h"

#include <cstdio>
#include <cstring>

namespace {

// Resolves each object-mode access in the same order: operands are taken off the stack slots into
// local values, the cell holding the variable is looked up, and the read, store or delete goes
// through that cell. Unset and undefined are kept apart: unset lets a search go on or marks a
// property that is new, while undefined is a value that was found. Property and keyed reads
// therefore need out to arrive unset, as VM_StartRead leaves it. Scope chain accesses start at
// exec->pLocals and follow m_pScopeNext outwards. The writers do not free v themselves;
// VM_FinishStore does that.
bool IsUnset(const RValue* v) { return (v->kind & KIND_MASK) == KIND_UNSET; }

// An accessor pair is an ordinary object value told apart only by its m_objectKind, so the null
// check on pObj has to come before that field is read.
bool IsAccessorPair(const RValue* v)
{
    return (v->kind & KIND_MASK) == KIND_OBJECT && v->pObj && v->pObj->m_objectKind == OBJECT_KIND_ACCESSOR;
}

const char* Name(VMExec* exec, int scope, int id) { return Code_Variable_Find_Name(exec->pName, scope, id); }

// Takes the object value of the slot at p (leaving the slot unset) as an object: unset and
// undefined throw, other non-objects are converted. Null after a throw.
KZObjectBase* TakeObject(VMExec* exec, int id, int index, uint8_t* p)
{
    RValue v;
    VM_LoadValue(&v, p);
    // The content now belongs to v, so the slot is overwritten by a raw store without freeing
    // anything; leaving the old bytes there would keep a second, uncounted copy of the value.
    RValue unset;
    RV_Clear(&unset);
    unset.kind = KIND_UNSET;
    VM_Store(p, unset);
    uint32_t kind = v.kind & KIND_MASK;
    if (kind == KIND_UNSET || kind == KIND_UNDEFINED) {
        char text[256];
        snprintf(text, sizeof text, "Variable %s.%s(%d, %d) cannot be resolved.", "<object>",
                 Name(exec, VARIABLE_SCOPE_STACKTOP, id), id, index);
        // Both kinds share one text but raise different errors: unset is a ReferenceError,
        // undefined a TypeError.
        if (kind == KIND_UNSET)
            JSThrowReferenceError(text);
        else
            JSThrowTypeError(text);
        return nullptr;
    }
    KZObjectBase* obj = nullptr;
    if (kind == KIND_OBJECT || kind == KIND_PTR) {
        obj = v.pObj;
    } else {
        // Primitives are wrapped into a temporary object, so the code below can treat them like
        // other objects; a failed conversion leaves obj null.
        RValue converted;
        RV_Clear(&converted);
        if (F_JS_ToObject(converted, &v) != 0)
            JSThrowTypeError("unable to convert to object");
        else
            obj = converted.pObj;
        FREE_RValue(&converted);
    }
    FREE_RValue(&v);
    return obj;
}

// The cell of property id on obj itself: its list entry by name, else its slot; null when absent.
RValue* OwnCell(KZObjectBase* obj, const char* name, int id)
{
    // The named list wins over the numbered slot, so a property present in both is read from the
    // list.
    if (obj->m_pProperties && name)
        if (RVariable* e = obj->m_pProperties->Find(name))
            return &e->m_value;
    // Slot numbers start at VARIABLE_ID_USER: id VARIABLE_ID_USER + 3 is slot 3. Smaller ids, such
    // as the -1 that stands for no id, have no slot.
    return id >= VARIABLE_ID_USER ? obj->GetSlotCell(id - VARIABLE_ID_USER) : nullptr;
}

// The scope object `levels` enclosing links up from the locals; null when the chain is shorter.
KZObjectBase* Enclosing(VMExec* exec, int levels)
{
    // Level 0 is the current function's own locals; each further level follows one link.
    KZObjectBase* o = exec->pLocals;
    for (int i = 0; i < levels && o; ++i)
        o = o->m_pScopeNext;
    return o;
}

// The cell of argument (id & 0xFF) of the function (id >> 8) & 0xFF levels up.
RValue* OuterArgument(VMExec* exec, int id)
{
    // The id packs both numbers, argument in the low byte and levels in the next: 0x0203 is
    // argument 3 of the function 2 levels up.
    int arg = id & 0xFF, levels = (id >> 8) & 0xFF;
    KZObjectBase* scope = Enclosing(exec, levels);
    RValue* argsCell = scope ? scope->GetSlotCell(0) : nullptr;
    if (!argsCell || (argsCell->kind & KIND_MASK) != KIND_OBJECT || !argsCell->pObj) {
        VMError(exec, "Unable to find any instance for argument scope '%d / %d'", arg, levels);
        return nullptr;
    }
    // Two hops lead to the arguments: slot 0 of the scope holds the arguments object, and slot 1
    // of that holds the object whose slots are the arguments themselves. A missing second hop
    // gives null without a report.
    RValue* store = argsCell->pObj->GetSlotCell(1);
    if (!store || (store->kind & KIND_MASK) != KIND_OBJECT || !store->pObj)
        return nullptr;
    return store->pObj->GetSlotCell(arg);
}

// The cell of id on the first object of the scope chain that holds it (set, when setOnly).
RValue* ChainCell(VMExec* exec, int id, bool setOnly)
{
    const char* name = Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_CHAIN, id);
    // A chain without repeats cannot pass through more objects than the object table holds, so
    // this bound ends the walk even if the links form a cycle.
    int steps = g_slotObjects.m_capacity + 1;
    for (KZObjectBase* o = exec->pLocals; o && steps-- > 0; o = o->m_pScopeNext) {
        // A slot counts as holding the variable only when it is in range and set. An unset one
        // falls through to the named list and then to the next scope, whatever setOnly says.
        RValue* cell = id >= VARIABLE_ID_USER && id - VARIABLE_ID_USER < o->m_numSlots ? o->GetSlotCell(id - VARIABLE_ID_USER) : nullptr;
        if (cell && !IsUnset(cell))
            return cell;
        // Only here does setOnly matter: a write may land in an entry that exists but is still
        // unset, a read passes over it.
        if (o->m_pProperties && name)
            if (RVariable* e = o->m_pProperties->Find(name))
                if (!setOnly || !IsUnset(&e->m_value))
                    return &e->m_value;
    }
    return nullptr;
}

} // namespace

bool VM_ReadProperty(VMExec* exec, int id, int index, uint8_t* object, RValue* out)
{
    // When no object comes back, the function still returns true and out stays as it was.
    KZObjectBase* obj = TakeObject(exec, id, index, object);
    if (!obj)
        return true;
    const char* name = Name(exec, VARIABLE_SCOPE_STACKTOP, id);
    int steps = g_slotObjects.m_capacity + 1;
    // The loop ends when out gets a value, the prototypes run out or the step bound is reached. A
    // value found on a nearer object hides the same name further along.
    while (obj && IsUnset(out) && steps-- > 0) {
        if (RValue* cell = OwnCell(obj, name, id))
            GET_RValue(out, cell, index);
        if (!IsUnset(out))
            break;
        RValue proto;
        RV_Clear(&proto);
        JS_GetProperty(obj, &proto, "[[Prototype]]");
        obj = (proto.kind & KIND_MASK) == KIND_OBJECT ? proto.pObj : nullptr;
        FREE_RValue(&proto);
    }
    if (IsAccessorPair(out)) {
        // The pair is moved aside before the call so that out is free to receive the getter's
        // result; the pair's own reference is released afterwards.
        RValue pair = *out;
        RV_Clear(out);
        Call_Accessor_Get(obj, out, &pair);
        FREE_RValue(&pair);
    }
    // A property found nowhere reads as undefined, not as an error.
    if (IsUnset(out))
        RV_Clear(out);
    return true;
}

bool VM_ReadKeyed(VMExec* exec, uint8_t* objects, RValue* out)
{
    // There is no variable id here, so -1 and ARRAY_INDEX_NONE only fill in the error text.
    KZObjectBase* obj = TakeObject(exec, -1, ARRAY_INDEX_NONE, objects);
    // The key is loaded even if taking the object threw, because its slot must be used up either
    // way.
    RValue key;
    VM_LoadValue(&key, objects + sizeof(RValue));
    if (obj) {
        RValue cls;
        RV_Clear(&cls);
        JS_GetProperty(obj, &cls, "[[Class]]");
        const char* text = RV_Text(&cls);
        uint32_t keyKind = key.kind & KIND_MASK;
        // A numeric key reads the element store; a hole reads on along the prototype chain by
        // name. Other keys are names ("length", "push", '1'), which the array's hook resolves.
        bool numeric = keyKind == KIND_NUMBER || keyKind == KIND_INT32 || keyKind == KIND_INT64;
        if (numeric && text && strcmp(text, "Array") == 0) {
            RValue objectValue;
            RV_Clear(&objectValue);
            objectValue.pObj = obj;
            objectValue.kind = KIND_OBJECT;
            JSArrayGet(&objectValue, &key, out);
        }
        // Reached by non-numeric keys, by objects whose class is not "Array", and by array
        // elements that were not found.
        if (IsUnset(out)) {
            RValue name;
            RV_Clear(&name);
            if (F_JS_ToString(name, &key) == 0)
                F_JS_Object_Get(obj, out, RV_Text(&name));
            FREE_RValue(&name);
        }
        FREE_RValue(&cls);
    }
    FREE_RValue(&key);
    if (IsUnset(out))
        RV_Clear(out);
    return true;
}

bool VM_ReadScopeChain(VMExec* exec, int id, int index, RValue* out)
{
    // Entries without a value are skipped, and false tells the caller that no scope holds the
    // variable set.
    RValue* cell = ChainCell(exec, id, true);
    return cell ? GET_RValue(out, cell, index) : false;
}

bool VM_ReadOuterArgument(VMExec* exec, int id, int index, RValue* out)
{
    RValue* cell = OuterArgument(exec, id);
    return cell ? GET_RValue(out, cell, index) : false;
}

bool VM_WriteProperty(VMExec* exec, int id, uint8_t* object, RValue* v)
{
    RValue target;
    VM_LoadValue(&target, object);
    // A target that is neither object nor pointer gets no store and no error; its value is just
    // released at the end.
    uint32_t kind = target.kind & KIND_MASK;
    KZObjectBase* obj = (kind == KIND_OBJECT || kind == KIND_PTR) ? target.pObj : nullptr;
    if (obj) {
        const char* name = Name(exec, VARIABLE_SCOPE_STACKTOP, id);
        // The range is checked against the slot capacity first, so a write looks only at slots the
        // object already has.
        RValue* cell = id >= VARIABLE_ID_USER && (uint32_t)(id - VARIABLE_ID_USER) < obj->m_slotCapacity
                           ? obj->GetSlotCell(id - VARIABLE_ID_USER) : nullptr;
        // An unset slot is not used for a new property; the store goes to the entry under its
        // name, created if needed.
        if (!cell || IsUnset(cell))
            cell = obj->FindOrAllocValue(name);
        if (cell && IsAccessorPair(cell)) {
            Call_Accessor_Set(obj, v, cell);
        } else if (cell && JS_CanPut(obj, name)) {
            // An unset cell means the property is new and needs an extensible object. An existing
            // one takes the store only when writable; otherwise the value is dropped silently.
            bool fresh = IsUnset(cell);
            if (fresh || (cell->flags & ERV_Writable)) {
                if (fresh && !obj->IsExtensible()) {
                    RV_Clear(cell);
                } else {
                    // The attributes live in the same flags field as the value, so they are saved
                    // across the assignment. Without this, a store would replace the property's
                    // attributes with those of v.
                    int32_t flags = cell->flags;
                    ASSIGN_RValue(cell, v);
                    cell->flags = fresh ? ERV_Enumerable | ERV_Configurable | ERV_Writable : flags;
                }
            }
        }
    }
    FREE_RValue(&target);
    return true;
}

bool VM_WriteKeyed(VMExec*, uint8_t* objects, RValue* v)
{
    RValue target, key;
    VM_LoadValue(&target, objects);
    VM_LoadValue(&key, objects + sizeof(RValue));
    if ((target.kind & KIND_MASK) == KIND_OBJECT && target.pObj) {
        // Every key goes through its string form here, numbers included, unlike VM_ReadKeyed with
        // its separate path for numeric array keys.
        RValue name;
        RV_Clear(&name);
        if (F_JS_ToString(name, &key) != 0)
            JSThrowTypeError("could not convert array-style access key to a string");
        else
            JS_Object_Put(target.pObj, v, RV_Text(&name), false);
        FREE_RValue(&name);
    }
    FREE_RValue(&target);
    FREE_RValue(&key);
    return true;
}

bool VM_WriteScopeChain(VMExec* exec, int id, int index, RValue* v)
{
    // Assignment needs an existing holder; nothing is created here, and false leaves the missing
    // case to the caller.
    RValue* cell = ChainCell(exec, id, false);
    if (!cell)
        return false;
    SET_RValue(cell, v, index);
    return true;
}

bool VM_WriteOuterArgument(VMExec* exec, int id, RValue* v)
{
    RValue* cell = OuterArgument(exec, id);
    if (!cell)
        return true;
    // Unlike VM_WriteProperty, which keeps the cell's attributes, the argument takes over the
    // flags of the incoming value.
    int32_t flags = v->flags;
    ASSIGN_RValue(cell, v);
    cell->flags = flags;
    return true;
}

void VM_DeleteProperty(VMExec* exec, int scope, int id, uint8_t* objects, RValue* result)
{
    // Only the keyed form has a second slot; otherwise key stays cleared, which lets the release
    // at the end run for both forms.
    const bool keyed = scope != VARIABLE_SCOPE_STACKTOP;
    RValue target, key;
    VM_LoadValue(&target, objects);
    RV_Clear(&key);
    if (keyed)
        VM_LoadValue(&key, objects + sizeof(RValue));
    uint32_t kind = target.kind & KIND_MASK;
    if (kind == KIND_UNSET) {
        JSThrowReferenceError("Cannot find variable to delete");
    } else if (kind != KIND_OBJECT || !target.pObj) {
        // Deleting from something that is not an object gives 0 instead of throwing; only an unset
        // target throws, and then result is not written.
        RV_SetReal(result, 0.0);
    } else {
        RValue hook;
        RV_Clear(&hook);
        JS_GetProperty(target.pObj, &hook, "[[Delete]]");
                RValue name;
        RV_Clear(&name);
        const char* text = Name(exec, VARIABLE_SCOPE_STACKTOP, id);
        if (keyed && F_JS_ToString(name, &key) == 0)
            text = RV_Text(&name);
        // The object's own "[[Delete]]" pointer does the removal and fills result. The text may
        // point into name, so name must be released only after this call.
        if ((hook.kind & KIND_MASK) == KIND_PTR && hook.ptr)
            ((TJSDeleteHook)hook.ptr)(target.pObj, result, text, false);
        FREE_RValue(&name);
        FREE_RValue(&hook);
    }
    FREE_RValue(&target);
    FREE_RValue(&key);
}

bool VM_DeleteScopeChain(VMExec* exec, int id)
{
    const char* name = Code_Variable_Find_Name(nullptr, VARIABLE_SCOPE_CHAIN, id);
    int steps = g_slotObjects.m_capacity + 1;
    // The search stops at the first scope holding the name, so a variable of the same name further
    // out is left alone.
    for (KZObjectBase* o = exec->pLocals; o && steps-- > 0; o = o->m_pScopeNext) {
        RValue* cell = id >= VARIABLE_ID_USER && id - VARIABLE_ID_USER < o->m_numSlots ? o->GetSlotCell(id - VARIABLE_ID_USER) : nullptr;
        if (cell && !IsUnset(cell)) {
            // A variable without the configurable attribute stays in place and the delete reports
            // false.
            if (!(cell->flags & ERV_Configurable))
                return false;
            FREE_RValue(cell);
            return true;
        }
        if (o->m_pProperties && name)
            if (RVariable* e = o->m_pProperties->Find(name))
                return (e->m_value.kind & KIND_MASK) == KIND_UNDEFINED;
    }
    return false;
}
