// Property descriptors and property definition of the JavaScript-style layer. A descriptor is
// one value: a data descriptor is the property's value with the attributes in its flags word
// (1 enumerable, 2 configurable, 4 writable), an accessor descriptor an object value referring
// to an accessor pair (attributes 1 and 2), a generic descriptor undefined. Results of the
// definitions: 1 accepted, 0 refused, 2 refused under the throw flag (the caller raises
// TypeError).
#pragma once

#include "core/LinkedList.h"
#include "core/RValue.h"

class KZObjectBase;

// From a script object to a descriptor: 0 done (out owns the descriptor), 1 the object is not
// a usable descriptor (the caller raises TypeError).
int F_JS_ToPropertyDescriptor(RValue* out, RValue* object);
// From a descriptor to a new script object (undefined for an absent descriptor).
void F_JS_FromPropertyDescriptor(RValue* out, RValue* desc);
// obj's own property as definitions see it: with the default own-property hook the stored
// value itself (an accessor property stays its pair and no getter runs), else what obj's hook
// reports; unset when absent.
void JS_GetOwnPropertyStored(KZObjectBase* obj, const char* name, RValue* out);
// The default "[[DefineOwnProperty]]" hook.
int JS_DefineOwnProperty_Internal(KZObjectBase* obj, const char* name, RValue* desc, bool throwFlag);
// Defines through obj's own hook (the default one when it has none).
int JS_DefineOwnProperty(KZObjectBase* obj, const char* name, RValue* desc, bool throwFlag);
// As JS_DefineOwnProperty with the text of a string value as the name.
int JS_DefineOwnPropertyRV(KZObjectBase* obj, RValue* name, RValue* desc, bool throwFlag);
// The descriptor predicates: data (neither unset, undefined nor a pair), accessor, generic.
bool JS_IsDataDescriptor(RValue* v);
bool JS_IsAccessorDescriptor(RValue* v);
bool JS_IsGenericDescriptor(RValue* v);
// SameValue: NaN equals only NaN, +0 differs from -0; values of different kinds differ.
bool JS_SameValue(RValue* x, RValue* y);
// Runs the getter of the accessor pair value with obj as this; out receives its result
// (undefined without a getter).
void Call_Accessor_Get(KZObjectBase* obj, RValue* out, RValue* pair);
// Runs the setter of the accessor pair value with obj as this and value; nothing without one.
void Call_Accessor_Set(KZObjectBase* obj, RValue* value, RValue* pair);

// ---- Accessor pairs ----

// A new accessor pair: 2 unset slots (getter, setter), no slot array, kind mark 2.
KZObjectBase* JS_NewAccessorPair();
// Stores function object fn (null: none) as side which (0 getter, 1 setter) of the pair.
void JS_SetAccessorFunction(KZObjectBase* pair, int which, KZObjectBase* fn);
// The function object of side which of a pair; null when that side is unset or holds a null
// function.
KZObjectBase* JS_AccessorFunction(KZObjectBase* pair, int which);

// The work list of Object.defineProperties: a property name and its descriptor.
struct TDescriptorPair {
    RValue m_name;
    RValue m_desc;
    TDescriptorPair* m_pNext = nullptr;
    TDescriptorPair* m_pPrev = nullptr;

    TDescriptorPair() { RV_Clear(&m_name), RV_Clear(&m_desc); }
    // Releases both values and leaves them undefined.
    ~TDescriptorPair() { FREE_RValue(&m_name), FREE_RValue(&m_desc); }
    TDescriptorPair(const TDescriptorPair&) = delete;
    TDescriptorPair& operator=(const TDescriptorPair&) = delete;
};
