// Boolean objects of the JavaScript-style layer.
// TODO: placeholder until Boolean objects are built.

#include "js/BooleanObjects.h"

KZObjectBase* JS_Standard_Builtin_Boolean_Prototype = nullptr;

void JS_BooleanObjectSetup() {}

void F_JSBooleanConstruct(RValue&, CInstance*, CInstance*, int, RValue*) {}
