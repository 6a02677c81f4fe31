// Date objects of the JavaScript-style layer.
// TODO: placeholder until Date objects are built.

#include "js/DateObjects.h"

KZObjectBase* JS_Standard_Builtin_Date_Prototype = nullptr;

void JS_DateObjectSetup() {}
