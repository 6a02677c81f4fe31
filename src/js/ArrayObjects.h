// Array objects of the JavaScript-style layer.
// TODO: placeholder until arrays are built: no object is an array yet.
#pragma once

#include "core/RValue.h"

class KZObjectBase;

// Array.prototype.
extern KZObjectBase* JS_Standard_Builtin_Array_Prototype;

// Builds Array.prototype and the Array constructor and binds "Array" globally.
void JS_ArrayObjectSetup();

// Element key of an "Array" object into result.
void JSArrayGet(KZObjectBase* obj, RValue* key, RValue* result);
// Writes a property of an array by name (value carries its flags).
void JS_Array_Put(KZObjectBase* obj, RValue* value, const char* name);
