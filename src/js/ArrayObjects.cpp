// Array objects of the JavaScript-style layer.
// TODO: placeholder: element reads give undefined; puts define ordinary properties.

#include "js/ArrayObjects.h"

#include "js/ObjectModel.h"

KZObjectBase* JS_Standard_Builtin_Array_Prototype = nullptr;

void JS_ArrayObjectSetup() {}

void F_JSNewArray_NoArguments(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }
void F_JSArrayCall(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }
void F_JSNewArray(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }
void F_NewQSLArray(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }

void JSArrayGet(KZObjectBase*, RValue*, RValue* result) { FREE_RValue(result); }

void JS_Array_Put(KZObjectBase* obj, RValue* value, const char* name) { JS_DefineThroughHook(obj, name, value, false); }
