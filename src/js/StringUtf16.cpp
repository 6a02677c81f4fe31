// UTF-16 positions over UTF-8 strings: the unit at a position, the UTF-16 copy and its way
// back to UTF-8, the code point and unit encodings, and the position rule of String methods.

#include "js/StringUtf16.h"

#include "core/MemoryManager.h"
#include "js/CodepointIterator.h"
#include "js/TypeConversions.h"

#include <cmath>

namespace {

constexpr int HIGH_FIRST = 0xD800, LOW_FIRST = 0xDC00, LOW_LAST = 0xDFFF;

bool IsHigh(int u) { return u >= HIGH_FIRST && u < LOW_FIRST; }
bool IsLow(int u) { return u >= LOW_FIRST && u <= LOW_LAST; }

// Units a code point takes.
int UnitCount(int cp) { return cp > 0xFFFF ? 2 : 1; }

} // namespace

int CodepointToUTF16(int cp, unsigned short& first, unsigned short& second)
{
    if (cp <= 0xFFFF) {
        first = (unsigned short)cp;
        return 1;
    }
    // The masks keep the halves surrogates for the values above 0x10FFFF that malformed
    // input decodes to.
    first = (unsigned short)(HIGH_FIRST | (((cp - 0x10000) >> 10) & 0x3FF));
    second = (unsigned short)(LOW_FIRST | (cp & 0x3FF));
    return 2;
}

uint16_t UTF8_get_U16_at_pos(RValue& str, int pos)
{
    const char* text = RV_Text(&str);
    if (!text || pos < 0)
        return 0;
    CCodepointIterator_UTF8 it(text);
    int i = 0;
    for (int cp = it.GetNext(); cp != 0; cp = it.GetNext()) {
        unsigned short units[2];
        int n = CodepointToUTF16(cp, units[0], units[1]);
        if (pos < i + n)
            return units[pos - i];
        i += n;
    }
    return 0;
}

C_UTF16String::C_UTF16String(const char* text)
{
    CCodepointIterator_UTF8 it(text);
    int64_t length = 0;
    for (int cp = it.GetNext(); cp != 0; cp = it.GetNext())
        length += UnitCount(cp);
    // A text of more than 2^31 units cannot be held in its 32-bit length: no such string
    // exists (its bytes would exceed the string size field too).
    if (length <= 0 || length > INT32_MAX)
        return;
    m_length = (int32_t)length;
    m_pUnits = (uint16_t*)MemoryManager::Alloc((size_t)m_length * 2, __FILE__, __LINE__, true);
    it.Reset();
    int i = 0;
    for (int cp = it.GetNext(); cp != 0 && i < m_length; cp = it.GetNext()) {
        unsigned short units[2];
        int n = CodepointToUTF16(cp, units[0], units[1]);
        for (int k = 0; k < n && i < m_length; ++k)
            m_pUnits[i++] = units[k];
    }
}

C_UTF16String::~C_UTF16String()
{
    if (m_pUnits)
        MemoryManager::Free(m_pUnits);
}

void C_UTF16String::ToUTF8(RValue& result, int start, int count) const
{
    std::string text;
    if (start < 0)
        start = 0;
    if (start > m_length)
        start = m_length;
    if (count > m_length - start)
        count = m_length - start;
    if (count > 0)
        JS_AppendUnitsUTF8(text, m_pUnits + start, count);
    KZCreateString(&result, text.c_str());
}

void JS_AppendCodepointUTF8(std::string& out, int cp)
{
    if (cp < 0)
        return;
    if (cp <= 0x7F) {
        out += (char)cp;
    } else if (cp <= 0x7FF) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    } else if (cp <= 0x1FFFFF) {
        out += (char)(0xF0 | ((cp >> 18) & 0x07));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

void JS_AppendUnitsUTF8(std::string& out, const uint16_t* units, int count)
{
    int i = 0;
    while (i < count) {
        int u = units[i];
        int cp;
        if (!IsHigh(u)) {
            cp = u;
            ++i;
        } else {
            // A high surrogate pairs with a low one; another high one takes its place.
            for (;;) {
                if (i == count - 1) {
                    cp = u;
                    ++i;
                    break;
                }
                int v = units[i + 1];
                if (IsLow(v)) {
                    cp = 0x10000 + ((u - HIGH_FIRST) << 10) + (v - LOW_FIRST);
                    i += 2;
                    break;
                }
                if (IsHigh(v)) {
                    u = v;
                    ++i;
                    continue;
                }
                cp = v;
                i += 2;
                break;
            }
        }
        if (cp == 0)
            return;
        JS_AppendCodepointUTF8(out, cp);
    }
}

int JS_StringPosition(RValue& v, int* pos)
{
    RValue n;
    RV_Clear(&n);
    int code = F_JS_ToNumber(n, v);
    if (code != 0) {
        FREE_RValue(&n);
        return code;
    }
    double d = n.val;
    if (d != d)
        *pos = 0;
    else if (d > -2147483649.0 && d < 2147483648.0)
        *pos = (int)std::trunc(d);
    else
        *pos = INT32_MIN;
    return 0;
}
