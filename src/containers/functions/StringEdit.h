// The text operations behind the string script functions. Positions and counts are 1-based
// characters as scripts give them. Each operation that makes a text returns a new memory-manager
// block (the caller adopts or frees it) and its byte length in *size; null when the result would
// be longer than a string can hold or memory runs out. Null texts count as empty.
#pragma once

#include "core/RValue.h"

#include <cstdint>

// The longest text a script string holds, in bytes (its size is a 32-bit count).
constexpr int64_t STRING_MAX_BYTES = 0x7FFFFFFE;

// Character classes kept by StringEdit_Keep.
constexpr int STRING_KEEP_LETTERS = 1; // A to Z, a to z
constexpr int STRING_KEEP_DIGITS = 2;  // 0 to 9

// The value's text form (numbers as "%lld" when integral, else "%.2f").
char* StringEdit_ValueText(const RValue* value, int32_t* size);
// The number printed as fixed point with width total + decimals and the given decimals; a
// negative width left-justifies, negative decimals count as 0.
char* StringEdit_Format(double value, int32_t total, int32_t decimals, int32_t* size);
// The one-character text of a code point (below 128 masked with 0x7F; 0 gives "") into out.
int32_t StringEdit_Chr(int32_t code, char out[8]);
// At most count characters from character index (below 1 counts as 1).
char* StringEdit_Copy(const char* text, int32_t index, int32_t count, int32_t* size);
// The character at index (below 1 the first) as a text; "" past the end.
char* StringEdit_CharAt(const char* text, int32_t index, int32_t* size);
// The code point at index (below 1 the first); -1 past the end.
int32_t StringEdit_OrdAt(const char* text, int32_t index);
// The byte at index clamped to 1 .. byte length, as a signed byte; 0 for an empty text.
int32_t StringEdit_ByteAt(const char* text, int32_t index);
// A copy with the byte at index set to the low 8 bits of byte; *inRange false (and the copy
// unchanged) when index is below 1 or past the byte length.
char* StringEdit_SetByteAt(const char* text, int32_t index, int32_t byte, int32_t* size, bool* inRange);
// A copy without count characters from index; unchanged for an index outside the text or a
// count of 0 or less.
char* StringEdit_Delete(const char* text, int32_t index, int32_t count, int32_t* size);
// The text with sub inserted before character index (below 1 the front, past the end appended).
char* StringEdit_Insert(const char* sub, const char* text, int32_t index, int32_t* size);
// A copy with every upper-case letter lowered, or every lower-case letter raised.
char* StringEdit_ChangeCase(const char* text, bool upper, int32_t* size);
// The text n times; "" for n of 0 or less.
char* StringEdit_Repeat(const char* text, int32_t n, int32_t* size);
// Only the characters of the classes given (STRING_KEEP_*).
char* StringEdit_Keep(const char* text, int classes, int32_t* size);
// The first (or every) occurrence of from replaced by to, scanning on after each replacement.
char* StringEdit_Replace(const char* text, const char* from, const char* to, bool all, int32_t* size);
// Occurrences of sub in text, overlapping ones included; an empty sub counts every character.
int64_t StringEdit_Count(const char* sub, const char* text);
// Each '#' not directly after a '\' turned into CR LF.
char* StringEdit_HashToNewline(const char* text, int32_t* size);
