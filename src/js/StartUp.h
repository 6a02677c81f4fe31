// Start-up of the JavaScript-style layer (object mode only) and the shapes every built-in
// object is made of: the standard object, the built-in function object, the built-in variable
// function object, the accessor pair of a native or built-in-variable getter and setter, and
// the prototype slot (variable slot 0) of a function object. Also Function.prototype and the
// Function constructor, and the names of the global-scope built-in variables.
#pragma once

#include "core/Functions.h"
#include "core/RValue.h"
#include "core/Variables.h"

class CInstance;
class KZObjectBase;

// Object.prototype, the root of every prototype chain of the layer.
extern KZObjectBase* g_KZJSStandardBuiltInObjectPrototype;
// Function.prototype.
extern KZObjectBase* JS_Standard_Builtin_Function_Prototype;
// The names of the built-in variables that live once, on the global side (128 names).
extern const char* const global_builtin_vars[128];

// Builds the standard objects in their fixed order (the header reader, object mode).
void INITIALIZE_JavaScript();
// The construct routine of constructible built-ins: result becomes a new standard object.
void JS_StandardBuiltInObjectConstructor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// A new built-in function object for native fn with that "length"; a constructor also gets
// "[[Construct]]" JS_StandardBuiltInObjectConstructor.
KZObjectBase* JS_SetupFunction(TRoutine fn, int length, bool isConstructor);
// A new accessor pair of two natives (both function objects made, "length" 0, not
// constructible).
KZObjectBase* JS_SetupProperty(TRoutine getter, TRoutine setter);
// A new built-in variable function object for a built-in variable accessor.
KZObjectBase* JS_SetupBuiltinAccessorFunction(TGetVarRoutine accessor, int length);
// A new accessor pair of a built-in variable's getter and setter (either may be null).
KZObjectBase* JS_SetupBuiltinProperty(TGetVarRoutine getter, TSetVarRoutine setter);
// Whether name is one of global_builtin_vars (exact bytes).
bool isGlobalBuiltinVar(const char* name);
// Builds Function.prototype and the Function constructor and binds "Function" globally.
void JS_FunctionSetup();

// ---- Shapes shared by the layer's modules ----

// Gives a new object the standard start: "[[Prototype]]" Object.prototype, "[[Class]]"
// "Object", "[[Extensible]]" true and the three default hooks, all attributes 0.
void JS_StandardObjectStart(KZObjectBase* obj);
// Writes proto into fn's prototype slot (slot 0) as an object value with attributes 6.
void JS_SetPrototypeSlot(KZObjectBase* fn, KZObjectBase* proto);
// A new prototype object of class cls: a standard object (leading to Object.prototype) whose
// "[[Class]]" becomes cls.
KZObjectBase* JS_NewClassPrototype(const char* cls);
// The end of a constructor's shape: "constructor" on proto (attributes 0), proto in ctor's
// prototype slot, ctor bound on the global object as name (attributes 0).
void JS_BindConstructor(const char* name, KZObjectBase* ctor, KZObjectBase* proto);
// Gives a new instance its instance built-in variables as enumerable accessor properties
// (the instance constructor, object mode).
void JS_AddInstanceBuiltinProperties(KZObjectBase* inst);
