// The global functions of object mode: isNaN, isFinite, parseInt, parseFloat and the URI
// functions, which are not provided. All ignore self and other; a missing argument counts as
// undefined.
#pragma once

#include "core/RValue.h"

class CInstance;

// isNaN(v) and isFinite(v), bools; a value that does not convert counts as NaN.
void F_JS_IsNaN(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_JS_IsFinite(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// parseInt(text, radix): leading digits of the radix in 32-bit wrapping arithmetic; NaN when
// there are none or the radix is outside 2 to 36.
void JS_Global_parseInt(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// parseFloat(text): the leading number as strtod reads it; NaN for none and for overflow.
void JS_Global_parseFloat(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// decodeURI, decodeURIComponent, encodeURI, encodeURIComponent: ReferenceError
// "unimplemented function".
void JS_Global_unimplemented(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
