// The RegExp object of the JavaScript-style layer.
// TODO: placeholder until RegExp is built.
#pragma once

class KZObjectBase;

// RegExp.prototype.
extern KZObjectBase* JS_Standard_Builtin_RegExp_Prototype;

// Builds RegExp.prototype and the RegExp constructor and binds "RegExp" globally.
void JS_RegExpObjectSetup();
