// String.prototype's search and cutting methods. Positions count UTF-16 units: each call
// makes the UTF-16 copy of the texts it works on. Search values are matched literally.
#pragma once

#include "core/RValue.h"

class CInstance;

// indexOf and lastIndexOf: the unit position of the first (last) occurrence of ToString of
// args[0] from the position in args[1]; -1 when there is none.
void JS_String_prototype_indexOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_String_prototype_lastIndexOf(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// localeCompare: the byte order of this text against ToString of args[0] (strcmp's number).
void JS_String_prototype_localeCompare(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// slice and substring: the units between two positions (slice counts negative ones from the
// end; substring clamps them to 0 and takes the two in either order).
void JS_String_prototype_slice(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_String_prototype_substring(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// search: the unit position of the first occurrence of ToString of args[0], or -1.
void JS_String_prototype_search(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// match: a new Array holding the first occurrence of ToString of args[0], or null.
void JS_String_prototype_match(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
