// String objects of the JavaScript-style layer: the String constructor and prototype.
// TODO: placeholder until String objects are built: the construct routine makes nothing.
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// String.prototype.
extern KZObjectBase* JS_Standard_Builtin_String_Prototype;

// Builds String.prototype and the String constructor and binds "String" globally.
void JS_StringSetup();
// The String construct routine: result becomes a new String object of ToString(args[0]).
void JS_String(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
