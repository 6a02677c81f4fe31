// Date objects of the JavaScript-style layer: the Date constructor with "now", "UTC" and
// "parse", and the objects holding a time value in "[[PrimitiveValue]]" (NaN when invalid).
// The arithmetic is DateArithmetic, the texts DateText, the methods DatePrototype.
#pragma once

#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// Date.prototype.
extern KZObjectBase* JS_Standard_Builtin_Date_Prototype;

// Builds Date.prototype and the Date constructor and binds "Date" globally.
void JS_DateObjectSetup();
// result becomes a new Date object holding the time value t.
void JS_Date_create(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args, double t);
// new Date(): no argument, now; one, a text parsed or a number; more, year, month, date, hours,
// minutes, seconds, milliseconds (years 0 to 99 count from 1900). The time value is clipped.
void JS_Date_constructor(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Date called as a function: the text (ToString) of the Date the constructor makes of the
// arguments.
void JS_DateCall(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Date.now(): the current time value, in whole seconds.
void JS_Date_now(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Date.UTC(year, month, ...): the time value of the fields, as the constructor reads them
// (year and month 0 when missing).
void JS_Date_UTC(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Date.parse(text): the time value of an ISO text (not clipped); a missing or non-text argument
// reads as the empty text, which gives 0.
void JS_Date_parse(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
