// Property descriptors: conversion from and to script objects, the default definition hook
// with its checks, SameValue, accessor pairs and the calls of their getters and setters.

#include "js/PropertyDescriptors.h"

#include "core/ObjectBase.h"
#include "core/VariableList.h"
#include "gameloop/Instance.h"
#include "core/Variables.h"
#include "js/Calls.h"
#include "js/ObjectModel.h"
#include "js/StartUp.h"
#include "js/TypeConversions.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t ATTR_ALL = ERV_Enumerable | ERV_Configurable | ERV_Writable;

// Reads field name of d into f (a counted copy); true when present.
bool ReadField(KZObjectBase* d, const char* name, RValue* f)
{
    JS_GetProperty(d, f, name);
    return (f->kind & KIND_MASK) != KIND_UNSET;
}

// Makes out an accessor pair, keeping its flags word; returns the pair.
KZObjectBase* MakePairIn(RValue* out)
{
    if (JS_IsAccessorPair(out))
        return out->pObj;
    int32_t flags = out->flags;
    FREE_RValue(out);
    KZObjectBase* pair = JS_NewAccessorPair();
    out->pObj = pair;
    out->flags = flags;
    out->kind = KIND_OBJECT;
    return pair;
}

// Step 5 and 6 of the conversion for "get" (which 0) or "set" (1): 0 done, 1 unusable.
int TakeAccessorField(RValue* out, RValue* f, bool hasValueOrWritable, int which)
{
    bool callable = JS_IsCallable(*f);
    if (!callable && (f->kind & KIND_MASK) != KIND_UNDEFINED)
        return 1;
    if (hasValueOrWritable)
        return 1;
    KZObjectBase* pair = MakePairIn(out);
    if (callable)
        JS_SetAccessorFunction(pair, which, f->pObj);
    return 0;
}

// The current own property of obj for a definition: the stored value itself when obj reads
// its own properties with the default hook (an accessor stays a pair, no getter runs), else
// what its hook reports.
void CurrentOwn(KZObjectBase* obj, const char* name, RValue* out)
{
    FREE_RValue(out);
    out->kind = KIND_UNSET;
    RValue* hook = JS_FindHook(obj, "[[GetOwnProperty]]");
    void* fn = JS_HookFunction(hook);
    if (fn != (void*)&JS_DefaultGetOwnProperty) {
        JS_GetOwnProperty(obj, out, name);
        return;
    }
    if (RValue* entry = JS_OwnEntry(obj, name)) {
        COPY_RValue(out, entry);
        return;
    }
    if (const RValue* cell = JS_PeekSlot(obj, JS_NameSlot(obj, name)))
        COPY_RValue(out, cell);
}

// Step 10: stores desc (kind, flags and a counted copy of the whole payload) into the
// variable slot of name, else into the list entry (made when absent, also on an object that
// is not extensible).
void Store(KZObjectBase* obj, const char* name, const RValue* desc)
{
    RValue* cell = nullptr;
    int slot = JS_NameSlot(obj, name);
    if (slot >= 0) {
        cell = JS_SlotCell(obj, slot);
    } else if (obj->m_pProperties && name) {
        RVariable* e = obj->m_pProperties->Find(name);
        if (!e) {
            e = CVariableList::Alloc(name);
            obj->m_pProperties->Add(e);
        }
        cell = &e->m_value;
    }
    if (!cell)
        return;
    ASSIGN_RValue(cell, desc);
    cell->flags = desc->flags;
}

// The getter and setter of a descriptor or property value (null when not a pair).
KZObjectBase* Side(const RValue* v, int which) { return JS_IsAccessorPair(v) ? JS_AccessorFunction(v->pObj, which) : nullptr; }

// Calls function object fn with this obj and argc (0 or 1) arguments into result.
void CallAccessor(KZObjectBase* obj, KZObjectBase* fn, RValue* result, int argc, RValue* arg)
{
    if (JS_OwnEntry(fn, "[[Call_Script]]") || JS_OwnEntry(fn, "[[Call_Cpp]]")) {
        Call_KZObjectBase(obj, result, fn, argc, arg);
        return;
    }
    RValue* builtin = JS_OwnEntry(fn, "[[Call_Cpp_Builtin]]");
    void* accessor = JS_HookFunction(builtin);
    // A built-in variable accessor reads an instance's fields: on any other object it would
    // read past the object, so it only runs on instances.
    if (!accessor || !obj || obj->m_objectKind != OBJECT_KIND_INSTANCE)
        return;
    auto* inst = static_cast<CInstance*>(obj);
    if (argc == 0)
        ((TGetVarRoutine)accessor)(inst, 0, result);
    else
        ((TSetVarRoutine)accessor)(inst, 0, arg);
}

} // namespace

KZObjectBase* JS_NewAccessorPair()
{
    KZObjectBase* pair = KZObjectBase::Alloc(2, (int)KIND_UNSET, false);
    pair->m_objectKind = OBJECT_KIND_ACCESSOR;
    // A pair has no properties of its own: its list would only cost memory (instances carry a
    // hundred pairs each).
    delete pair->m_pProperties;
    pair->m_pProperties = nullptr;
    return pair;
}

void JS_SetAccessorFunction(KZObjectBase* pair, int which, KZObjectBase* fn)
{
    RValue* cell = JS_SlotCell(pair, which);
    if (!cell)
        return;
    FREE_RValue(cell);
    if (fn) {
        cell->pObj = fn;
        cell->kind = KIND_ACCESSOR;
    } else {
        cell->kind = KIND_UNSET;
    }
}

KZObjectBase* JS_AccessorFunction(KZObjectBase* pair, int which)
{
    if (!pair || pair->m_objectKind != OBJECT_KIND_ACCESSOR)
        return nullptr;
    const RValue* cell = JS_PeekSlot(pair, which);
    if (!cell)
        return nullptr;
    uint32_t k = cell->kind & KIND_MASK;
    return (k == KIND_ACCESSOR || k == KIND_OBJECT) ? cell->pObj : nullptr;
}

int F_JS_ToPropertyDescriptor(RValue* out, RValue* object)
{
    if ((object->kind & KIND_MASK) != KIND_OBJECT || !object->pObj)
        return 1;
    KZObjectBase* d = object->pObj;
    FREE_RValue(out);
    bool hasValueOrWritable = false;
    RValue f;
    RV_Clear(&f);
    if (ReadField(d, "value", &f)) {
        RV_MoveCopy(out, &f);
        out->flags = 0;
        RV_Clear(&f);
        hasValueOrWritable = true;
    }
    static const struct {
        const char* name;
        int32_t bit;
    } attributes[] = {{"enumerable", ERV_Enumerable}, {"configurable", ERV_Configurable}, {"writable", ERV_Writable}};
    for (const auto& a : attributes) {
        if (!ReadField(d, a.name, &f))
            continue;
        if (JS_ToBoolean(f))
            out->flags |= a.bit;
        if (a.bit == ERV_Writable)
            hasValueOrWritable = true;
        FREE_RValue(&f);
    }
    int result = 0;
    if (ReadField(d, "get", &f))
        result = TakeAccessorField(out, &f, hasValueOrWritable, 0);
    FREE_RValue(&f);
    if (result == 0 && ReadField(d, "set", &f))
        result = TakeAccessorField(out, &f, hasValueOrWritable, 1);
    FREE_RValue(&f);
    return result;
}

void F_JS_FromPropertyDescriptor(RValue* out, RValue* desc)
{
    if (JS_IsAbsent(desc)) {
        FREE_RValue(out);
        return;
    }
    RValue made;
    RV_Clear(&made);
    KZObjectBase* obj = KZSetInstance(&made);
    JS_StandardObjectStart(obj);
    auto define = [obj](const char* name, RValue* v, int32_t flags) {
        v->flags = flags;
        JS_DefineThroughHook(obj, name, v, false);
        FREE_RValue(v);
    };
    RValue v;
    auto boolOf = [&v](int32_t bit, int32_t flags) -> RValue* {
        RV_SetBool(&v, (flags & bit) != 0);
        return &v;
    };
    if (JS_IsAccessorPair(desc)) {
        static const char* const sides[] = {"get", "set"};
        for (int which = 0; which < 2; ++which) {
            RV_Clear(&v);
            if (KZObjectBase* fn = JS_AccessorFunction(desc->pObj, which)) {
                v.pObj = fn;
                v.kind = KIND_OBJECT;
            }
            define(sides[which], &v, -1);
        }
        define("enumerable", boolOf(ERV_Enumerable, desc->flags), -1);
        define("configurable", boolOf(ERV_Configurable, desc->flags), -1);
    } else {
        int32_t flags = desc->flags | ATTR_ALL;
        COPY_RValue(&v, desc);
        define("value", &v, flags);
        define("writable", boolOf(ERV_Writable, desc->flags), flags);
        define("enumerable", boolOf(ERV_Enumerable, desc->flags), flags);
        define("configurable", boolOf(ERV_Configurable, desc->flags), flags);
    }
    FREE_RValue(out);
    *out = made;
}

int JS_DefineOwnProperty_Internal(KZObjectBase* obj, const char* name, RValue* desc, bool throwFlag)
{
    const int reject = throwFlag ? 2 : 0;
    if (!obj || !desc)
        return reject;
    RValue current;
    RV_Clear(&current);
    CurrentOwn(obj, name, &current);
    RValue ext;
    RV_Clear(&ext);
    JS_GetProperty(obj, &ext, "[[Extensible]]");
    bool extensible = (ext.kind & KIND_MASK) == KIND_NUMBER || (ext.kind & KIND_MASK) == KIND_BOOL ? ext.val > 0.5 : false;
    FREE_RValue(&ext);

    int result = 1;
    bool store = false;
    const bool curData = JS_IsDataDescriptor(&current), descData = JS_IsDataDescriptor(desc);
    const bool curConfigurable = (current.flags & ERV_Configurable) != 0;
    RValue stored; // what step 10 stores when it is not desc itself
    RV_Clear(&stored);
    const RValue* what = desc;
    if (JS_IsAbsent(&current)) {
        if (extensible)
            store = true;
        else
            result = reject;
    } else if ((desc->kind & KIND_MASK) == KIND_UNSET) {
        result = 1;
    } else if ((current.kind & KIND_MASK) == (desc->kind & KIND_MASK) && JS_SameValue(&current, desc) &&
               current.flags == desc->flags) {
        result = 1;
    } else if (!curConfigurable && ((desc->flags & ERV_Configurable) ||
                                    ((desc->flags & ERV_Enumerable) && !(current.flags & ERV_Enumerable)))) {
        result = reject;
    } else if ((desc->kind & KIND_MASK) == KIND_UNDEFINED) {
        // A generic descriptor ({}) changes only the attributes.
        COPY_RValue(&stored, &current);
        stored.flags = desc->flags;
        what = &stored;
        store = true;
    } else if (curData != descData) {
        // Data to accessor or back: only a configurable property converts.
        if (curConfigurable)
            store = true;
        else
            result = reject;
    } else if (!curData) {
        // Both accessors: a non-configurable one keeps its getter and setter.
        if (!curConfigurable && (Side(&current, 0) != Side(desc, 0) || Side(&current, 1) != Side(desc, 1)))
            result = reject;
        else
            store = true;
    } else if (curConfigurable || (current.flags & ERV_Writable)) {
        store = true;
    } else if ((desc->flags & ERV_Writable) || (desc->kind & KIND_MASK) != (current.kind & KIND_MASK) ||
               !JS_SameValue(&current, desc)) {
        result = reject;
    } else {
        store = true;
    }
    if (store)
        Store(obj, name, what);
    FREE_RValue(&stored);
    FREE_RValue(&current);
    return result;
}

int JS_DefineOwnProperty(KZObjectBase* obj, const char* name, RValue* desc, bool throwFlag)
{
    return JS_DefineThroughHook(obj, name, desc, throwFlag);
}

int JS_DefineOwnPropertyRV(KZObjectBase* obj, RValue* name, RValue* desc, bool throwFlag)
{
    return JS_DefineOwnProperty(obj, RV_Text(name), desc, throwFlag);
}

bool JS_IsDataDescriptor(RValue* v) { return !JS_IsAbsent(v) && !JS_IsAccessorPair(v); }

bool JS_IsAccessorDescriptor(RValue* v) { return JS_IsAccessorPair(v); }

bool JS_IsGenericDescriptor(RValue* v) { return (v->kind & KIND_MASK) == KIND_UNSET; }

bool JS_SameValue(RValue* x, RValue* y)
{
    uint32_t kind = x->kind & KIND_MASK;
    if (kind != (y->kind & KIND_MASK))
        return false;
    switch (kind) {
    case KIND_NUMBER: {
        double a = x->val, b = y->val;
        if (a != a || b != b)
            return a != a && b != b;
        // +0 and -0 compare equal but are not the same value.
        return a == b && std::signbit(a) == std::signbit(b);
    }
    case KIND_INT32:
        return x->v32 == y->v32;
    case KIND_INT64:
        return x->v64 == y->v64;
    case KIND_STRING: {
        const char* a = RV_Text(x);
        const char* b = RV_Text(y);
        return strcmp(a ? a : "", b ? b : "") == 0;
    }
    case KIND_UNDEFINED:
    case KIND_NULL:
        return true;
    case KIND_OBJECT:
        return x->pObj == y->pObj;
    case KIND_BOOL:
        return (x->val != 0.0) == (y->val != 0.0);
    default:
        return false;
    }
}

void Call_Accessor_Get(KZObjectBase* obj, RValue* out, RValue* pair)
{
    if (!pair || !JS_IsAccessorPair(pair))
        return;
    KZObjectBase* pairObj = pair->pObj;
    FREE_RValue(out);
    if (KZObjectBase* fn = JS_AccessorFunction(pairObj, 0))
        CallAccessor(obj, fn, out, 0, nullptr);
}

void Call_Accessor_Set(KZObjectBase* obj, RValue* value, RValue* pair)
{
    if (!pair || !value || !JS_IsAccessorPair(pair))
        return;
    KZObjectBase* fn = JS_AccessorFunction(pair->pObj, 1);
    if (!fn)
        return;
    RValue result;
    RV_Clear(&result);
    CallAccessor(obj, fn, &result, 1, value);
    FREE_RValue(&result);
}

void JS_GetOwnPropertyStored(KZObjectBase* obj, const char* name, RValue* out) { CurrentOwn(obj, name, out); }
