// Code point iteration over UTF-8 texts by the String layer's decoding rule. A character whose
// bytes the terminator cuts short ends the text there: the reader never looks past the zero.

#include "js/CodepointIterator.h"

#include <cstring>

CCodepointIterator_UTF8::CCodepointIterator_UTF8(const char* text)
    : m_pStart(text ? text : ""), m_pCursor(m_pStart), m_length((int32_t)strlen(m_pStart))
{
}

uint32_t CCodepointIterator_UTF8::GetNext()
{
    const unsigned char* p = (const unsigned char*)m_pCursor;
    const uint32_t b = p[0];
    if (b < 0x80) {
        if (b != 0)
            ++m_pCursor;
        return b;
    }
    const int n = !(b & 0x20) ? 2 : !(b & 0x10) ? 3 : 4;
    for (int i = 1; i < n; ++i)
        if (p[i] == 0) {
            m_pCursor += i;
            return 0;
        }
    m_pCursor += n;
    switch (n) {
    case 2:
        return ((b & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
        return ((b & 0x0F) << 12) | ((uint32_t)(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
        return ((b & 0x07) << 18) | ((uint32_t)(p[1] & 0x3F) << 12) | ((uint32_t)(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    }
}
