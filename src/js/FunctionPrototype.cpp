// The natives of Function.prototype and the Function constructor.
// TODO: toString, apply, call and bind are placeholders giving undefined.

#include "js/FunctionPrototype.h"

void JS_Function_prototype_Call(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }

void F_JS_Function_constructor(RValue&, CInstance*, CInstance*, int, RValue*) {}

void JS_Function_prototype_toString(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }

void JS_Function_prototype_apply(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }

void JS_Function_prototype_call(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }

void JS_Function_prototype_bind(RValue& result, CInstance*, CInstance*, int, RValue*) { FREE_RValue(&result); }
