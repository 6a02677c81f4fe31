// The RegExp object of the JavaScript-style layer.
// TODO: placeholder until RegExp is built.

#include "js/RegExpObject.h"

KZObjectBase* JS_Standard_Builtin_RegExp_Prototype = nullptr;

void JS_RegExpObjectSetup() {}
