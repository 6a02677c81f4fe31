// Number objects of the JavaScript-style layer and the number formatting methods.
// TODO: placeholder until Number objects are built: the construct routine makes nothing.
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// Number.prototype.
extern KZObjectBase* JS_Standard_Builtin_Number_Prototype;

// Builds Number.prototype and the Number constructor and binds "Number" globally.
void JS_NumberObjectSetup();
// The Number construct routine: result becomes a new Number object of ToNumber(args[0]).
void JS_Number_Constructor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
