// Array.prototype's iteration and search methods: every, some, forEach, map, filter, reduce,
// reduceRight, indexOf and lastIndexOf. They work on `this`'s element store by index and read
// the length once; each cell is read when its turn comes, so a callback that resizes the array
// is safe: an index past the current length counts as a hole.

#include "core/ArgReaders.h"
#include "core/ObjectBase.h"
#include "js/ArrayInternal.h"
#include "js/ArrayMethods.h"
#include "js/ArrayObjects.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/NativeArgs.h"
#include "js/TypeConversions.h"

#include <cstring>
#include <string>

namespace {

enum EIteration { ITER_EVERY, ITER_SOME, ITER_FOREACH, ITER_MAP, ITER_FILTER, ITER_REDUCE, ITER_REDUCERIGHT };

const char* const kMethodNames[] = {"every", "some", "forEach", "map", "filter", "reduce", "reduceRight"};

void ThrowNotCallable(EIteration kind)
{
    std::string text = std::string("Could not call comparison function from Array.prototype.") + kMethodNames[kind];
    JSThrowTypeError(text.c_str());
}

void ThrowCallFailed(EIteration kind)
{
    std::string text = std::string("Type error occurred in function called by Array.prototype.") + kMethodNames[kind];
    JSThrowTypeError(text.c_str());
}

// A counted copy of cell i of the array's current store into out; unset for a hole or an index
// past the current length.
void ReadCell(KZObjectBase* array, uint32_t i, RValue* out)
{
    KZObjectBase* store = JS_ArrayStore(array);
    if (store && i < (uint32_t)store->m_numSlots) {
        COPY_RValue(out, &store->m_slots[i]);
    } else {
        RV_Clear(out);
        out->kind = KIND_UNSET;
    }
}

bool IsUnset(const RValue* v) { return (v->kind & KIND_MASK) == KIND_UNSET; }

uint32_t StoreLength(KZObjectBase* array)
{
    KZObjectBase* store = JS_ArrayStore(array);
    return store ? (uint32_t)store->m_numSlots : 0u;
}

// Calls the callback with (extra, value, index, array) or, without extra, (value, index, array).
int CallBack(KZObjectBase* thisObj, RValue* result, RValue* callback, RValue* extra, RValue* value, uint32_t index,
             KZObjectBase* array)
{
    RValue args[4];
    int n = 0;
    if (extra)
        COPY_RValue(&args[n++], extra);
    COPY_RValue(&args[n++], value);
    RV_SetReal(&args[n++], (double)index);
    JS_SetObjectValue(&args[n++], array);
    FREE_RValue(result);
    int code = Call_KZObjectBase(thisObj, result, callback->pObj, n, args);
    for (int k = 0; k < n; ++k)
        FREE_RValue(&args[k]);
    return code;
}

// every, some, forEach, map and filter.
void Iterate(EIteration kind, RValue& result, CInstance* self, int argc, RValue* args)
{
    KZObjectBase* array = JS_ArrayObjectThis(self);
    if (!array)
        return;
    FREE_RValue(&result);
    if (kind == ITER_SOME)
        RV_SetBool(&result, true);
    else if (kind == ITER_EVERY)
        RV_SetBool(&result, false);
    RValue* callback = JS_ArgCell(argc, args, 0);
    if (argc < 1 || !JS_IsCallable(*callback)) {
        ThrowNotCallable(kind);
        return;
    }
    // Only an object can be the calls' this: another value goes through ToObject.
    RValue thisValue;
    RV_Clear(&thisValue);
    KZObjectBase* thisObj = nullptr;
    if (argc >= 2 && args) {
        if ((args[1].kind & KIND_MASK) == KIND_OBJECT)
            thisObj = args[1].pObj;
        else if (F_JS_ToObject(thisValue, &args[1]) == 0 && (thisValue.kind & KIND_MASK) == KIND_OBJECT)
            thisObj = thisValue.pObj;
    }
    KZObjectBase* a = kind == ITER_MAP || kind == ITER_FILTER ? JS_NewArray(result, 0) : nullptr;
    uint32_t len = StoreLength(array);
    bool ended = false, failed = false;
    for (uint32_t i = 0; i < len && !ended && !failed; ++i) {
        RValue v, r;
        ReadCell(array, i, &v);
        RV_Clear(&r);
        if (IsUnset(&v)) {
            if (kind == ITER_MAP && a)
                JS_Array_Put(a, &v, CElementName(i));
            continue;
        }
        int code = CallBack(thisObj, &r, callback, nullptr, &v, i, array);
        FREE_RValue(&v);
        if (code != 0) {
            if (code == 1)
                ThrowCallFailed(kind);
            FREE_RValue(&r);
            failed = true;
            break;
        }
        switch (kind) {
        case ITER_EVERY:
        case ITER_SOME:
            // every stops at the first false, some at the first true, with that answer.
            if (JS_ToBoolean(r) == (kind == ITER_SOME)) {
                RV_SetBool(&result, kind == ITER_SOME);
                ended = true;
            }
            break;
        case ITER_MAP:
            if (a)
                JS_Array_Put(a, &r, CElementName(i));
            break;
        case ITER_FILTER:
            if (a && JS_ToBoolean(r)) {
                RValue cell;
                ReadCell(array, i, &cell);
                JS_Array_Put(a, &cell, CElementName(StoreLength(a)));
                FREE_RValue(&cell);
            }
            break;
        default:
            break;
        }
        FREE_RValue(&r);
    }
    FREE_RValue(&thisValue);
    if (!ended && !failed && (kind == ITER_EVERY || kind == ITER_SOME))
        RV_SetBool(&result, kind == ITER_EVERY);
}

// reduce and reduceRight.
void Reduce(EIteration kind, RValue& result, CInstance* self, int argc, RValue* args)
{
    KZObjectBase* array = JS_ArrayObjectThis(self);
    if (!array)
        return;
    FREE_RValue(&result);
    RValue* callback = JS_ArgCell(argc, args, 0);
    if (argc < 1 || !JS_IsCallable(*callback)) {
        ThrowNotCallable(kind);
        return;
    }
    bool right = kind == ITER_REDUCERIGHT;
    int64_t len = StoreLength(array);
    int64_t i = right ? len - 1 : 0;
    RValue acc;
    if (argc >= 2 && args) {
        COPY_RValue(&acc, &args[1]);
    } else {
        if (len == 0) {
            JSThrowTypeError("Reduce of empty array with no initial value");
            return;
        }
        ReadCell(array, (uint32_t)i, &acc);
        i += right ? -1 : 1;
    }
    for (; i >= 0 && i < len; i += right ? -1 : 1) {
        RValue v;
        ReadCell(array, (uint32_t)i, &v);
        if (IsUnset(&v))
            continue;
        RValue r;
        RV_Clear(&r);
        int code = CallBack(nullptr, &r, callback, &acc, &v, (uint32_t)i, array);
        FREE_RValue(&v);
        FREE_RValue(&acc);
        RV_MoveCopy(&acc, &r);
        if (code != 0) {
            if (code == 1)
                ThrowCallFailed(kind);
            FREE_RValue(&acc);
            return;
        }
    }
    if (IsUnset(&acc))
        RV_Clear(&acc);
    RV_MoveCopy(&result, &acc);
}

// Whether a cell matches the search value: the same kind exactly, and for numbers (NaN never
// matching), strings, objects and bools the same value. Other kinds match nothing.
bool Matches(const RValue* search, const RValue* cell)
{
    uint32_t k = search->kind & KIND_MASK;
    if ((cell->kind & KIND_MASK) != k)
        return false;
    switch (k) {
    case KIND_UNDEFINED:
    case KIND_NULL:
        return true;
    case KIND_NUMBER:
        return search->val == cell->val;
    case KIND_STRING: {
        const char* a = RV_Text(search);
        const char* b = RV_Text(cell);
        return strcmp(a ? a : "", b ? b : "") == 0;
    }
    case KIND_OBJECT:
        return search->pObj == cell->pObj;
    case KIND_BOOL:
        return search->val == cell->val;
    default:
        return false;
    }
}

void Search(bool last, RValue& result, CInstance* self, int argc, RValue* args)
{
    KZObjectBase* array = JS_ArrayObjectThis(self);
    if (!array)
        return;
    FREE_RValue(&result);
    RV_SetReal(&result, -1.0);
    KZObjectBase* store = JS_ArrayStore(array);
    int64_t len = (uint32_t)store->m_numSlots;
    if (len == 0)
        return;
    RValue* search = JS_ArgCell(argc, args, 0);
    int64_t from = argc >= 2 ? KZGetInt32(JS_ArgCell(argc, args, 1), 0) : last ? len - 1 : 0;
    // An object fromIndex runs its valueOf, which may cut the array: cells past the length it
    // left are gone and match nothing.
    int64_t now = StoreLength(array);
    if (now > len)
        now = len;
    store = JS_ArrayStore(array);
    if (last) {
        int64_t i = from < len ? from : len - 1;
        for (i = i < now ? i : now - 1; i >= 0; --i)
            if (Matches(search, &store->m_slots[i])) {
                result.val = (double)i;
                return;
            }
        return;
    }
    if ((uint32_t)from >= (uint64_t)len)
        return;
    for (int64_t i = from; i < now; ++i)
        if (Matches(search, &store->m_slots[i])) {
            result.val = (double)i;
            return;
        }
}

} // namespace

void JS_Array_prototype_every(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Iterate(ITER_EVERY, result, self, argc, args);
}

void JS_Array_prototype_some(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Iterate(ITER_SOME, result, self, argc, args);
}

void JS_Array_prototype_forEach(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Iterate(ITER_FOREACH, result, self, argc, args);
}

void JS_Array_prototype_map(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Iterate(ITER_MAP, result, self, argc, args);
}

void JS_Array_prototype_filter(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Iterate(ITER_FILTER, result, self, argc, args);
}

void JS_Array_prototype_reduce(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Reduce(ITER_REDUCE, result, self, argc, args);
}

void JS_Array_prototype_reduceRight(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Reduce(ITER_REDUCERIGHT, result, self, argc, args);
}

void JS_Array_prototype_indexOf(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Search(false, result, self, argc, args);
}

void JS_Array_prototype_lastIndexOf(RValue& result, CInstance* self, CInstance*, int argc, RValue* args)
{
    Search(true, result, self, argc, args);
}
