// The RegExp object of the JavaScript-style layer. There is no pattern engine: a RegExp
// object only keeps its pattern text as "source"; toString gives "/source/", and exec and
// test raise ReferenceError "unimplemented function".
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// RegExp.prototype.
extern KZObjectBase* JS_Standard_Builtin_RegExp_Prototype;

// Builds RegExp.prototype and the RegExp constructor and binds "RegExp" globally.
void JS_RegExpObjectSetup();
// RegExp called or constructed: a new object of class "RegExp" whose "source" is ToString of
// args[0] (the empty text for undefined); the flags argument is not used.
void F_JSRegExpConstruct(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// RegExp.prototype.toString: "/" + source + "/"; TypeError on an object of another class.
void JS_RegExp_prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// RegExp.prototype.exec and test: ReferenceError "unimplemented function".
void JS_RegExp_prototype_exec(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_RegExp_prototype_test(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
