// The element store of arrays and element access: index names, the store's growth and length,
// the arrays' own-property hooks, reads and writes by name value, and the "length" accessor.
// The store keeps every cell from its length up to its capacity unset, so that releasing the
// cells below the length releases everything it holds.

#include "js/ArrayObjects.h"

#include "core/ArgReaders.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "js/ArrayInternal.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"
#include "js/PropertyDescriptors.h"

#include <cstdio>
#include <cstring>

namespace {

const char kInvalidLength[] = "Invalid array length";

void SetUnsetCells(RValue* cells, uint32_t from, uint32_t to)
{
    for (uint32_t i = from; i < to; ++i) {
        cells[i].v64 = 0;
        cells[i].flags = 0;
        cells[i].kind = KIND_UNSET;
    }
}

// Moves the store's cells to a block of exactly capacity cells (the cells past capacity hold
// nothing). False without memory, the store unchanged.
bool ResizeBlock(KZObjectBase* store, uint32_t capacity)
{
    RValue* old = store->m_slots;
    uint32_t had = store->m_slotCapacity;
    if (capacity == had)
        return true;
    RValue* cells = nullptr;
    if (capacity > 0) {
        cells = (RValue*)KZ_ALLOC((size_t)capacity * sizeof(RValue), false);
        if (!cells)
            return false;
        uint32_t kept = had < capacity ? had : capacity;
        if (kept)
            memcpy((void*)cells, (const void*)old, (size_t)kept * sizeof(RValue));
        for (uint32_t i = 0; i < kept; ++i)
            JS_RetargetOwner(&cells[i], (uintptr_t)&old[i]);
        SetUnsetCells(cells, kept, capacity);
    }
    KZ_FREE(old);
    store->m_slots = cells;
    store->m_slotCapacity = capacity;
    return true;
}

// A new element store of n holes whose capacity is exactly n.
KZObjectBase* NewStore(uint32_t n)
{
    RValue* cells = nullptr;
    if (n > 0) {
        cells = (RValue*)KZ_ALLOC((size_t)n * sizeof(RValue), false);
        if (!cells)
            return nullptr;
        SetUnsetCells(cells, 0, n);
    }
    KZObjectBase* store = KZObjectBase::Alloc(0, (int)KIND_UNSET, false);
    // A recycled object may bring a slot array of its own; the store's must be its own size.
    if (store->m_slots) {
        for (uint32_t i = 0; i < store->m_slotCapacity; ++i)
            FREE_RValue(&store->m_slots[i]);
        KZ_FREE(store->m_slots);
    }
    store->m_slots = cells;
    store->m_slotCapacity = n;
    store->m_numSlots = (int32_t)n;
    return store;
}

RValue ObjectValue(KZObjectBase* obj)
{
    RValue v;
    JS_SetObjectValue(&v, obj);
    return v;
}

RValue NumberValue(double d)
{
    RValue v;
    RV_SetReal(&v, d);
    return v;
}

} // namespace

// ---- Index names and stores ----

void JS_RetargetOwner(RValue* cell, uintptr_t oldAddress)
{
    if ((cell->kind & KIND_MASK) == KIND_ARRAY && cell->pRefArray && (uintptr_t)cell->pRefArray->m_pOwner == oldAddress)
        cell->pRefArray->m_pOwner = cell;
}

int64_t JS_IndexFromName(const char* name)
{
    if (!name)
        return -1;
    int64_t index = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        if (index < INT32_MAX)
            index = index * 10 + (*p - '0');
    }
    return index > INT32_MAX ? INT32_MAX : index;
}

KZObjectBase* JS_ElementStore(KZObjectBase* obj)
{
    const RValue* cell = JS_PeekSlot(obj, 1);
    return cell && (cell->kind & KIND_MASK) == KIND_OBJECT ? cell->pObj : nullptr;
}

KZObjectBase* JS_ArrayStore(KZObjectBase* obj)
{
    if (!obj || !JS_HasClass(obj, "Array"))
        return nullptr;
    // NOTE: an instance variable that has slot 1 can replace the store; what is there then is
    // no store unless its cells cover its length.
    KZObjectBase* store = JS_ElementStore(obj);
    if (!store || store->m_numSlots < 0 || store->m_slotCapacity < (uint32_t)store->m_numSlots
        || (!store->m_slots && store->m_slotCapacity > 0))
        return nullptr;
    return store;
}

bool JS_IsArrayObject(KZObjectBase* obj) { return JS_ArrayStore(obj) != nullptr; }

void JS_SetObjectValue(RValue* v, KZObjectBase* obj)
{
    v->v64 = 0;
    v->pObj = obj;
    v->flags = 0;
    v->kind = KIND_OBJECT;
}

bool SetArrayEntry(KZObjectBase* store, uint32_t index, const RValue* value)
{
    // A store's cells live in its slot array: an object keeping them elsewhere is none.
    if (!store || !value || (!store->m_slots && store->m_slotCapacity > 0))
        return false;
    if (index >= JS_ARRAY_MAX_ELEMENTS) {
        JSThrowRangeError(kInvalidLength);
        return false;
    }
    // The copy comes first: value may be a cell of this very store, which growth moves.
    RValue copy;
    COPY_RValue(&copy, value);
    uint32_t capacity = store->m_slotCapacity;
    if (index >= capacity || !store->m_slots) {
        uint32_t grown = (uint32_t)((uint64_t)capacity * 3 / 2);
        uint32_t wanted = grown > index ? grown : index + 1;
        if (wanted > JS_ARRAY_MAX_ELEMENTS)
            wanted = JS_ARRAY_MAX_ELEMENTS;
        if (!ResizeBlock(store, wanted)) {
            FREE_RValue(&copy);
            JSThrowRangeError(kInvalidLength);
            return false;
        }
    }
    uint32_t n = (uint32_t)store->m_numSlots;
    if (index >= n) {
        // The cells between the old end and index - 1 become undefined; index - 1 stays a hole.
        for (uint32_t i = n; i + 1 < index; ++i)
            if ((store->m_slots[i].kind & KIND_MASK) == KIND_UNSET)
                RV_Clear(&store->m_slots[i]);
        store->m_numSlots = (int32_t)(index + 1);
    }
    RValue* cell = &store->m_slots[index];
    if (RV_HoldsRef(cell))
        FREE_RValue__Pre(cell);
    RV_MoveCopy(cell, &copy);
    cell->flags = ERV_Configurable | ERV_Writable;
    return true;
}

bool JS_SetStoreLength(KZObjectBase* store, uint32_t n)
{
    if (!store)
        return false;
    if (n > JS_ARRAY_MAX_ELEMENTS) {
        JSThrowRangeError(kInvalidLength);
        return false;
    }
    uint32_t old = (uint32_t)store->m_numSlots;
    if (n == old)
        return true;
    if (n > old) {
        if (!ResizeBlock(store, n)) {
            JSThrowRangeError(kInvalidLength);
            return false;
        }
        for (uint32_t i = old; i < n; ++i)
            RV_Clear(&store->m_slots[i]);
    } else {
        for (uint32_t i = n; i < old; ++i) {
            FREE_RValue(&store->m_slots[i]);
            store->m_slots[i].kind = KIND_UNSET;
        }
        // Without memory for a smaller block the larger one stays; its tail holds nothing.
        ResizeBlock(store, n);
    }
    store->m_numSlots = (int32_t)n;
    return true;
}

bool JS_StoreInsertFront(KZObjectBase* store, uint32_t count)
{
    if (!store)
        return false;
    uint32_t n = (uint32_t)store->m_numSlots;
    uint64_t total = (uint64_t)n + count;
    if (total > JS_ARRAY_MAX_ELEMENTS) {
        JSThrowRangeError(kInvalidLength);
        return false;
    }
    if (count == 0)
        return true;
    if (!ResizeBlock(store, (uint32_t)total)) {
        JSThrowRangeError(kInvalidLength);
        return false;
    }
    RValue* cells = store->m_slots;
    memmove((void*)(cells + count), (const void*)cells, (size_t)n * sizeof(RValue));
    for (uint32_t i = count; i < count + n; ++i)
        JS_RetargetOwner(&cells[i], (uintptr_t)&cells[i - count]);
    SetUnsetCells(cells, 0, count);
    store->m_numSlots = (int32_t)total;
    return true;
}

KZObjectBase* JS_NewArrayStore(uint32_t n)
{
    if (n > JS_ARRAY_MAX_ELEMENTS) {
        JSThrowRangeError(kInvalidLength);
        return nullptr;
    }
    KZObjectBase* store = NewStore(n);
    if (!store)
        JSThrowRangeError(kInvalidLength);
    return store;
}

// ---- Reads and writes by name value ----

bool JSArrayGet(RValue* objectValue, RValue* nameValue, RValue* out)
{
    if (!objectValue || !nameValue || !out || objectValue->kind != KIND_OBJECT || !objectValue->pObj)
        return false;
    KZObjectBase* obj = objectValue->pObj;
    if (JS_HasClass(obj, "Array")) {
        int32_t index = KZGetInt32(nameValue, 0);
        KZObjectBase* store = JS_ArrayStore(obj);
        FREE_RValue(out);
        if (store && (uint32_t)index < (uint32_t)store->m_numSlots && store->m_slots)
            COPY_RValue(out, &store->m_slots[index]);
        return true;
    }
    RVariable* entry = obj->m_pProperties ? obj->m_pProperties->Find(nameValue) : nullptr;
    if (!entry)
        return false;
    FREE_RValue(out);
    COPY_RValue(out, &entry->m_value);
    return true;
}

bool JSArrayPut(RValue* objectValue, RValue* nameValue, RValue* value)
{
    if (!objectValue || !nameValue || !value || objectValue->kind != KIND_OBJECT || !objectValue->pObj)
        return false;
    KZObjectBase* obj = objectValue->pObj;
    if (JS_HasClass(obj, "Array") && (nameValue->kind & KIND_MASK) == KIND_NUMBER) {
        int32_t index = KZDoubleToInt32(nameValue->val);
        if (index >= 0 && (double)index == nameValue->val)
            return SetArrayEntry(JS_ArrayStore(obj), (uint32_t)index, value);
    }
    if (!obj->m_pProperties)
        return false;
    // An entry already keyed by this value is replaced: a second entry would never be read.
    RVariable* entry = obj->m_pProperties->Find(nameValue);
    if (!entry) {
        entry = CVariableList::Alloc(nameValue);
        obj->m_pProperties->Add(entry);
    }
    ASSIGN_RValue(&entry->m_value, value);
    entry->m_value.flags = value->flags;
    return false;
}

// ---- The arrays' hooks and put ----

void JS_Array_GetOwnProperty(KZObjectBase* obj, RValue* out, const char* name)
{
    int64_t index = JS_IndexFromName(name);
    if (index < 0) {
        JS_DefaultGetOwnProperty(obj, out, name);
        return;
    }
    RValue o = ObjectValue(obj), n = NumberValue((double)index);
    JSArrayGet(&o, &n, out);
}

int JS_Array_DefineOwnProperty(KZObjectBase* obj, const char* name, RValue* value, bool throwFlag)
{
    int64_t index = JS_IndexFromName(name);
    if (index < 0)
        return JS_DefineOwnProperty_Internal(obj, name, value, throwFlag);
    RValue o = ObjectValue(obj), n = NumberValue((double)index);
    JSArrayPut(&o, &n, value);
    return 1;
}

void JS_Array_Put(KZObjectBase* obj, RValue* value, const char* name)
{
    int64_t index = JS_IndexFromName(name);
    if (index < 0) {
        JS_DefineThroughHook(obj, name, value, false);
        return;
    }
    RValue o = ObjectValue(obj), n = NumberValue((double)index);
    JSArrayPut(&o, &n, value);
}

// ---- "length" ----

void F_JS_Array_getLength(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    if (RV_HoldsRef(&result))
        FREE_RValue__Pre(&result);
    result.val = 0.0;
    result.kind = KIND_NUMBER;
    KZObjectBase* obj = JS_This(self);
    if (KZObjectBase* store = JS_ArrayStore(obj))
        result.val = (double)(uint32_t)store->m_numSlots;
}

void F_JS_Array_setLength(RValue&, CInstance* self, CInstance*, int argc, RValue* args)
{
    uint32_t n = KZGetUint32(JS_ArgCell(argc, args, 0), 0);
    JS_SetStoreLength(JS_ArrayStore(JS_This(self)), n);
}

// ---- Element access by index for the generic methods ----

KZObjectBase* JS_ArrayMethodThis(CInstance* self)
{
    KZObjectBase* obj = JS_This(self);
    if (!obj)
        JSThrowTypeError("NoMessage");
    return obj;
}

KZObjectBase* JS_ArrayObjectThis(CInstance* self)
{
    KZObjectBase* obj = JS_This(self);
    if (JS_IsArrayObject(obj))
        return obj;
    JSThrowTypeError("NoMessage");
    return nullptr;
}

CElementName::CElementName(uint32_t index) { snprintf(m_text, sizeof m_text, "%u", index); }

uint32_t JS_ArrayLength(KZObjectBase* obj)
{
    RValue v;
    RV_Clear(&v);
    F_JS_Object_Get(obj, &v, "length");
    uint32_t n = KZGetUint32(&v, 0);
    FREE_RValue(&v);
    return n;
}

void JS_ArrayGetIndex(KZObjectBase* obj, uint32_t index, RValue* out) { F_JS_Object_Get(obj, out, CElementName(index)); }

bool JS_ArrayHasIndex(KZObjectBase* obj, uint32_t index) { return JS_HasProperty(obj, CElementName(index)); }

void JS_ArrayPutIndex(KZObjectBase* obj, uint32_t index, RValue* value) { JS_Object_Put(obj, value, CElementName(index), false); }

void JS_ArrayDeleteIndex(KZObjectBase* obj, uint32_t index)
{
    RValue scratch;
    RV_Clear(&scratch);
    JS_DeleteProperty(obj, &scratch, CElementName(index), true);
    FREE_RValue(&scratch);
}

void JS_ArrayPutLength(KZObjectBase* obj, uint32_t length)
{
    RValue n = NumberValue((double)length);
    JS_Object_Put(obj, &n, "length", false);
}
