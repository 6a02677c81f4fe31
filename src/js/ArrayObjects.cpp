// Making arrays: the array object with its hooks, "length" accessor, prototype slot and element
// store; the Array constructor, array literals, engine-array literals, isArray, and the setup of
// Array.prototype and the constructor.

#include "js/ArrayObjects.h"

#include "core/ArgReaders.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableNames.h"
#include "js/ArrayInternal.h"
#include "js/ArrayMethods.h"
#include "js/Calls.h"
#include "js/Exceptions.h"
#include "js/ObjectModel.h"
#include "js/StartUp.h"

#include <cmath>

// Null until JS_ArrayObjectSetup runs. JS_NewArray stores the pointer's current value in each
// array, so the setup has to come before the first array is made.
KZObjectBase* JS_Standard_Builtin_Array_Prototype = nullptr;

namespace {

// Leaves out ERV_Enumerable. It serves "length", the methods and the elements of a
// several-argument Array call, whereas F_JSNewArray adds the enumerable flag to its elements.
constexpr int kElementFlags = ERV_Configurable | ERV_Writable;

// Writes element i of a new array's store with the given flags.
void SetElement(KZObjectBase* store, uint32_t i, const RValue* value, int flags)
{
    // The flags can be set only after a successful store, because cell i of an empty store doesn't
    // exist before it.
    if (SetArrayEntry(store, i, value))
        store->m_slots[i].flags = flags;
}

// An array of argc elements, element i a copy of args[i] with flags (or args[i]'s own flags
// when ownFlags is set).
void ArrayOf(RValue& result, int argc, RValue* args, int flags, bool ownFlags)
{
    // A null args or a negative argc counts as no elements and gives an empty array.
    uint32_t n = argc > 0 && args ? (uint32_t)argc : 0u;
    KZObjectBase* array = JS_NewArray(result, 0);
    KZObjectBase* store = JS_ArrayStore(array);
    for (uint32_t i = 0; i < n && store; ++i)
        SetElement(store, i, &args[i], ownFlags ? args[i].flags : flags);
}

} // namespace

KZObjectBase* JS_NewArray(RValue& result, uint32_t n)
{
    // The store comes first because it is the step that can refuse n. On failure the error is
    // already raised and result still has its old value.
    KZObjectBase* store = JS_NewArrayStore(n);
    if (!store)
        return nullptr;
    // The array is built in a local value, and result is released only once everything is in
    // place.
    RValue made;
    RV_Clear(&made);
    KZObjectBase* array = KZSetInstance(&made);
    JS_StandardObjectStart(array);
    array->Add("[[Prototype]]", JS_Standard_Builtin_Array_Prototype, 0);
    array->Add("[[Class]]", "Array", 0);
    array->Add("[[Extensible]]", true, 0);
    // The hooks are kept as untyped pointers, so the compiler can't check their signatures against
    // the code that calls them. Deletion uses the general hook; the other two are array versions.
    array->Add("[[GetOwnProperty]]", (void*)&JS_Array_GetOwnProperty, 0);
    array->Add("[[Delete]]", (void*)&JS_DeleteProperty, 0);
    array->Add("[[DefineOwnProperty]]", (void*)&JS_Array_DefineOwnProperty, 0);
    // "length" is an accessor pair, so reading and writing it goes through these two functions and
    // not through a stored number.
    array->Add("length", JS_SetupProperty(F_JS_Array_getLength, F_JS_Array_setLength), kElementFlags);
    // Slot 0 holds a prototype object, as a function object's does; slot 1 the elements.
    KZObjectBase* proto = KZObjectBase::Alloc((unsigned)(g_nInstanceVariables > 0 ? g_nInstanceVariables : 0), (int)KIND_UNSET, false);
    // The two objects refer to each other: proto's "constructor" is the array, and the array's
    // slot 0 is proto.
    proto->Add("constructor", array, kElementFlags);
    proto->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    JS_SetObjectValue(JS_SlotCell(array, 0), proto);
    JS_SetObjectValue(JS_SlotCell(array, 1), store);
    FREE_RValue(&result);
    result = made;
    return array;
}

// argc itself is the element count and the arguments are ignored: 3 gives three holes, and zero or
// less gives an empty array.
void F_JSNewArray_NoArguments(RValue& result, CInstance*, CInstance*, int argc, RValue*)
{
    // Callers rely on getting an array: one beyond the limit comes back empty, after the throw.
    if (!JS_NewArray(result, argc > 0 ? (uint32_t)argc : 0u))
        JS_NewArray(result, 0);
}

void F_JSArrayCall(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // A single number is a length, anything else is an element: Array(3) has three holes,
    // Array("3") holds one string, and Array(3, 4) holds two numbers.
    if (argc == 1 && args) {
        uint32_t kind = args[0].kind & KIND_MASK;
        if (kind == KIND_INT32 || kind == KIND_INT64) {
            int64_t n = KZGetInt64(args, 0);
            // The unsigned shift rejects negative and too large lengths in one test: -1 leaves
            // 0xFFFFFFFF and 4294967296 leaves 1, while 4294967295 leaves 0 and passes on to
            // JS_NewArray, which may still refuse it.
            if ((uint64_t)n >> 32) {
                JSThrowRangeError("NoMessage");
                return;
            }
            JS_NewArray(result, (uint32_t)n);
            return;
        }
        if (kind == KIND_NUMBER) {
            double x = KZGetReal(args, 0);
            // The range test is negated so that NaN, which fails both comparisons, is rejected
            // too. 2.5 is in range but differs from its truncated value 2, so it also raises the
            // RangeError.
            if (!(x >= 0.0 && x <= 4294967295.0) || x != std::trunc(x)) {
                JSThrowRangeError("NoMessage");
                return;
            }
            JS_NewArray(result, (uint32_t)x);
            return;
        }
        // A lone element keeps the flags of its argument, unlike the elements of the case below.
        ArrayOf(result, 1, args, 0, true);
        return;
    }
    ArrayOf(result, argc, args, kElementFlags, false);
}

void F_JSNewArray(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    ArrayOf(result, argc, args, ERV_Enumerable | ERV_Configurable | ERV_Writable, false);
}

void F_NewQSLArray(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    FREE_RValue(&result);
    // The array is allocated for the address of result because an engine array's owner is a cell
    // address; moving the cell later calls for JS_RetargetOwner.
    result.pRefArray = ARRAY_RefAlloc(&result);
    result.kind = KIND_ARRAY;
    for (int i = 0; i < argc && args; ++i)
        SET_RValue_Array(&result, &args[i], i);
}

void F_JS_Array_isArray(RValue& result, CInstance*, CInstance*, int argc, RValue* args)
{
    // The answer is worked out before result is released, so it holds even if result and args[0]
    // are the same cell.
    bool is = argc >= 1 && args && args[0].kind == KIND_OBJECT && JS_HasClass(args[0].pObj, "Array");
    FREE_RValue(&result);
    RV_SetBool(&result, is);
}

void JS_ArrayObjectSetup()
{
    RValue made;
    RV_Clear(&made);
    KZObjectBase* p = KZSetInstance(&made);
    JS_StandardObjectStart(p);
    JS_Standard_Builtin_Array_Prototype = p;
    p->Add("[[Class]]", "[[Array]]", 0);
    // Copies the pointer as it is now, so Object.prototype must have been set up before this runs.
    p->Add("[[Prototype]]", g_KZJSStandardBuiltInObjectPrototype, 0);
    p->Add("[[Extensible]]", true, 0);
    // Each row gives the property name, the routine and the length passed to JS_SetupFunction. A
    // new method needs only a row here, as the loop below registers them all.
    static const struct {
        const char* name;
        TRoutine fn;
        int length;
    } methods[] = {
        {"toString", JS_Array_prototype_toString, 0},
        {"toLocaleString", JS_Array_prototype_toLocaleString, 0},
        {"concat", JS_Array_prototype_concat, 1},
        {"join", JS_Array_prototype_join, 0},
        {"pop", JS_Array_prototype_pop, 0},
        {"push", JS_Array_prototype_push, 1},
        {"reverse", JS_Array_prototype_reverse, 0},
        {"shift", JS_Array_prototype_shift, 0},
        {"slice", JS_Array_prototype_slice, 2},
        {"sort", JS_Array_prototype_sort, 1},
        {"splice", JS_Array_prototype_splice, 2},
        {"unshift", JS_Array_prototype_unshift, 1},
        {"indexOf", JS_Array_prototype_indexOf, 1},
        {"lastIndexOf", JS_Array_prototype_lastIndexOf, 1},
        {"every", JS_Array_prototype_every, 1},
        {"some", JS_Array_prototype_some, 1},
        {"forEach", JS_Array_prototype_forEach, 1},
        {"map", JS_Array_prototype_map, 1},
        {"filter", JS_Array_prototype_filter, 1},
        {"reduce", JS_Array_prototype_reduce, 1},
        {"reduceRight", JS_Array_prototype_reduceRight, 1},
    };
    for (const auto& m : methods)
        p->Add(m.name, JS_SetupFunction(m.fn, m.length, false), kElementFlags);
    KZObjectBase* c = JS_SetupFunction(F_JSArrayCall, 0, false);
    KZObjectBase* isArray = JS_SetupFunction(F_JS_Array_isArray, 0, false);
    c->Add("isArray", isArray, 0);
    // The same routine serves the plain call and construction, so Array(3) and new Array(3) build
    // the same thing.
    c->Add("[[Construct]]", (void*)&F_JSArrayCall, 0);
    p->Add("constructor", c, 0);
    // Slot 0 links the constructor to the prototype, and the prototype's "constructor" links back.
    JS_SetObjectValue(JS_SlotCell(c, 0), p);
    if (g_pGlobal)
        g_pGlobal->Add("Array", c, 0);
}
