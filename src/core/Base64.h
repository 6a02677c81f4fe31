// Base64 (RFC 4648 alphabet, '=' padding, no line breaks) over caller-supplied memory, used by
// the secure map files, the byte buffers' Base64 text and the Base64 script functions; and two
// small text helpers.
#pragma once

#include <cstddef>

// The 64-character alphabet; index = 6-bit value.
extern const char base64_chars[];

// Encodes length bytes of data into out, which must hold 4 * ceil(length / 3) + 1 bytes; the
// text is zero-terminated (an empty input gives the empty text).
void base64_encode(const void* data, size_t length, char* out);
// Decodes the zero-terminated text into out, writing at most outSize - 1 bytes; decoding stops
// at the end, at the first '=' and at the first character outside the alphabet (no error).
// With terminate, a zero byte follows the data when fewer than outSize - 1 bytes were written.
// Returns the number of data bytes written (the terminator not counted).
size_t base64_decode(const char* text, size_t outSize, unsigned char* out, bool terminate);

// The text combined byte by byte with a fixed one-byte key, in one of four static 2,048-byte
// buffers used in turn (valid until four calls later; texts are cut to 2,047 bytes). Main
// thread only.
const char* DecodeString(const char* text);
// Replaces every double quote of text, in place, by a blank; returns text.
char* RemoveQuotes(char* text);
