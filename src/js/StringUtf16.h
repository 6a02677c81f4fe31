// UTF-16 positions over the layer's UTF-8 strings. Strings stay UTF-8; every position, length
// and character code a script sees counts UTF-16 code units (code points above 0xFFFF are a
// surrogate pair). Texts are walked with the code point iterator, which stops at the NUL.
#pragma once

#include "core/RValue.h"

#include <cstdint>
#include <string>

// The UTF-16 copy of one UTF-8 text; owned through a pointer value with the owned flag.
class C_UTF16String : public COwnedObject {
public:
    // Walks text (null reads as empty) twice: counts the units, then fills them.
    explicit C_UTF16String(const char* text);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    // result becomes a new string of count units from start (a count of 0 or less: empty);
    // the range is clamped to the units there are.
    void ToUTF8(RValue& result, int start, int count) const;

    uint16_t* m_pUnits = nullptr; // m_length units from the memory manager, null when empty
    int32_t m_length = 0;
};

// The unit at unit position pos of a string value; 0 for a position outside it or a value
// that is no string. Walks from the first byte every time.
uint16_t UTF8_get_U16_at_pos(RValue& str, int pos);
// Splits a code point into UTF-16: 1 (first = the code point) or 2 (a surrogate pair).
int CodepointToUTF16(int cp, unsigned short& first, unsigned short& second);

// Appends the UTF-8 form of code point cp (1 to 4 bytes; nothing above 0x1FFFFF).
void JS_AppendCodepointUTF8(std::string& out, int cp);
// Appends count UTF-16 units as UTF-8: a pair joins into one code point, a lone surrogate is
// written as itself in three bytes, and a high surrogate followed by anything but a low one is
// dropped. A unit 0 ends the text.
void JS_AppendUnitsUTF8(std::string& out, const uint16_t* units, int count);
// The position rule of the String methods: ToNumber of v, NaN giving 0, then truncated toward
// zero; outside the signed 32-bit range (infinities included) it is -2147483648. The code of
// the conversion (0 done, 1 failed, 2 an exception is pending); *pos is set only on 0.
int JS_StringPosition(RValue& v, int* pos);
