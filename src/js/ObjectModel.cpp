// The object model of the JavaScript-style layer: where a named property lives (list entry
// first, then the variable slot of an instance-variable name), hook lookup along the prototype
// chain, and the generic reads, puts and delete checks built on the hooks.

#include "js/ObjectModel.h"

#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "core/VariableNames.h"
#include "js/ArrayObjects.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/PropertyDescriptors.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

void SetUnset(RValue* v)
{
    FREE_RValue(v);
    v->kind = KIND_UNSET;
}

// Bound of every walk along a prototype chain: no chain is longer than the number of
// registered objects, so a cycle ends the walk instead of hanging it.
int ChainBound() { return g_slotObjects.m_capacity + 1; }

// The stored cell of obj's own property name without running anything: the list entry, else
// the variable slot (a slot never written reads as the object's default kind through tmp).
const RValue* StoredOwn(KZObjectBase* obj, const char* name, RValue& tmp)
{
    if (RValue* entry = JS_OwnEntry(obj, name))
        return entry;
    int slot = JS_NameSlot(obj, name);
    if (slot < 0)
        return nullptr;
    if (const RValue* cell = JS_PeekSlot(obj, slot))
        return cell;
    tmp.v64 = 0;
    tmp.flags = 0;
    tmp.kind = (uint32_t)obj->m_defaultKind;
    return &tmp;
}

// True when the accessor pair in v has a setter.
bool PairHasSetter(const RValue* v) { return JS_AccessorFunction(v->pObj, 1) != nullptr; }

// A counted copy of value with the flags word replaced.
void CopyWithFlags(RValue* out, const RValue* value, int32_t flags)
{
    COPY_RValue(out, value);
    out->flags = flags;
}

// True when Add would store name in a variable slot of obj rather than in its list.
bool NamesSlot(KZObjectBase* obj, const char* name)
{
    const int slot = obj == g_pGlobal ? Code_Variable_Find_Slot_From_Global_Name(name)
                                      : Code_Variable_Find_Slot_From_Local_Name(name);
    return slot >= 0 && slot < obj->m_numSlots;
}

// Fills a new entry with a copy of value and links it into obj's list.
void EnterNew(KZObjectBase* obj, RVariable* entry, const RValue& value, int flags)
{
    COPY_RValue(&entry->m_value, &value);
    // As Add: a copied pointer cannot be owned, value still owns what it points at.
    entry->m_value.flags = (entry->m_value.kind & KIND_MASK) == KIND_PTR ? flags & ~ERV_Owned : flags;
    obj->m_pProperties->Add(entry);
}

} // namespace

RValue* JS_OwnEntry(KZObjectBase* obj, const char* name)
{
    if (!obj || !obj->m_pProperties || !name)
        return nullptr;
    RVariable* e = obj->m_pProperties->Find(name);
    return e ? &e->m_value : nullptr;
}

void JS_AddNewProperty(KZObjectBase* obj, const char* name, const RValue& value, int flags)
{
    if (!obj->m_pProperties || NamesSlot(obj, name)) {
        obj->Add(name, value, flags);
        return;
    }
    EnterNew(obj, CVariableList::Alloc(name), value, flags);
}

void JS_AddNewEntry(KZObjectBase* obj, const RValue& name, int32_t hash, const RValue& value, int flags)
{
    const char* text = RV_Text(&name);
    if (!obj->m_pProperties || !text) {
        obj->Add(text ? text : "", value, flags);
        return;
    }
    // An entry keyed by an id holds no reference: its key is replaced by a counted copy of the
    // name without anything to release, and the hash the caller knows spares hashing the text.
    RVariable* entry = CVariableList::Alloc(0);
    COPY_RValue(&entry->m_key, &name);
    entry->m_hash = hash;
    EnterNew(obj, entry, value, flags);
}

bool JS_IndexNamesSlot(KZObjectBase* obj)
{
    const cARRAY_OF_POINTERS<char>& names = obj == g_pGlobal ? g_VarNamesGlobal : g_VarNamesInstance;
    for (int i = 0; i < obj->m_numSlots; ++i)
        if (JS_IsElementName(names.Get(i)))
            return true;
    return false;
}

KZObjectBase* JS_PrototypeOf(KZObjectBase* obj)
{
    RValue* p = JS_OwnEntry(obj, "[[Prototype]]");
    return p && (p->kind & KIND_MASK) == KIND_OBJECT ? p->pObj : nullptr;
}

RValue* JS_FindHook(KZObjectBase* obj, const char* hook)
{
    int steps = ChainBound();
    for (KZObjectBase* o = obj; o && steps-- > 0; o = JS_PrototypeOf(o))
        if (RValue* entry = JS_OwnEntry(o, hook))
            return entry;
    return nullptr;
}

bool JS_IsAccessorPair(const RValue* v)
{
    return (v->kind & KIND_MASK) == KIND_OBJECT && v->pObj && v->pObj->m_objectKind == OBJECT_KIND_ACCESSOR;
}

bool JS_IsElementName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* p = name; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

bool JS_HasClass(KZObjectBase* obj, const char* cls)
{
    RValue* entry = JS_OwnEntry(obj, "[[Class]]");
    const char* text = entry ? RV_Text(entry) : nullptr;
    return text && strcmp(text, cls) == 0;
}

int JS_NameSlot(KZObjectBase* obj, const char* name)
{
    if (!obj || !name || obj->m_numSlots <= 0)
        return -1;
    int slot = Code_Variable_Find_Slot_From_Name(obj, name);
    return slot >= 0 && slot < obj->m_numSlots ? slot : -1;
}

const RValue* JS_PeekSlot(KZObjectBase* obj, int slot) { return obj ? obj->PeekSlotCell(slot) : nullptr; }

RValue* JS_SlotCell(KZObjectBase* obj, int slot)
{
    if (!obj || slot < 0)
        return nullptr;
    if (obj->m_slots && slot < obj->m_numSlots)
        return &obj->m_slots[slot];
    return obj->InternalGetKZVar(slot);
}

int JS_DefineThroughHook(KZObjectBase* obj, const char* name, RValue* desc, bool throwFlag)
{
    if (auto hook = (TJSDefineOwnPropertyHook)JS_HookFunction(JS_FindHook(obj, "[[DefineOwnProperty]]")))
        return hook(obj, name, desc, throwFlag);
    return JS_DefineOwnProperty_Internal(obj, name, desc, throwFlag);
}

void JS_GetProperty(KZObjectBase* obj, RValue* out, const char* name)
{
    SetUnset(out);
    int steps = ChainBound();
    for (KZObjectBase* c = obj; c && steps-- > 0; c = JS_PrototypeOf(c)) {
        RValue* hook = JS_FindHook(c, "[[GetOwnProperty]]");
        if (!hook)
            SetUnset(out);
        else if (auto fn = (TJSGetOwnPropertyHook)JS_HookFunction(hook))
            fn(c, out, name);
        if ((out->kind & KIND_MASK) != KIND_UNSET)
            return;
    }
    SetUnset(out);
}

void F_JS_Object_Get(KZObjectBase* obj, RValue* out, const char* name)
{
    JS_GetProperty(obj, out, name);
    if (!JS_IsAccessorPair(out))
        return;
    // Only a hook other than the default hands back a pair: its getter runs here, on obj.
    RValue pair = *out;
    RV_Clear(out);
    Call_Accessor_Get(obj, out, &pair);
}

void JS_GetOwnProperty(KZObjectBase* obj, RValue* out, const char* name)
{
    RValue* hook = JS_FindHook(obj, "[[GetOwnProperty]]");
    if (!hook)
        SetUnset(out);
    else if (auto fn = (TJSGetOwnPropertyHook)JS_HookFunction(hook))
        fn(obj, out, name);
}

bool JS_HasProperty(KZObjectBase* obj, const char* name)
{
    RValue v;
    RV_Clear(&v);
    JS_GetProperty(obj, &v, name);
    bool found = (v.kind & KIND_MASK) != KIND_UNSET;
    FREE_RValue(&v);
    return found;
}

bool JS_CanPut(KZObjectBase* obj, const char* name)
{
    if (!obj)
        return false;
    // An own accessor is judged by its stored pair: asking the hook would run the getter.
    RValue tmp;
    const RValue* stored = StoredOwn(obj, name, tmp);
    if (stored && JS_IsAccessorPair(stored))
        return PairHasSetter(stored);
    RValue own;
    RV_Clear(&own);
    own.kind = KIND_UNSET;
    JS_GetOwnProperty(obj, &own, name);
    bool result;
    if (JS_IsAccessorPair(&own)) {
        result = PairHasSetter(&own);
    } else if (!JS_IsAbsent(&own)) {
        result = (own.flags & ERV_Writable) != 0;
    } else if (!JS_PrototypeOf(obj)) {
        result = obj->IsExtensible();
    } else {
        RValue inherited;
        RV_Clear(&inherited);
        JS_GetProperty(obj, &inherited, name);
        if (JS_IsAbsent(&inherited))
            result = obj->IsExtensible();
        else if (JS_IsAccessorPair(&inherited))
            result = PairHasSetter(&inherited);
        else
            result = (inherited.flags & ERV_Writable) != 0;
        FREE_RValue(&inherited);
    }
    FREE_RValue(&own);
    return result;
}

void JS_Object_Put(KZObjectBase* obj, RValue* value, const char* name, bool strict)
{
    if (!obj || !value)
        return;
    if (!JS_CanPut(obj, name)) {
        if (strict)
            JSThrowTypeError("NoMessage");
        return;
    }
    RValue tmp;
    if (const RValue* stored = StoredOwn(obj, name, tmp); stored && JS_IsAccessorPair(stored)) {
        RValue pair = *stored;
        Call_Accessor_Set(obj, value, &pair);
        return;
    }
    RValue own;
    RV_Clear(&own);
    own.kind = KIND_UNSET;
    JS_GetOwnProperty(obj, &own, name);
    RValue desc;
    if (!JS_IsAbsent(&own) && !JS_IsAccessorPair(&own)) {
        CopyWithFlags(&desc, value, own.flags);
        FREE_RValue(&own);
        if (JS_HasClass(obj, "Array"))
            JS_Array_Put(obj, &desc, name);
        else if (JS_HasClass(obj, "Arguments"))
            JS_Argument_Put(obj, &desc, name);
        else
            JS_DefineThroughHook(obj, name, &desc, strict);
        FREE_RValue(&desc);
        return;
    }
    FREE_RValue(&own);
    RValue p;
    RV_Clear(&p);
    JS_GetProperty(obj, &p, name);
    if (JS_IsAccessorPair(&p)) {
        Call_Accessor_Set(obj, value, &p);
        FREE_RValue(&p);
        return;
    }
    FREE_RValue(&p);
    CopyWithFlags(&desc, value, ERV_Enumerable | ERV_Configurable | ERV_Writable);
    JS_DefineThroughHook(obj, name, &desc, strict);
    FREE_RValue(&desc);
}

bool JS_Object_Delete(KZObjectBase* obj, const char* name, bool strict)
{
    RValue own;
    RV_Clear(&own);
    own.kind = KIND_UNSET;
    JS_GetOwnProperty(obj, &own, name);
    bool result = JS_IsAbsent(&own) || (own.flags & ERV_Configurable) != 0;
    FREE_RValue(&own);
    if (!result && strict)
        JSThrowTypeError("NoMessage");
    return result;
}

void JS_DefaultGetOwnProperty(KZObjectBase* obj, RValue* out, const char* name)
{
    SetUnset(out);
    if (!obj)
        return;
    RValue tmp;
    if (const RValue* stored = StoredOwn(obj, name, tmp))
        COPY_RValue(out, stored);
    if (JS_IsAccessorPair(out)) {
        RValue pair = *out;
        RV_Clear(out);
        Call_Accessor_Get(obj, out, &pair);
    }
}

void JS_DeleteProperty(KZObjectBase* obj, RValue* out, const char* name, bool strict)
{
    FREE_RValue(out);
    RV_SetBool(out, false);
    if (!obj)
        return;
    if (JS_IsElementName(name) && (JS_HasClass(obj, "Array") || JS_HasClass(obj, "Arguments"))) {
        RValue* storeCell = JS_SlotCell(obj, 1);
        KZObjectBase* store = storeCell && (storeCell->kind & KIND_MASK) == KIND_OBJECT ? storeCell->pObj : nullptr;
        int64_t i = JS_IndexFromName(name);
        if (!store || i < 0 || i >= store->m_numSlots)
            return;
        if (RValue* cell = JS_SlotCell(store, (int)i))
            FREE_RValue(cell);
        RV_SetBool(out, true);
        return;
    }
    RVariable* entry = obj->m_pProperties && name ? obj->m_pProperties->Find(name) : nullptr;
    RValue* cell = entry ? &entry->m_value : nullptr;
    if (!cell) {
        int slot = JS_NameSlot(obj, name);
        cell = slot >= 0 ? JS_SlotCell(obj, slot) : nullptr;
    }
    if (!cell || (cell->kind & KIND_MASK) == KIND_UNSET) {
        RV_SetBool(out, true);
        return;
    }
    if (!(cell->flags & ERV_Configurable)) {
        if (strict)
            JSThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
        return;
    }
    if (entry) {
        obj->m_pProperties->Remove(entry);
    } else {
        FREE_RValue(cell);
        cell->kind = KIND_UNSET;
    }
    RV_SetBool(out, true);
}
