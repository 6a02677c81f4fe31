// UTF-8 primitives of the engine. A lead byte below 0x80 is one byte, 0xF0 to 0xF7 starts four
// bytes, any other lead with bit 5 set starts three and the rest start two. Continuation bytes
// are not checked, but no function ever reads past the terminating zero: a character whose
// bytes the terminator cuts short ends the text. Case mapping uses the Unicode tables of
// utf8proc, so it never depends on the process locale.

#include "core/Utf8.h"

#include "core/MemoryManager.h"
#include "core/RValue.h"

#include <cstring>
#include <utf8proc.h>

namespace {

// The length the lead byte announces.
int LeadSize(unsigned char b)
{
    if (b < 0x80)
        return 1;
    if ((b & 0xF8) == 0xF0)
        return 4;
    return (b & 0x20) ? 3 : 2;
}

// A new memory-manager copy of n bytes from text, terminated.
char* CopyBytes(const char* text, size_t n)
{
    char* r = (char*)MemoryManager::Alloc(n + 1, __FILE__, __LINE__, false);
    if (!r)
        return nullptr;
    if (n)
        memcpy(r, text, n);
    r[n] = 0;
    return r;
}

// Compares a and b (null reads as empty) by code point, at most n of them, lowercased first when
// Fold; the difference of the first pair that differs, else 0.
template <bool Fold>
int Compare(const char* a, const char* b, int64_t n)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (int64_t i = 0; i < n; ++i) {
        uint32_t ca = utf8_extract_char(&a);
        uint32_t cb = utf8_extract_char(&b);
        if constexpr (Fold) {
            ca = utf8_to_lower(ca);
            cb = utf8_to_lower(cb);
        }
        if (ca != cb)
            return (int)ca - (int)cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

} // namespace

int utf8_char_bytes(const char* p)
{
    if (!p || !*p)
        return 0;
    int n = LeadSize((unsigned char)*p);
    for (int i = 1; i < n; ++i)
        if (!p[i])
            return 0;
    return n;
}

uint32_t utf8_extract_char(const char** cursor)
{
    const unsigned char* p = (const unsigned char*)*cursor;
    int n = utf8_char_bytes((const char*)p);
    if (n == 0) {
        // Stop on the zero byte, whether it is here or cuts the character short.
        while (*p)
            ++p;
        *cursor = (const char*)p + 1;
        return 0;
    }
    *cursor = (const char*)p + n;
    switch (n) {
    case 1:
        return p[0];
    case 2:
        return ((uint32_t)(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
        return ((uint32_t)(p[0] & 0x0F) << 12) | ((uint32_t)(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    default:
        return ((uint32_t)(p[0] & 0x07) << 18) | ((uint32_t)(p[1] & 0x3F) << 12) | ((uint32_t)(p[2] & 0x3F) << 6)
            | (p[3] & 0x3F);
    }
}

uint32_t utf8_extract_char(char** cursor)
{
    const char* c = *cursor;
    uint32_t cp = utf8_extract_char(&c);
    *cursor = const_cast<char*>(c);
    return cp;
}

uint32_t utf8_get_char(const char* text)
{
    if (!text)
        return 0;
    return utf8_extract_char(&text);
}

int utf8_char_size(uint32_t cp)
{
    if (cp < 0x80)
        return 1;
    if (cp < 0x800)
        return 2;
    if (cp < 0x10000 || cp > UTF8_MAX_CODE_POINT)
        return 3; // the replacement character takes three bytes
    return 4;
}

void utf8_add_char(char** cursor, uint32_t cp)
{
    unsigned char* p = (unsigned char*)*cursor;
    if (cp > UTF8_MAX_CODE_POINT)
        cp = UTF8_REPLACEMENT;
    if (cp < 0x80) {
        *p++ = (unsigned char)cp;
    } else if (cp < 0x800) {
        *p++ = (unsigned char)(0xC0 | (cp >> 6));
        *p++ = (unsigned char)(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *p++ = (unsigned char)(0xE0 | (cp >> 12));
        *p++ = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        *p++ = (unsigned char)(0x80 | (cp & 0x3F));
    } else {
        *p++ = (unsigned char)(0xF0 | (cp >> 18));
        *p++ = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
        *p++ = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        *p++ = (unsigned char)(0x80 | (cp & 0x3F));
    }
    *cursor = (char*)p;
}

uint32_t utf8_to_lower(uint32_t cp)
{
    if (cp > UTF8_MAX_CODE_POINT || !utf8proc_isupper((utf8proc_int32_t)cp))
        return cp;
    return (uint32_t)utf8proc_tolower((utf8proc_int32_t)cp);
}

uint32_t utf8_to_upper(uint32_t cp)
{
    if (cp > UTF8_MAX_CODE_POINT || !utf8proc_islower((utf8proc_int32_t)cp))
        return cp;
    return (uint32_t)utf8proc_toupper((utf8proc_int32_t)cp);
}

const char* utf8_skip(const char* text, int64_t n)
{
    if (!text)
        return "";
    int size;
    while (n > 0 && (size = utf8_char_bytes(text)) > 0) {
        text += size;
        --n;
    }
    return text;
}

int utf8_strlen(const char* text)
{
    if (!text)
        return 0;
    int count = 0;
    int size;
    while ((size = utf8_char_bytes(text)) > 0) {
        text += size;
        ++count;
    }
    return count;
}

char* utf8_strcpy(char* destination, const char* text)
{
    if (!text)
        text = "";
    memcpy(destination, text, strlen(text) + 1);
    return destination;
}

int utf8_strcmp(const char* a, const char* b) { return Compare<false>(a, b, INT64_MAX); }

int utf8_stricmp(const char* a, const char* b) { return Compare<true>(a, b, INT64_MAX); }

int utf8_strncmp(const char* a, const char* b, int n) { return Compare<false>(a, b, n); }

const char* utf8_strstr(const char* text, const char* pattern)
{
    if (!text)
        return nullptr;
    int n = utf8_strlen(pattern);
    int size;
    for (; (size = utf8_char_bytes(text)) > 0; text += size)
        if (utf8_strncmp(text, pattern, n) == 0)
            return text;
    return nullptr;
}

const char* utf8_strrchr(const char* text, int c1, int c2)
{
    if (!text)
        return nullptr;
    const char* found = nullptr;
    for (int size; (size = utf8_char_bytes(text)) > 0; text += size)
        if (*text == (char)c1 || *text == (char)c2)
            found = text;
    // The end of the text counts as the terminator.
    if ((char)c1 == 0 || (char)c2 == 0)
        found = text;
    return found;
}

char* UTF8ToASCII(const char* text)
{
    if (!text || !*text)
        return nullptr;
    char* r = (char*)MemoryManager::Alloc(strlen(text) + 1, __FILE__, __LINE__, false);
    if (!r)
        return nullptr;
    char* out = r;
    int size;
    for (; (size = utf8_char_bytes(text)) > 0; text += size)
        if (size == 1)
            *out++ = *text;
    *out = 0;
    return r;
}

int StringPos(const char* pattern, const char* text)
{
    if (!pattern || !*pattern || !text || !*text)
        return -1;
    const char* at = utf8_strstr(text, pattern);
    if (!at)
        return -1;
    int index = 0;
    for (int size; text < at && (size = utf8_char_bytes(text)) > 0; text += size)
        ++index;
    return index;
}

void String_Copy(char** destination, const char* text, int start, int count)
{
    // NOTE: text may be *destination itself; the copy is made before the old text is freed.
    const char* from = utf8_skip(text, start > 0 ? start : 0);
    const char* to = utf8_skip(from, count > 0 ? count : 0);
    char* r = CopyBytes(from, (size_t)(to - from));
    MemoryManager::Free(*destination);
    *destination = r;
}

void String_Add(char** destination, const char* text)
{
    char* r = KZQSL_AddString(*destination ? *destination : "", text ? text : "");
    MemoryManager::Free(*destination);
    *destination = r;
}
