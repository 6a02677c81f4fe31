// Small text helpers of the runner: integers to text in any radix, ASCII case changes,
// truncation, searching and trimming.
#pragma once

// Writes value in radix 2..36 (lower-case digits, '-' for negatives) into buffer and returns it;
// the empty text for any other radix. The buffer must hold 34 bytes.
char* _itoa(int value, char* buffer, int radix);
// The same as _itoa.
char* kzitoa(int value, char* buffer, int radix);
// Lower-cases the ASCII letters of text in place; returns text (null gives null).
char* strlwr(char* text);
// Upper-cases the ASCII letters of text in place; returns text (null gives null).
char* strupr(char* text);
// Truncates toward zero (clamped to the int range; NaN gives 0).
int Trunc(double value);
// The 1-based byte position of the first occurrence of pattern in text; 0 when none or either is null.
int Pos(const char* pattern, const char* text);
// Frees *out (memory manager) and sets it to a memory-manager copy of text without leading and
// trailing bytes below 33 as signed bytes (blanks, controls and every byte 0x80..0xFF); null gives null.
void Trim(char** out, const char* text);
// Module shutdown; nothing to release on this platform.
void FINALIZE_All();
