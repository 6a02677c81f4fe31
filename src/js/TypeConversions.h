// Type conversions of the JavaScript-style layer. ToNumber serves every built-in handed a
// string or an object where it expects a number, in every mode. Result codes: 0 done (out holds
// the result), 1 no result (the caller raises a TypeError with its own text), 2 an exception
// raised by a called toString or valueOf is pending (the caller returns at once).
#pragma once

#include "core/RValue.h"

class KZObjectBase;

// ToNumber of v into out (a number): texts by the grammar of NumberText.h, objects through
// ToPrimitive (hint number); undefined and the engine's own kinds give NaN.
int F_JS_ToNumber(RValue& out, const RValue& v);
// ToPrimitive by the hint (a value kind, as [[DefaultValue]]): a primitive is copied, an object
// converts through [[DefaultValue]], other kinds are the error "unhandled type for
// F_JS_ToPrimitive" and code 1.
int F_JS_ToPrimitive(RValue& result, RValue& value, int hint);
// ToInt32 and ToUint32 (results are numbers): ToNumber, then truncation to 64 bits (a magnitude
// of 2^63 or more gives 0) keeping the low 32 bits. A failing ToNumber leaves result alone.
int F_JS_ToInt32(RValue& result, RValue& value);
int F_JS_ToUint32(RValue& result, RValue& value);
// True when the value's double has all exponent bits set (an infinity or NaN).
bool kzisinf(const RValue& value);
// [[DefaultValue]] of object o into out by the hint (1 string, 0/7/10 number, else by class).
int F_JS_Object_DefaultValue(KZObjectBase* o, RValue& out, int hint);
// ToInteger: 0 for NaN, infinities and zeros unchanged, else sign(x) * floor(|x|).
double F_JS_ToInteger(RValue& value);
// ToUint16 into out (a number); a failing ToNumber counts as 0.
void JS_ToUint16(RValue& out, RValue& value);
// Whether the value's kind is primitive (number, string, undefined, int32, int64, null, bool).
bool F_JS_IsPrimitive(const RValue& value);
// The white-space characters of the layer's texts: 9, 10, 12, 13, 32, 0xA0, 0x2028, 0x2029.
bool JS_isWhitespace(int ch);
// The digit value of ch below radix (either case), or -1.
int getRadixChar(char ch, int radix);
bool isValidRadixChar(char ch, int radix);
// ToObject into result: an object is itself; numbers, strings and bools are wrapped by the
// Number, String and Boolean construct routines. 1 (result unchanged) for undefined, null, a
// routine that made no object, and the engine's own kinds (also the error "unhandled type (%d)
// for F_JS_ToObject").
int F_JS_ToObject(RValue& result, RValue* value);
// The older ToObject: copies an object value (0); 1 for everything else, with a note on the
// debug console for numbers and strings and the error "unhandled type for F_JS_ToObject" for
// the kinds that are neither these nor undefined or null. Kept for other code; the layer
// itself converts with the form above.
int F_JS_ToObject(RValue* result, RValue* value);
// ToString into result (a string value; unset when the conversion fails): numbers by the
// layout of NumberText.h, objects through ToPrimitive (hint string), the engine's own kinds
// "[[unknown]]".
int F_JS_ToString(RValue& result, RValue* value);
// ToBoolean: numbers true unless 0 or NaN, strings unless empty, objects true, undefined and
// null false, bools their value; other kinds are the error "unhandled type (%d) for
// JS_ToBoolean" and false.
bool JS_ToBoolean(const RValue& v);
// Callability: an object with its own "[[Call_Script]]" or "[[Call_Cpp]]"; numbers, strings,
// undefined, null, bools and unset are not; other kinds are the error "unhandled type for
// JS_IsCallable" and not callable.
bool JS_IsCallable(const RValue& v);
// Whether obj has its own "[[Call_Script]]" or "[[Call_Cpp]]" entry, whatever it holds.
bool JS_IsCallable_Object(KZObjectBase* obj);
