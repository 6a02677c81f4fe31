// The object model of the JavaScript-style layer (object mode only): named properties live in
// an object's property list or, for the project's instance-variable names, in its variable
// slots; internal properties ("[[Prototype]]", "[[Class]]", hooks ...) are list entries with
// attributes 0; an accessor property holds an accessor pair (an object of kind mark 2 whose
// slot 0 is the getter and slot 1 the setter). The generic operations find an object's own
// behaviour through its hooks, looked up along the prototype chain.
//
// Reads fill out with a counted copy: the caller owns it and releases it (FREE_RValue). A
// property that exists nowhere reads as unset, never as undefined.
#pragma once

#include "core/RValue.h"

class KZObjectBase;

// The hooks an object holds (as pointer values) in "[[GetOwnProperty]]", "[[Delete]]" and
// "[[DefineOwnProperty]]".
typedef void (*TJSGetOwnPropertyHook)(KZObjectBase* obj, RValue* out, const char* name);
typedef void (*TJSDeleteHook)(KZObjectBase* obj, RValue* out, const char* name, bool strict);
typedef int (*TJSDefineOwnPropertyHook)(KZObjectBase* obj, const char* name, RValue* desc, bool throwFlag);

// Reads name along obj's prototype chain, each object asked through its own-property hook.
void JS_GetProperty(KZObjectBase* obj, RValue* out, const char* name);
// [[Get]]: as JS_GetProperty, an accessor pair resolved through its getter with obj as this.
void F_JS_Object_Get(KZObjectBase* obj, RValue* out, const char* name);
// [[GetOwnProperty]]: obj's own property through its hook; unset when it has none.
void JS_GetOwnProperty(KZObjectBase* obj, RValue* out, const char* name);
// [[HasProperty]]: the property exists on obj or along its chain.
bool JS_HasProperty(KZObjectBase* obj, const char* name);
// [[CanPut]]: whether a put of name on obj may proceed.
bool JS_CanPut(KZObjectBase* obj, const char* name);
// [[Put]]: assigns value to name (strict: a refusal raises TypeError "NoMessage").
void JS_Object_Put(KZObjectBase* obj, RValue* value, const char* name, bool strict);
// The [[Delete]] check: whether name may be deleted (removes nothing).
bool JS_Object_Delete(KZObjectBase* obj, const char* name, bool strict);
// The default "[[GetOwnProperty]]" hook: the list entry, else the variable slot; an accessor
// pair met there is resolved through its getter with obj as this.
void JS_DefaultGetOwnProperty(KZObjectBase* obj, RValue* out, const char* name);
// The default "[[Delete]]" hook; out becomes a bool value.
void JS_DeleteProperty(KZObjectBase* obj, RValue* out, const char* name, bool strict);

// ---- Helpers shared by the layer's modules ----

// The value cell of obj's own list entry name (no prototype walk); null when absent.
RValue* JS_OwnEntry(KZObjectBase* obj, const char* name);
// Adds name with a copy of value to obj as Add does, for a name its own list is known to lack on
// an object known to be extensible (one being built): no search and no "[[Extensible]]" read,
// so building an object of n properties is linear in n.
void JS_AddNewProperty(KZObjectBase* obj, const char* name, const RValue& value, int flags);
// As JS_AddNewProperty for a name given as a string value, which the entry shares rather than
// copies, with hash the list hash of its text (CalcCRC_string), the name known to name no
// variable slot of obj (see JS_IndexNamesSlot).
void JS_AddNewEntry(KZObjectBase* obj, const RValue& name, int32_t hash, const RValue& value, int flags);
// True when some index name ("0", "17" ...) is the name of a variable slot of obj, so that
// Add would store it in the slot: only a data file's odd variable names make this true.
bool JS_IndexNamesSlot(KZObjectBase* obj);
// The object in obj's own "[[Prototype]]" entry; null when it holds none.
KZObjectBase* JS_PrototypeOf(KZObjectBase* obj);
// The first entry named hook on obj or along its chain; null when none ends the search.
RValue* JS_FindHook(KZObjectBase* obj, const char* hook);
// The function pointer of a hook entry; null for an entry that holds no function.
inline void* JS_HookFunction(const RValue* entry)
{
    return entry && (entry->kind & KIND_MASK) == KIND_PTR ? entry->ptr : nullptr;
}
// True for an object value whose object is an accessor pair.
bool JS_IsAccessorPair(const RValue* v);
// True for unset or undefined (treated as absent by puts and definition).
inline bool JS_IsAbsent(const RValue* v)
{
    uint32_t k = v->kind & KIND_MASK;
    return k == KIND_UNSET || k == KIND_UNDEFINED;
}
// True for a name of 1 or more ASCII digits (an element index name).
bool JS_IsElementName(const char* name);
// True when obj's own "[[Class]]" is the text cls.
bool JS_HasClass(KZObjectBase* obj, const char* cls);
// The variable slot name has on obj (the project's instance-variable table, below the
// object's slot count); -1 when it has none.
int JS_NameSlot(KZObjectBase* obj, const char* name);
// The cell of slot on obj when it exists (never made): the slot array's cell within the slot
// count, else the id map's; null when never written.
const RValue* JS_PeekSlot(KZObjectBase* obj, int slot);
// The cell of slot on obj, made in the id map when missing; null for a negative slot.
RValue* JS_SlotCell(KZObjectBase* obj, int slot);
// Defines name on obj through the "[[DefineOwnProperty]]" hook found on it or its chain, or
// JS_DefineOwnProperty_Internal when there is none; the hook's result.
int JS_DefineThroughHook(KZObjectBase* obj, const char* name, RValue* desc, bool throwFlag);
