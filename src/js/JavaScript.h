// The hooks of the JavaScript-style object layer that values and argument readers use.
// TODO: placeholder until the JavaScript object runtime exists: no object has properties and
// nothing can be called.
#pragma once

#include "core/RValue.h"

#include <cstdint>

struct VMExec;

// Reads a property along the object's prototype chain into out; unset when absent.
void JS_GetProperty(KZObjectBase* obj, RValue* out, const char* name);
// True for a value that can be called as a function.
bool JS_IsCallable(const RValue* v);
// Calls the callable value fn on obj with argc arguments into result; non-objects do nothing.
void Call_RValue(KZObjectBase* obj, RValue* result, RValue* fn, int argc, RValue* args);
// The ToNumber conversion of v into out (a number value): 0 success, 1 the value cannot be
// converted (the caller raises a TypeError), 2 an exception is already pending.
int F_JS_ToNumber(RValue& out, const RValue& v);
// Calls the getter of an accessor pair on scope into out (undefined without a getter).
void Call_Accessor_Get(KZObjectBase* scope, RValue* out, RValue* pair);
// Calls the setter of an accessor pair on scope with value.
void Call_Accessor_Set(KZObjectBase* scope, RValue* value, RValue* pair);
// Builds the standard objects (header reader, object mode).
void INITIALIZE_JavaScript();
// Registers the built-in functions compiled object-mode code calls (none until the runtime
// exists); called last by InitZumoFunctions.
void InitJavaScriptFunctions();
// Creates the global "resource" object mapping resource names to indices (after the chunk
// walk, object mode).
void JS_ResourceSetup();

// ---- What the bytecode interpreter calls in object mode ----

// Raise a TypeError or ReferenceError with the message as the pending script exception; they
// return to the caller, which then stops its own work. Until the runtime exists no handler can
// be found: the throw is the fatal "Unable to find a handler for exception %s".
void JSThrowTypeError(const char* message);
void JSThrowReferenceError(const char* message);
// The exception unwinding the interpreter checks after each instruction: the flag, the frame
// that catches, the stack position it resumes at and the exception value.
extern bool g_fDoExceptionUnwind;
extern VMExec* g_caughtExec;
extern uint8_t* g_pExceptionSP;
extern RValue g_exceptionVar;
// ES ToObject into result: 0 success, 1 the value cannot be converted.
int F_JS_ToObject(RValue& result, RValue& value);
// ES ToString into result (a string value): 0 success, 1 failure.
int F_JS_ToString(RValue& result, RValue& value);
// Element key of an "Array" object into result.
void JSArrayGet(KZObjectBase* obj, RValue* key, RValue* result);
// Reads property name of obj along its prototypes into result.
void F_JS_Object_Get(KZObjectBase* obj, RValue* result, const char* name);
// [[Put]] of value under name (flag: throw on refusal).
void JS_Object_Put(KZObjectBase* obj, RValue* value, const char* name, bool flag);
// [[CanPut]] of name on obj.
bool JS_CanPut(KZObjectBase* obj, const char* name);
// The arguments object of a call of callee with argc arguments into result.
void CreateArgumentsObject(RValue* result, KZObjectBase* callee, int argc, RValue* args);

// ---- What the interpreter's operators call in object mode ----

// ToPrimitive (hint 0: none), ToInt32 and ToUint32 (results are numbers); return codes as
// F_JS_ToNumber.
int F_JS_ToPrimitive(RValue& result, RValue& value, int hint);
int F_JS_ToInt32(RValue& result, RValue& value);
int F_JS_ToUint32(RValue& result, RValue& value);
// ToBoolean: numbers false for 0 and NaN, undefined and null false, strings false when empty,
// objects true, bools their value.
bool JS_ToBoolean(const RValue& value);
// True when the value's double has all exponent bits set (an infinity or NaN).
bool kzisinf(double value);
// Abstract equality into result (a bool value); non-zero when it raised an exception.
int JS_Global_abstractEqualityComparison(RValue& result, RValue& x, RValue& y);
// Abstract relational comparison x < y into result: true, false or undefined; non-zero when it
// raised an exception.
int JS_Global_abstractRelationalComparison(RValue& result, RValue& x, RValue& y, bool leftFirst);
// Strict equality.
bool JS_Global_abstractStrictEqualityComparison(RValue& x, RValue& y);
