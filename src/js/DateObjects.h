// Date objects of the JavaScript-style layer.
// TODO: placeholder until Date objects are built.
#pragma once

class KZObjectBase;

// Date.prototype.
extern KZObjectBase* JS_Standard_Builtin_Date_Prototype;

// Builds Date.prototype and the Date constructor and binds "Date" globally.
void JS_DateObjectSetup();
