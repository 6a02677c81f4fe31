// Array objects of the JavaScript-style layer.
// TODO: placeholder until arrays are built: no object is an array yet.
#pragma once

#include "core/RValue.h"

class KZObjectBase;

// Array.prototype.
extern KZObjectBase* JS_Standard_Builtin_Array_Prototype;

// Builds Array.prototype and the Array constructor and binds "Array" globally.
void JS_ArrayObjectSetup();

class CInstance;

// New arrays (built-in signature): F_JSNewArray_NoArguments makes an array of argc holes;
// F_JSArrayCall is the Array constructor (called or constructed); F_JSNewArray ("@@NewArray@@")
// an array of the arguments; F_NewQSLArray ("@@NewQSLArray@@") an engine array value of them.
void F_JSNewArray_NoArguments(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSArrayCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSNewArray(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_NewQSLArray(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Element key of an "Array" object into result.
void JSArrayGet(KZObjectBase* obj, RValue* key, RValue* result);
// Writes a property of an array by name (value carries its flags).
void JS_Array_Put(KZObjectBase* obj, RValue* value, const char* name);
