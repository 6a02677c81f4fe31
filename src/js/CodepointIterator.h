// The code point iterator over UTF-8 text of the JavaScript-style layer.
// TODO: stand-in until the conversions module brings the real iterator.
#pragma once

#include <cstdint>

class CCodepointIterator_UTF8 {
public:
    explicit CCodepointIterator_UTF8(const char* text);
    // Puts the cursor back to the start.
    void Reset();
    // The code point at the cursor (0 at the end, also inside a sequence the NUL cuts short);
    // the cursor moves past it.
    int GetNext();

    const char* m_pStart;
    const char* m_pCursor;
    int32_t m_length;
};
