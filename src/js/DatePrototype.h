// The methods of Date.prototype: getters, setters and texts of a Date object's time value (its
// "[[PrimitiveValue]]"), local time being UTC.
#pragma once

#include "core/Functions.h"
#include "core/RValue.h"

class CInstance;
class KZObjectBase;

// A method of Date.prototype: its name and native.
struct SJSDateMethod {
    const char* name;
    TRoutine fn;
};
// The 43 methods in the order they are added to Date.prototype (each "length" 0).
extern const SJSDateMethod g_JSDatePrototypeMethods[43];

// Date.prototype.toISOString: the this object's own time value as "YYYY-MM-DDTHH:mm:ss.sssZ";
// RangeError "NoMessage" when it has none, it is not finite, or its year lies beyond the 32-bit
// range.
void JS_Date_toISOString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

// The other 42 methods check that the this object's class is "Date" (else TypeError
// "NoMessage"); a Date without a time value (Date.prototype) holds NaN. Getters give NaN for
// NaN; setters convert their arguments with ToNumber, rebuild the time value with MakeTime,
// MakeDay and TimeClip, store it and return it; the texts of NaN are "Invalid Date".
