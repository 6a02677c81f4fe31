// The hooks of the JavaScript-style object layer that values and argument readers use.
// TODO: placeholder until the JavaScript object runtime exists: no object has properties and
// nothing can be called.
#pragma once

#include "core/RValue.h"

// Reads a property along the object's prototype chain into out; unset when absent.
void JS_GetProperty(KZObjectBase* obj, RValue* out, const char* name);
// True for a value that can be called as a function.
bool JS_IsCallable(const RValue* v);
// Calls the callable value fn on obj with argc arguments into result; non-objects do nothing.
void Call_RValue(KZObjectBase* obj, RValue* result, RValue* fn, int argc, RValue* args);
// The ToNumber conversion of v into out (a number value).
void F_JS_ToNumber(RValue& out, const RValue& v);
// Calls the getter of an accessor pair on scope into out (undefined without a getter).
void Call_Accessor_Get(KZObjectBase* scope, RValue* out, RValue* pair);
// Calls the setter of an accessor pair on scope with value.
void Call_Accessor_Set(KZObjectBase* scope, RValue* value, RValue* pair);
// Builds the standard objects (header reader, object mode).
void INITIALIZE_JavaScript();
// Registers the built-in functions compiled object-mode code calls (none until the runtime
// exists); called last by InitZumoFunctions.
void InitJavaScriptFunctions();
// Creates the global "resource" object mapping resource names to indices (after the chunk
// walk, object mode).
void JS_ResourceSetup();
