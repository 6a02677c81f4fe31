// Array objects of the JavaScript-style layer. An array is a script object of class "Array"
// whose indexed elements live in an element store of their own: a second object, held in the
// array's variable slot 1, whose slot array is the elements (slot count = length, capacity =
// cells allocated; an unset cell below the length is a hole). "length" is an accessor pair that
// reads and resizes the store, and the array's own-property hooks route every name made only
// of decimal digits to the store. Arguments objects keep their elements in slot 1 the same way.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CInstance;
class KZObjectBase;

// The most elements an element store holds; a write, "length" or constructed length beyond it
// raises RangeError "Invalid array length" and changes nothing.
constexpr uint32_t JS_ARRAY_MAX_ELEMENTS = 16777216u;

// Array.prototype.
extern KZObjectBase* JS_Standard_Builtin_Array_Prototype;

// Builds Array.prototype with its methods, the Array constructor with isArray, and binds
// "Array" globally.
void JS_ArrayObjectSetup();

// ---- Making arrays (built-in signature) ----

// result becomes a new array of argc holes (callers pass 0 for an empty array).
void F_JSNewArray_NoArguments(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The Array constructor, called or constructed: one numeric argument is a length, anything
// else the elements.
void F_JSArrayCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@NewArray@@": an array literal of the arguments (elements with flags 7).
void F_JSNewArray(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@NewQSLArray@@": an engine array value (kind 2) of the arguments.
void F_NewQSLArray(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The getter and setter of "length" (self: the object whose "length" is used; args[0] the new
// length). On an object that is not an array the getter gives 0 and the setter does nothing.
void F_JS_Array_getLength(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JS_Array_setLength(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Array.isArray: a bool, true for an object of class "Array".
void F_JS_Array_isArray(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// ---- Element access ----

// The arrays' "[[GetOwnProperty]]" hook: index names read the element store.
void JS_Array_GetOwnProperty(KZObjectBase* obj, RValue* out, const char* name);
// The arrays' "[[DefineOwnProperty]]" hook: index names write the element store (flags 6) and
// answer 1; other names go to the default definition.
int JS_Array_DefineOwnProperty(KZObjectBase* obj, const char* name, RValue* value, bool throwFlag);
// Writes a property of an array by name: index names to the element store, others through the
// object's "[[DefineOwnProperty]]" hook.
void JS_Array_Put(KZObjectBase* obj, RValue* value, const char* name);
// Writes by a name value: an array with a non-negative whole number name writes that element
// (true); any other object gets (or replaces) a list entry keyed by the value itself (false).
bool JSArrayPut(RValue* objectValue, RValue* nameValue, RValue* value);
// Reads by a name value into out (a counted copy): on an array, element KZGetInt32(name)
// (undefined past the length, unset for a hole); on any other object the list entry keyed by
// the value. False when objectValue is no object or a non-array object lacks the entry.
bool JSArrayGet(RValue* objectValue, RValue* nameValue, RValue* out);
// Writes element index of an element store (growing it by half again, cells between the old
// length and index - 1 becoming undefined); the cell gets a counted copy with flags 6. False,
// after RangeError "Invalid array length", when the index is beyond the store's limit or the
// store cannot grow.
bool SetArrayEntry(KZObjectBase* store, uint32_t index, const RValue* value);

// ---- Helpers shared by the layer's modules ----

// The index an element name stands for: -1 unless every byte is an ASCII digit (the empty
// name is 0); leading zeros allowed, larger values saturate at 2147483647.
int64_t JS_IndexFromName(const char* name);
// The element store in obj's variable slot 1 (arrays and arguments objects); null when none.
KZObjectBase* JS_ElementStore(KZObjectBase* obj);
// The element store of an object whose own "[[Class]]" is "Array"; null for other objects.
KZObjectBase* JS_ArrayStore(KZObjectBase* obj);
// True for an object whose own "[[Class]]" is "Array" and that has an element store.
bool JS_IsArrayObject(KZObjectBase* obj);
// A new array of n holes into result (released first); null, after RangeError "Invalid array
// length", when n is beyond the limit or cannot be allocated (result then untouched).
KZObjectBase* JS_NewArray(RValue& result, uint32_t n);
// Sets the length of an element store: cells past n are released, new cells become undefined.
// False, after RangeError "Invalid array length", beyond the limit or without memory.
bool JS_SetStoreLength(KZObjectBase* store, uint32_t n);
// Opens room for count cells at the front of a store, moving the elements up (no copy); the
// new front cells are unset. False, after RangeError, when the new length is beyond the limit.
bool JS_StoreInsertFront(KZObjectBase* store, uint32_t count);
