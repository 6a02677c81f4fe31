// String objects of the JavaScript-style layer: the String constructor and prototype, String
// objects with their index properties (a placeholder per UTF-16 unit, read through the
// "[[GetOwnProperty]]" hook), and the simple methods. The search, cutting, case, trim, split
// and replace methods live in StringSearch, StringCase and StringSplitReplace.
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// String.prototype.
extern KZObjectBase* JS_Standard_Builtin_String_Prototype;

// Builds String.prototype and the String constructor and binds "String" globally.
void JS_StringSetup();
// The String construct routine: result becomes a new String object of ToString(args[0]) (the
// empty text without arguments). A failed conversion throws and leaves result alone.
void JS_String(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// String called as a function: the primitive ToString(args[0]); "" without an argument.
void F_JSStringCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The "[[GetOwnProperty]]" hook of String objects: own entries and slots as stored, the unit
// at a canonical decimal index as a one-unit string (flags 1), undefined past the length.
void JS_String_GetOwnProperty(KZObjectBase* obj, RValue* out, const char* name);
// 0 for the kinds number, string, object, int32 and int64; 1 for every other kind.
int JS_CheckObjectCoercible(RValue& v);

// String.fromCharCode: the units of ToUint16 of each argument as a string.
void JS_String_fromCharCode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// toString and valueOf: the own "[[PrimitiveValue]]" of a String object; TypeError otherwise.
void JS_String_prototype_toString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_String_prototype_valueOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// charAt and charCodeAt: the unit at a position as a one-unit string ("" outside) or a number
// (0 outside).
void JS_String_prototype_charAt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_String_prototype_charCodeAt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// concat: this text followed by the text of each argument.
void JS_String_prototype_concat(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// ---- Helpers shared by the String modules ----
// Each returns false when the method must stop: a conversion that failed (TypeError
// "NoMessage" is then thrown) or threw (the exception stays in flight).

// out becomes ToString of self taken as an object value.
bool JS_StringSelfText(CInstance* self, RValue& out);
// out becomes ToString of v.
bool JS_StringText(RValue& v, RValue& out);
// *pos becomes the position rule of v.
bool JS_StringArgPosition(RValue& v, int* pos);
