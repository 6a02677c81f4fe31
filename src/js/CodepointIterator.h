// Code point iteration over the layer's UTF-8 texts. The decoding is the String layer's own
// rule, not the engine's: the lead byte alone decides the length (bit 0x80 clear: 1 byte, bit
// 0x20 clear: 2, bit 0x10 clear: 3, else 4), and continuation bytes are taken as they are, so
// overlong forms, encoded surrogates and values above 0x10FFFF come through unchanged.
#pragma once

#include <cstdint>

class CCodepointIterator_UTF8 {
public:
    // Starts at the first byte of text (null reads as the empty text).
    explicit CCodepointIterator_UTF8(const char* text);
    // The code point at the cursor, the cursor moved past it. 0 ends the text: the terminator
    // (the cursor then stays on it, so it never passes it), a character that the terminator
    // cuts short (likewise), or an overlong form of 0.
    uint32_t GetNext();
    // Puts the cursor back to the start.
    void Reset() { m_pCursor = m_pStart; }

    const char* m_pStart;
    const char* m_pCursor;
    int32_t m_length; // bytes of the text, without the terminator
};
