// Boolean objects of the JavaScript-style layer.
// TODO: placeholder until Boolean objects are built: the construct routine makes nothing.
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// Boolean.prototype.
extern KZObjectBase* JS_Standard_Builtin_Boolean_Prototype;

// Builds Boolean.prototype and the Boolean constructor and binds "Boolean" globally.
void JS_BooleanObjectSetup();
// The Boolean construct routine: result becomes a new Boolean object of ToBoolean(args[0]).
void F_JSBooleanConstruct(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
