// Text operations of the string script functions. Characters are found with the UTF-8 helpers;
// the bytes of untouched characters are copied as they are (never decoded and re-encoded), so
// malformed text passes through unchanged. Results are built in a growable block that refuses
// to grow past what a script string can hold, so a large repeat count or field width fails
// cleanly instead of overflowing.

#include "containers/functions/StringEdit.h"

#include "core/MemoryManager.h"
#include "core/Utf8.h"

#include <cstdio>
#include <cstring>

namespace {

// A growable memory-manager text; once an append fails it stays failed.
class CTextBuilder {
public:
    CTextBuilder() = default;
    CTextBuilder(const CTextBuilder&) = delete;
    CTextBuilder& operator=(const CTextBuilder&) = delete;
    ~CTextBuilder() { MemoryManager::Free(m_text); }

    // Makes room for n more bytes and the terminator.
    bool Reserve(int64_t n)
    {
        if (m_failed)
            return false;
        if (n < 0 || n > STRING_MAX_BYTES - m_length) {
            m_failed = true;
            return false;
        }
        int64_t need = m_length + n + 1;
        if (need <= m_capacity)
            return true;
        int64_t cap = m_capacity + m_capacity / 2;
        if (cap < need)
            cap = need;
        if (cap > STRING_MAX_BYTES + 1)
            cap = STRING_MAX_BYTES + 1;
        char* grown = (char*)MemoryManager::ReAlloc(m_text, (size_t)cap, __FILE__, __LINE__, false);
        if (!grown) {
            m_failed = true;
            return false;
        }
        m_text = grown;
        m_capacity = cap;
        return true;
    }
    void Append(const char* bytes, int64_t n)
    {
        if (n <= 0 || !Reserve(n))
            return;
        memcpy(m_text + m_length, bytes, (size_t)n);
        m_length += n;
    }
    void Append(const char* from, const char* to) { Append(from, (int64_t)(to - from)); }
    void AppendChar(uint32_t cp)
    {
        char bytes[4];
        char* end = bytes;
        utf8_add_char(&end, cp);
        Append(bytes, end);
    }
    // Hands the terminated block over; null when an append failed.
    char* Take(int32_t* size)
    {
        *size = 0;
        if (!Reserve(0))
            return nullptr;
        m_text[m_length] = 0;
        char* r = m_text;
        *size = (int32_t)m_length;
        m_text = nullptr;
        m_length = m_capacity = 0;
        return r;
    }

private:
    char* m_text = nullptr;
    int64_t m_length = 0;
    int64_t m_capacity = 0;
    bool m_failed = false;
};

const char* OrEmpty(const char* text) { return text ? text : ""; }

// The whole text copied.
char* CopyAll(const char* text, int32_t* size)
{
    CTextBuilder b;
    b.Append(text, (int64_t)strlen(text));
    return b.Take(size);
}

// The position of 1-based character index, an index below 1 counting as 1.
const char* CharPos(const char* text, int32_t index) { return utf8_skip(text, index > 1 ? (int64_t)index - 1 : 0); }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

char* StringEdit_ValueText(const RValue* value, int32_t* size)
{
    int capacity = 256;
    char* buffer = (char*)MemoryManager::Alloc((size_t)capacity, __FILE__, __LINE__, false);
    *size = 0;
    if (!buffer)
        return nullptr;
    buffer[0] = 0;
    char* cursor = buffer;
    STRING_RValue(&cursor, &buffer, &capacity, value);
    *size = (int32_t)(cursor - buffer);
    return buffer;
}

char* StringEdit_Format(double value, int32_t total, int32_t decimals, int32_t* size)
{
    *size = 0;
    int64_t width = (int64_t)total + decimals;
    int precision = decimals > 0 ? decimals : 0;
    if (width < -STRING_MAX_BYTES || width > STRING_MAX_BYTES)
        return nullptr;
    // Measured first, so any width or number of digits is held whole.
    int n = snprintf(nullptr, 0, "%*.*f", (int)width, precision, value);
    if (n < 0)
        return nullptr;
    CTextBuilder b;
    if (!b.Reserve(n))
        return nullptr;
    char* text = b.Take(size);
    snprintf(text, (size_t)n + 1, "%*.*f", (int)width, precision, value);
    *size = n;
    return text;
}

int32_t StringEdit_Chr(int32_t code, char out[8])
{
    uint32_t cp = code < 128 ? (uint32_t)code & 0x7F : (uint32_t)code;
    char* end = out;
    if (cp != 0)
        utf8_add_char(&end, cp);
    *end = 0;
    return (int32_t)(end - out);
}

char* StringEdit_Copy(const char* text, int32_t index, int32_t count, int32_t* size)
{
    const char* from = CharPos(OrEmpty(text), index);
    const char* to = utf8_skip(from, count > 0 ? count : 0);
    CTextBuilder b;
    b.Append(from, to);
    return b.Take(size);
}

char* StringEdit_CharAt(const char* text, int32_t index, int32_t* size)
{
    const char* at = CharPos(OrEmpty(text), index);
    CTextBuilder b;
    b.Append(at, utf8_char_bytes(at));
    return b.Take(size);
}

int32_t StringEdit_OrdAt(const char* text, int32_t index)
{
    const char* at = CharPos(OrEmpty(text), index);
    if (utf8_char_bytes(at) == 0)
        return -1;
    return (int32_t)utf8_extract_char(&at);
}

int32_t StringEdit_ByteAt(const char* text, int32_t index)
{
    text = OrEmpty(text);
    size_t n = strlen(text);
    if (n == 0)
        return 0;
    size_t i = index < 1 ? 1 : ((size_t)index > n ? n : (size_t)index);
    return (int8_t)text[i - 1];
}

char* StringEdit_SetByteAt(const char* text, int32_t index, int32_t byte, int32_t* size, bool* inRange)
{
    text = OrEmpty(text);
    size_t n = strlen(text);
    *inRange = index >= 1 && (size_t)index <= n;
    char* r = CopyAll(text, size);
    if (r && *inRange) {
        r[index - 1] = (char)(byte & 0xFF);
        *size = (int32_t)strlen(r); // a zero byte ends the text there
    }
    return r;
}

char* StringEdit_Delete(const char* text, int32_t index, int32_t count, int32_t* size)
{
    text = OrEmpty(text);
    int32_t n = utf8_strlen(text);
    if (index < 1 || index > n || count <= 0)
        return CopyAll(text, size);
    const char* from = utf8_skip(text, (int64_t)index - 1);
    const char* to = utf8_skip(from, count); // stops at the end: the count is cut to what is left
    CTextBuilder b;
    b.Append(text, from);
    b.Append(to, (int64_t)strlen(to));
    return b.Take(size);
}

char* StringEdit_Insert(const char* sub, const char* text, int32_t index, int32_t* size)
{
    sub = OrEmpty(sub);
    text = OrEmpty(text);
    const char* end = text + strlen(text);
    const char* at = index > utf8_strlen(text) ? end : CharPos(text, index);
    CTextBuilder b;
    b.Append(text, at);
    b.Append(sub, (int64_t)strlen(sub));
    b.Append(at, end);
    return b.Take(size);
}

char* StringEdit_ChangeCase(const char* text, bool upper, int32_t* size)
{
    text = OrEmpty(text);
    CTextBuilder b;
    int bytes;
    for (; (bytes = utf8_char_bytes(text)) > 0; text += bytes) {
        const char* at = text;
        uint32_t cp = utf8_extract_char(&at);
        uint32_t mapped = upper ? utf8_to_upper(cp) : utf8_to_lower(cp);
        if (mapped == cp)
            b.Append(text, bytes);
        else
            b.AppendChar(mapped);
    }
    b.Append(text, (int64_t)strlen(text)); // a character cut short by the end stays as it was
    return b.Take(size);
}

char* StringEdit_Repeat(const char* text, int32_t n, int32_t* size)
{
    text = OrEmpty(text);
    int64_t length = (int64_t)strlen(text);
    CTextBuilder b;
    if (n > 0 && length > 0) {
        if (length > STRING_MAX_BYTES / n || !b.Reserve(length * n)) {
            *size = 0;
            return nullptr;
        }
        for (int32_t i = 0; i < n; ++i)
            b.Append(text, length);
    }
    return b.Take(size);
}

char* StringEdit_Keep(const char* text, int classes, int32_t* size)
{
    text = OrEmpty(text);
    CTextBuilder b;
    int bytes;
    for (; (bytes = utf8_char_bytes(text)) > 0; text += bytes) {
        if (bytes != 1)
            continue;
        if (((classes & STRING_KEEP_LETTERS) && IsLetter(*text)) || ((classes & STRING_KEEP_DIGITS) && IsDigit(*text)))
            b.Append(text, 1);
    }
    return b.Take(size);
}

char* StringEdit_Replace(const char* text, const char* from, const char* to, bool all, int32_t* size)
{
    text = OrEmpty(text);
    from = OrEmpty(from);
    to = OrEmpty(to);
    // NOTE: an old text of bytes but no characters (a character cut short by its end) counts as
    // empty; it would match everywhere without moving the scan on.
    int n = utf8_strlen(from);
    if (!*text || n == 0)
        return CopyAll(text, size);
    int64_t toLength = (int64_t)strlen(to);
    CTextBuilder b;
    const char* kept = text; // start of the text not yet copied
    const char* at = text;
    int bytes;
    while ((bytes = utf8_char_bytes(at)) > 0) {
        if (utf8_strncmp(at, from, n) != 0) {
            at += bytes;
            continue;
        }
        b.Append(kept, at);
        b.Append(to, toLength);
        at = kept = utf8_skip(at, n); // replaced text is never scanned again
        if (!all)
            break;
    }
    b.Append(kept, (int64_t)strlen(kept));
    return b.Take(size);
}

int64_t StringEdit_Count(const char* sub, const char* text)
{
    text = OrEmpty(text);
    sub = OrEmpty(sub);
    if (!*sub)
        return utf8_strlen(text);
    int n = utf8_strlen(sub);
    int64_t count = 0;
    int bytes;
    for (; (bytes = utf8_char_bytes(text)) > 0; text += bytes)
        if (utf8_strncmp(text, sub, n) == 0)
            ++count; // the scan goes on one character later, so overlapping matches count
    return count;
}

char* StringEdit_HashToNewline(const char* text, int32_t* size)
{
    text = OrEmpty(text);
    CTextBuilder b;
    char previous = 0;
    int bytes;
    for (; (bytes = utf8_char_bytes(text)) > 0; text += bytes) {
        if (*text == '#' && previous != '\\')
            b.Append("\r\n", 2);
        else
            b.Append(text, bytes);
        previous = bytes == 1 ? *text : 0;
    }
    b.Append(text, (int64_t)strlen(text));
    return b.Take(size);
}
