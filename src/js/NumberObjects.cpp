// Number objects of the JavaScript-style layer.
// TODO: placeholder until Number objects are built.

#include "js/NumberObjects.h"

KZObjectBase* JS_Standard_Builtin_Number_Prototype = nullptr;

void JS_NumberObjectSetup() {}

void JS_Number_Constructor(RValue&, CInstance*, CInstance*, int, RValue*) {}
