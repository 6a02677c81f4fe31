// The natives of Function.prototype and of the Function constructor.
#pragma once

#include "core/RValue.h"

class CInstance;

// Function.prototype called as a function: the result is undefined.
void JS_Function_prototype_Call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Function called or constructed: nothing happens.
void F_JS_Function_constructor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// TODO: placeholders until the Function methods are built: the result is undefined.
void JS_Function_prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Function_prototype_apply(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Function_prototype_call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_Function_prototype_bind(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
