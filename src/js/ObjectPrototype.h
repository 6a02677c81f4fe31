// The six methods of Object.prototype (built-in signature; self is the this object). All
// have "length" 0. Array.prototype.toString calls the toString method directly.
#pragma once

#include "core/RValue.h"

class CInstance;

// "[object " + the this object's own "[[Class]]" + "]" ("[object Object]" without one).
void F_JS_Object_prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Calls the this object's "toString" (TypeError when it is not callable).
void F_JS_Object_prototype_toLocaleString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The this object as an object value.
void F_JS_Object_prototype_valueOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// hasOwnProperty(V): bool, the this object has an own property named ToString(V).
void F_JS_Object_prototype_hasOwnProperty(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// isPrototypeOf(V): bool, the this object is on V's prototype chain; the number 0 when V is
// not an object.
void F_JS_Object_prototype_isPrototypeOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// propertyIsEnumerable(V): the number 1 when the own property ToString(V) exists, holds no
// undefined and is enumerable, else 0.
void F_JS_Object_prototype_propertyIsEnumerable(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
