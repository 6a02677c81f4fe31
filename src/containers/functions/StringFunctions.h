// The string script functions: conversions between values and text, characters and codes, and
// the string_* family. Positions and counts are 1-based characters unless a name says bytes.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// Registers the family with Function_Add (one block of the math family registration).
void InitStringFunctions();

// The value's text form as a new memory-manager text (the caller frees it).
char* KZQSL_string(const RValue& value);
// The code point of the first character; 0 for null or the empty text.
int KZQSL_ord(const char* text);
// As "string_byte_at".
int KZQSL_StringByteAt(const char* text, int index);
