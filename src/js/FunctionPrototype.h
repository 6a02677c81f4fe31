// The natives of Function.prototype and of the Function constructor. self is the this object
// of the call: the function the method was invoked on. apply, call and bind choose the this of
// the call they make from their first argument: an object as it is, a primitive through
// ToObject, anything else (and undefined and null) the head of the scope chain.
#pragma once

#include "core/RValue.h"

class CInstance;

// Function.prototype called as a function: the result is undefined.
void JS_Function_prototype_Call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Function called or constructed: nothing happens.
void F_JS_Function_constructor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// toString: "function () {}" for an object of class "Function", else TypeError "NoMessage".
void JS_Function_prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// apply(thisArg, argArray): calls self with the elements 0 to "length" - 1 of argArray (none
// for null or undefined); a "length" above 65,536 raises RangeError "NoMessage".
void JS_Function_prototype_apply(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// call(thisArg, ...): calls self with the arguments after the first.
void JS_Function_prototype_call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// bind(thisArg, ...): a new function that calls self with the bound this and the bound
// arguments before its own; its "length" is self's less the bound count, at least 0.
void JS_Function_prototype_bind(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The native of bound functions (finds its function object through g_pJSCallee).
void JS_Function_bound_Call(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
