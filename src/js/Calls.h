// Calls, construction and arguments objects of the JavaScript-style layer. A function object
// is a script object whose own list holds "[[Call_Script]]" (a script run through the
// bytecode interpreter, bytecode games only) or "[[Call_Cpp]]" (a native of the built-in
// signature). Every script call gets a fresh locals object linked to the function's
// "[[Scope]]" and an arguments object. Result codes: 0 done, 1 not callable, 2 an exception
// is pending.
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// The function object whose native runs now (each native call of a function object sets it
// for the call's duration); null outside such a call. A native reads it on entry, before it
// calls anything, to find state its function object carries (a bound function's target).
extern KZObjectBase* g_pJSCallee;
// Runs native fn of function object callee with g_pJSCallee set to callee for the call.
void JS_CallNative(void (*fn)(RValue&, CInstance*, CInstance*, int, RValue*), KZObjectBase* callee, RValue& result,
                   CInstance* self, CInstance* other, int argc, RValue* args);
// Calls function object fn with self as this (and as other) and argc arguments into result.
int Call_KZObjectBase(KZObjectBase* self, RValue* result, KZObjectBase* fn, int argc, RValue* args);
// Calls the value fn: 1 when it is not an object, else as Call_KZObjectBase.
int Call_RValue(KZObjectBase* self, RValue* result, RValue* fn, int argc, RValue* args);
// Makes out the arguments object of a call of fn with argc arguments (withoutCallee: no
// "callee" property).
void CreateArgumentsObject(RValue& out, KZObjectBase* fn, int argc, RValue* args, bool withoutCallee);
// The "[[GetOwnProperty]]" hook of arguments objects: index names (digits only, "" is 0) read
// the element store.
void JS_Argument_Get(KZObjectBase* obj, RValue* out, const char* name);
// The put of an existing own property of an arguments object (value carries its flags).
void JS_Argument_Put(KZObjectBase* obj, RValue* value, const char* name);
// The "[[HasInstance]]" hook: 1 when fn's prototype (slot 0) is on v's prototype chain, 0
// when not, 2 when slot 0 holds no object.
int HasInstance(KZObjectBase* fn, RValue* v);
// The construct routine of script functions (self: the function object).
void F_JSObjectConstructor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@script_ref@@": a new function object for script id args[0] (100000 + index).
void F_JSScriptRef(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@new@@": constructs args[0] with the remaining arguments.
void F_JSNew(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@typeof@@": the type text of args[0].
void F_JSTypeof(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@instanceof@@": args[1] instanceof args[0], a bool.
void F_JSInstanceOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@delete@@": releases args[0] and makes it undefined.
void F_JSDelete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// ToObject as a built-in: 0 converted into result, 1 the value cannot be converted.
int F_JSToObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
