// String.prototype's case maps and trim. Both decode every code point and write it again.
#pragma once

#include "core/RValue.h"

class CInstance;

// toLowerCase and toUpperCase: each code point by its simple one-to-one mapping (no special
// casing, no locale: 'ß' stays); the locale variants are the same maps.
void JS_String_prototype_toLowerCase(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_String_prototype_toUpperCase(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_String_prototype_toLocaleLowerCase(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void JS_String_prototype_toLocaleUpperCase(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// trim: this text without the layer's white space (tab, line feed, form feed, carriage return,
// space, no-break space, line and paragraph separators) at either end.
void JS_String_prototype_trim(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
