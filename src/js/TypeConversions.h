// Type conversions of the JavaScript-style layer. ToNumber serves every built-in handed a
// string or an object where it expects a number, in every mode.
// TODO: ToObject, ToString and ToNumber are placeholders until the conversions are built.
#pragma once

#include "core/RValue.h"

class KZObjectBase;

// The ToNumber conversion of v into out (a number value).
void F_JS_ToNumber(RValue& out, const RValue& v);
// ToObject into result: 0 success, 1 the value cannot be converted.
int F_JS_ToObject(RValue& result, RValue& value);
// ToString into result (a string value): 0 success, 1 failure.
int F_JS_ToString(RValue& result, RValue& value);
// ToBoolean: numbers true unless 0 or NaN, strings unless empty, objects true, undefined and
// null false, bools their value; other kinds are the error "unhandled type (%d) for
// JS_ToBoolean" and false.
bool JS_ToBoolean(const RValue* v);
// Callability: an object with its own "[[Call_Script]]" or "[[Call_Cpp]]"; numbers, strings,
// undefined, null, bools and unset are not; other kinds are the error "unhandled type for
// JS_IsCallable" and not callable.
bool JS_IsCallable(const RValue* v);
// Whether obj has its own "[[Call_Script]]" or "[[Call_Cpp]]" entry, whatever it holds.
bool JS_IsCallable_Object(KZObjectBase* obj);
