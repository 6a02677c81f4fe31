// The code point iterator over UTF-8 text.
// TODO: stand-in until the conversions module brings the real iterator.

#include "js/CodepointIterator.h"

#include <cstring>

CCodepointIterator_UTF8::CCodepointIterator_UTF8(const char* text)
    : m_pStart(text ? text : ""), m_pCursor(m_pStart), m_length((int32_t)strlen(m_pStart))
{
}

void CCodepointIterator_UTF8::Reset() { m_pCursor = m_pStart; }

int CCodepointIterator_UTF8::GetNext()
{
    const unsigned char* p = (const unsigned char*)m_pCursor;
    unsigned b = p[0];
    if (b == 0)
        return 0;
    int n = b < 0x80 ? 1 : !(b & 0x20) ? 2 : !(b & 0x10) ? 3 : 4;
    for (int i = 1; i < n; ++i)
        if (p[i] == 0) {
            m_pCursor = (const char*)p + i;
            return 0;
        }
    m_pCursor = (const char*)p + n;
    switch (n) {
    case 1:
        return (int)b;
    case 2:
        return (int)(((b & 0x1F) << 6) | (p[1] & 0x3F));
    case 3:
        return (int)(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    default:
        return (int)(((b & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F));
    }
}
