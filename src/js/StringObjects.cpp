// String objects of the JavaScript-style layer.
// TODO: placeholder until String objects are built.

#include "js/StringObjects.h"

KZObjectBase* JS_Standard_Builtin_String_Prototype = nullptr;

void JS_StringSetup() {}

void JS_String(RValue&, CInstance*, CInstance*, int, RValue*) {}
