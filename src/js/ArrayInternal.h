// Helpers shared by the array modules: arguments padded with undefined, element names, the
// `this` of an array method, the reads, puts and deletes by element index that the generic
// methods use, and the ownership of engine arrays in moved cells.
#pragma once

#include "core/RValue.h"

#include <cstdint>

class CInstance;
class KZObjectBase;

// The `this` of a generic method; null, after TypeError "NoMessage", when there is none.
KZObjectBase* JS_ArrayMethodThis(CInstance* self);
// The `this` of a method that works on the element store; null, after TypeError "NoMessage",
// when it is not an array.
KZObjectBase* JS_ArrayObjectThis(CInstance* self);

// An element name: the index printed as "%u".
struct CElementName {
    explicit CElementName(uint32_t index);
    operator const char*() const { return m_text; }
    char m_text[32];
};

// "length" of obj read with [[Get]] and converted with KZGetUint32.
uint32_t JS_ArrayLength(KZObjectBase* obj);
// [[Get]] of element index into out (a counted copy; unset when absent).
void JS_ArrayGetIndex(KZObjectBase* obj, uint32_t index, RValue* out);
// Whether element index exists on obj or its chain (holes count as absent).
bool JS_ArrayHasIndex(KZObjectBase* obj, uint32_t index);
// [[Put]] of element index (no throw).
void JS_ArrayPutIndex(KZObjectBase* obj, uint32_t index, RValue* value);
// Deletes element index through the default delete hook, strict.
void JS_ArrayDeleteIndex(KZObjectBase* obj, uint32_t index);
// [[Put]] of "length" as an unsigned number.
void JS_ArrayPutLength(KZObjectBase* obj, uint32_t length);
// Makes a value an object value referring to obj (flags 0).
void JS_SetObjectValue(RValue* v, KZObjectBase* obj);
// An engine array's owner is a cell address: a cell moved from oldAddress keeps ownership.
void JS_RetargetOwner(RValue* cell, uintptr_t oldAddress);
// A new element store of n holes (capacity exactly n); null, after RangeError "Invalid array
// length", beyond the limit or without memory.
KZObjectBase* JS_NewArrayStore(uint32_t n);
