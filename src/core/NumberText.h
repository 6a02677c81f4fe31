// Numbers to and from text for the value conversions of the core and the object layer: the
// ToNumber grammar of strings and the number-to-text layout of ToString.
#pragma once

// The bytes a number text is built in (one buffer on the caller's stack).
constexpr int JS_NUMBER_TEXT_SIZE = 256;

// The quiet NaN that the text grammar produces (all bits but the sign set).
double JS_TextNaN();
// A text as a number by the ToNumber grammar (white space around, hexadecimal after "0x",
// "Infinity" with an optional sign, else what strtod reads in the "C" locale; anything left
// over is NaN). A null text reads as empty (0). Reads the text once and allocates nothing.
double JS_TextToNumber(const char* text);
// The white space of the grammar: 9 to 13, 32, 0xA0, 0x2028, and from 0xA1 up the characters
// of the general categories Mc, Zs, Zl, Zp, Cc, Cf, Cs and Co.
bool JS_IsNumberTextSpace(unsigned int ch);
// The text of d in buffer (JS_NUMBER_TEXT_SIZE bytes): "NaN", "Infinity", "-Infinity", "0" for
// both zeros, else its shortest digits laid out positionally or in exponent form. Returns buffer.
char* JS_NumberToText(double d, char* buffer);
