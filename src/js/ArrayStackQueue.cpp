// Array.prototype's stack and queue methods and the cutting ones: pop, push, reverse, shift,
// unshift, slice and splice. All but unshift work through "length" and element names, so the
// arrays' hooks and "length" accessor take effect and other objects with a "length" serve too;
// unshift moves the cells of `this`'s element store.

#include "core/ArgReaders.h"
#include "core/ObjectBase.h"
#include "js/ArrayInternal.h"
#include "js/ArrayMethods.h"
#include "js/ArrayObjects.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/ObjectModel.h"

namespace {

const char kInvalidLength[] = "Invalid array length";

// A relative position (negative counts from the end) clamped to 0 .. len.
uint32_t Clamp(int32_t position, uint32_t len)
{
    int64_t p = position < 0 ? (int64_t)len + position : (int64_t)position;
    return p < 0 ? 0u : p > (int64_t)len ? len : (uint32_t)p;
}

// Moves element from to position to (a missing element deletes the target).
void MoveElement(KZObjectBase* obj, uint32_t from, uint32_t to)
{
    if (!JS_ArrayHasIndex(obj, from)) {
        JS_ArrayDeleteIndex(obj, to);
        return;
    }
    RValue v;
    RV_Clear(&v);
    JS_ArrayGetIndex(obj, from, &v);
    JS_ArrayPutIndex(obj, to, &v);
    FREE_RValue(&v);
}

// Copies element from of obj, when it exists, to index to of the new array a (flags 7 asked,
// the array's hook storing its own).
void CopyElement(KZObjectBase* obj, uint32_t from, KZObjectBase* a, uint32_t to)
{
    if (!JS_ArrayHasIndex(obj, from))
        return;
    RValue v;
    RV_Clear(&v);
    JS_ArrayGetIndex(obj, from, &v);
    v.flags |= ERV_Enumerable | ERV_Configurable | ERV_Writable;
    JS_DefineThroughHook(a, CElementName(to), &v, false);
    FREE_RValue(&v);
}

// True, after RangeError, when an array's length would pass the element store's limit.
bool TooLong(KZObjectBase* obj, uint64_t length)
{
    if (length <= JS_ARRAY_MAX_ELEMENTS || !JS_IsArrayObject(obj))
        return false;
    JSThrowRangeError(kInvalidLength);
    return true;
}

// A taken element that does not exist anywhere reads as undefined.
void UnsetToUndefined(RValue& v)
{
    if ((v.kind & KIND_MASK) == KIND_UNSET)
        RV_Clear(&v);
}

} // namespace

void JS_Array_prototype_pop(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    uint32_t len = JS_ArrayLength(obj);
    FREE_RValue(&result);
    if (len == 0)
        return;
    JS_ArrayGetIndex(obj, len - 1, &result);
    UnsetToUndefined(result);
    JS_ArrayDeleteIndex(obj, len - 1);
    JS_ArrayPutLength(obj, len - 1);
}

void JS_Array_prototype_push(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    if (!args)
        argc = 0;
    uint32_t len = JS_ArrayLength(obj);
    if (argc > 0 && TooLong(obj, (uint64_t)len + (uint32_t)argc))
        return;
    for (int k = 0; k < argc; ++k)
        JS_ArrayPutIndex(obj, len + (uint32_t)k, &args[k]);
    uint32_t n = len + (uint32_t)(argc > 0 ? argc : 0);
    FREE_RValue(&result);
    RV_SetReal(&result, (double)n);
    JS_ArrayPutLength(obj, n);
}

void JS_Array_prototype_reverse(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    uint32_t len = JS_ArrayLength(obj);
    for (uint32_t lower = 0; len > 1 && lower < len / 2; ++lower) {
        uint32_t upper = len - 1 - lower;
        RValue lv, uv;
        RV_Clear(&lv);
        RV_Clear(&uv);
        JS_ArrayGetIndex(obj, lower, &lv);
        JS_ArrayGetIndex(obj, upper, &uv);
        bool lh = JS_ArrayHasIndex(obj, lower), uh = JS_ArrayHasIndex(obj, upper);
        if (lh && uh) {
            JS_ArrayPutIndex(obj, upper, &lv);
            JS_ArrayPutIndex(obj, lower, &uv);
        } else if (uh) {
            JS_ArrayPutIndex(obj, lower, &uv);
            JS_ArrayDeleteIndex(obj, upper);
        } else if (lh) {
            JS_ArrayPutIndex(obj, upper, &lv);
            JS_ArrayDeleteIndex(obj, lower);
        }
        FREE_RValue(&lv);
        FREE_RValue(&uv);
    }
    JS_SetObjectResult(result, obj);
}

void JS_Array_prototype_shift(RValue& result, CInstance* self, CInstance*, int, RValue*)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    uint32_t len = JS_ArrayLength(obj);
    FREE_RValue(&result);
    if (len == 0) {
        JS_ArrayPutLength(obj, 0);
        return;
    }
    JS_ArrayGetIndex(obj, 0, &result);
    UnsetToUndefined(result);
    for (uint32_t k = 1; k < len; ++k)
        MoveElement(obj, k, k - 1);
    JS_ArrayDeleteIndex(obj, len - 1);
    JS_ArrayPutLength(obj, len - 1);
}

void JS_Array_prototype_unshift(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ArrayObjectThis(self);
    if (!obj)
        return;
    if (!args)
        argc = 0;
    KZObjectBase* store = JS_ArrayStore(obj);
    uint32_t n = (uint32_t)store->m_numSlots;
    if (argc > 0 && !JS_StoreInsertFront(store, (uint32_t)argc))
        return;
    // The new front cells are unset: each takes a counted copy with the argument's own flags.
    for (int k = 0; k < argc; ++k)
        COPY_RValue(&store->m_slots[k], &args[k]);
    FREE_RValue(&result);
    RV_SetReal(&result, (double)(n + (uint32_t)(argc > 0 ? argc : 0)));
}

void JS_Array_prototype_slice(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    KZObjectBase* a = JS_NewArray(result, 0);
    uint32_t len = JS_ArrayLength(obj);
    uint32_t start = argc >= 1 ? Clamp(KZGetInt32(JS_ArgCell(argc, args, 0), 0), len) : 0;
    uint32_t end = argc >= 2 ? Clamp(KZGetInt32(JS_ArgCell(argc, args, 1), 0), len) : len;
    for (uint32_t k = start; a && k < end; ++k)
        CopyElement(obj, k, a, k - start);
}

void JS_Array_prototype_splice(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    KZObjectBase* obj = JS_ArrayMethodThis(self);
    if (!obj)
        return;
    if (!args)
        argc = 0;
    KZObjectBase* a = JS_NewArray(result, 0);
    if (!a || argc == 0)
        return;
    uint32_t len = JS_ArrayLength(obj);
    uint32_t start = Clamp(KZGetInt32(args, 0), len);
    // deleteCount is converted once: a value that changed between uses could make the count
    // negative.
    uint32_t dc = len - start;
    if (argc >= 2) {
        int32_t d = KZGetInt32(args, 1);
        if (d < 0)
            d = 0;
        if ((uint32_t)d < dc)
            dc = (uint32_t)d;
    }
    uint32_t items = argc >= 2 ? (uint32_t)(argc - 2) : 0u;
    if (TooLong(obj, (uint64_t)len - dc + items))
        return;
    for (uint32_t k = 0; k < dc; ++k)
        CopyElement(obj, start + k, a, k);
    if (items < dc) {
        for (uint32_t k = start; k < len - dc; ++k)
            MoveElement(obj, k + dc, k + items);
        for (uint32_t k = len; k > len - dc + items; --k)
            JS_ArrayDeleteIndex(obj, k - 1);
    } else if (items > dc) {
        for (uint32_t k = len - dc; k > start; --k)
            MoveElement(obj, k + dc - 1, k + items - 1);
    }
    for (uint32_t j = 0; j < items; ++j)
        JS_ArrayPutIndex(obj, start + j, &args[2 + j]);
    JS_ArrayPutLength(obj, len - dc + items);
}
