// Object.prototype and the Object constructor: the setup (third in the start-up, so that every
// later setup finds Object.prototype in place) and the constructor's call and construct
// routines. The constructor's thirteen functions are in ObjectFunctions.h, Object.prototype's
// six methods in ObjectPrototype.h.
#pragma once

#include "core/RValue.h"

class CInstance;

// The Object constructor, as an object value (what "Object" is bound to).
extern RValue s_JSObject;

// Makes Object.prototype (g_KZJSStandardBuiltInObjectPrototype), points Function.prototype at
// it, makes the Object constructor with its functions and binds "Object" globally.
void JS_ObjectSetup();
// Object called as a function: a new standard object for no argument, undefined or null,
// else ToObject of args[0] (TypeError "NoMessage" when it cannot be converted).
void F_JSObjectCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Object constructed: ToObject of a number, string, int32, int64 or bool argument, the object
// itself for an object, else a new standard object.
void F_JSObjectConstructor_Internal(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
