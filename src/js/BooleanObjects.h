// Boolean objects of the JavaScript-style layer: the Boolean constructor (called it gives a
// bool, constructed a Boolean object wrapping the truth value as the number 1 or 0) and
// Boolean.prototype with toString and valueOf. ToObject wraps bools through the construct
// routine.
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// Boolean.prototype.
extern KZObjectBase* JS_Standard_Builtin_Boolean_Prototype;

// Builds Boolean.prototype and the Boolean constructor and binds "Boolean" globally.
void JS_BooleanObjectSetup();
// Boolean called as a function: result becomes the bool ToBoolean(args[0]) (false without one).
void F_JSBooleanCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The Boolean construct routine: result becomes a new Boolean object of ToBoolean(args[0]).
void F_JSBooleanConstruct(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Boolean.prototype.toString: "true", "false" ("unknown-bool" without a primitive value);
// TypeError on an object whose own class is not "Boolean".
void JS_Boolean_prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Boolean.prototype.valueOf: the wrapped truth value as a bool; TypeError as toString.
void JS_Boolean_prototype_valueOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
