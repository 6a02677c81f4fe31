// The built-in functions through which compiled object-mode code reaches the layer: the
// operators framed by "@@" and the three fatal-error names. Registered at every start-up; the
// helpers assume object mode when they touch objects.
#pragma once

#include "core/RValue.h"

class CInstance;

// Registers the 24 helpers in their fixed order (every start-up); called last by
// InitZumoFunctions.
void InitJavaScriptFunctions();

// "@@This@@" and "@@Other@@": result becomes self, respectively other, as an object value
// (its flags are kept).
void F_JSThis(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JSOther(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@Null@@": result becomes null.
void F_JSNull(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@GlobalScope@@": result becomes the head of the scope chain as an object value.
void F_JSGlobalScope(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@NewObject@@": an object literal from (name, value) pairs in argument order; an
// instance-variable name lands in its slot (flags 7), any other in a new front list entry
// (no search for an earlier one); a trailing name is ignored.
void F_JSNewObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// "@@NewProperty@@": an accessor pair of args[1] (getter) and args[0] (setter).
void F_JSNewProperty(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
