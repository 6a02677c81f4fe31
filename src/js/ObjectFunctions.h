// The thirteen functions of the Object constructor (built-in signature; self and other are
// ignored). Each needs an object as its first argument and raises TypeError "NoMessage"
// otherwise; those that change it return it. Own properties are read as definitions see them
// (an accessor property stays its pair, no getter runs) and own names come without the
// internal ones, never from prototypes.
#pragma once

#include "core/RValue.h"

class CInstance;

// getPrototypeOf(O): O's own "[[Prototype]]" (null when it has none).
void F_JS_Object_getPrototypeOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// getOwnPropertyDescriptor(O, P): a descriptor object of O's own property P, or undefined.
void F_JS_Object_getOwnPropertyDescriptor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// getOwnPropertyNames(O) and keys(O): a new Array of O's own names (keys: enumerable ones).
void F_JS_Object_getOwnPropertyNames(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JS_Object_keys(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// create(O, Properties): a new standard object with prototype O (an object or null), given
// Properties' descriptors when a second argument is passed.
void F_JS_Object_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// defineProperty(O, P, Attributes) through O's definition hook.
void F_JS_Object_defineProperty(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// defineProperties(O, Properties): every descriptor is converted before any is defined.
void F_JS_Object_defineProperties(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// seal(O) and freeze(O): every own property made non-configurable (freeze: and read-only),
// then O made non-extensible.
void F_JS_Object_seal(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JS_Object_freeze(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// preventExtensions(O): O made non-extensible.
void F_JS_Object_preventExtensions(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// isSealed(O), isFrozen(O): bools from O's enumerable own properties and its extensibility.
void F_JS_Object_isSealed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JS_Object_isFrozen(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// isExtensible(O): a bool of O's own "[[Extensible]]" (a fatal error when it has none).
void F_JS_Object_isExtensible(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
