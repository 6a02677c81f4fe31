// The engine's UTF-8 primitives: decoding and encoding characters of one to four bytes,
// character counts, comparisons and searches by character, and small string helpers built on
// them. Every function accepts a null text as the empty text. Nothing is validated: a lead
// byte decides a character's length, continuation bytes are taken as they are, and a character
// that the terminating zero cuts short ends the text.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest code point a character can carry.
constexpr uint32_t UTF8_MAX_CODE_POINT = 0x10FFFF;
// The code point written in place of one that UTF-8 cannot carry.
constexpr uint32_t UTF8_REPLACEMENT = 0xFFFD;

// Bytes of the character at p (1 to 4); 0 at the terminator or at a character cut short by it.
int utf8_char_bytes(const char* p);
// Decodes the character at the cursor and advances past it. At the terminator (or a character
// cut short by it) returns 0 and moves the cursor just past that zero byte.
uint32_t utf8_extract_char(const char** cursor);
uint32_t utf8_extract_char(char** cursor);
// The code point of the first character (0 for an empty text).
uint32_t utf8_get_char(const char* text);
// Encodes the code point at the cursor and advances it; code points above 0x10FFFF are written
// as U+FFFD. The cursor needs room for utf8_char_size bytes.
void utf8_add_char(char** cursor, uint32_t codePoint);
// Bytes the encoding of the code point takes: 1 to 4.
int utf8_char_size(uint32_t codePoint);
// The position of character n (0-based), or the end of the text when it has fewer.
const char* utf8_skip(const char* text, int64_t n);
// The simple lower-case mapping of an upper-case letter; any other code point unchanged.
uint32_t utf8_to_lower(uint32_t codePoint);
// The simple upper-case mapping of a lower-case letter; any other code point unchanged.
uint32_t utf8_to_upper(uint32_t codePoint);
// Number of characters.
int utf8_strlen(const char* text);
// Byte copy including the terminator; returns the destination.
char* utf8_strcpy(char* destination, const char* text);
// Compares by code point: the difference of the first differing pair (the terminator is 0).
int utf8_strcmp(const char* a, const char* b);
// As utf8_strcmp after mapping upper-case letters of both to lower case.
int utf8_stricmp(const char* a, const char* b);
// Compares at most n characters: 0 when n matched or both ended together.
int utf8_strncmp(const char* a, const char* b, int n);
// The first character position where the pattern's characters match; an empty pattern matches
// at the first character of a non-empty text; null when none.
const char* utf8_strstr(const char* text, const char* pattern);
// The last character position (the terminator included) whose byte equals c1 or c2 as 8-bit
// characters, so only characters below 0x80 are found; null when none.
const char* utf8_strrchr(const char* text, int c1, int c2);
// A new memory-manager text of the characters below 0x80; null for a null or empty text.
char* UTF8ToASCII(const char* text);
// The 0-based character index of the first match of the pattern, -1 when absent or either is
// empty.
int StringPos(const char* pattern, const char* text);
// Replaces *destination (a memory-manager text, freed) by a new text of at most count
// characters from the 0-based character start; empty when start is at or past the end.
void String_Copy(char** destination, const char* text, int start, int count);
// Replaces *destination (a memory-manager text, freed) by its concatenation with text.
void String_Add(char** destination, const char* text);
