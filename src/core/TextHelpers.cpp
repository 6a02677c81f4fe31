// Text helpers that the C library of this platform lacks or that the runner defines its own way.
// Case changes map ASCII letters only, so results never depend on the process locale.
#include "core/TextHelpers.h"

#include "core/MemoryManager.h"

#include <climits>
#include <cmath>
#include <cstring>

char* _itoa(int value, char* buffer, int radix)
{
    // Indexed at 35 + remainder, so the negative remainders of negative values pick the right digit
    // and the lowest int needs no negation.
    static const char kDigits[] = "zyxwvutsrqponmlkjihgfedcba9876543210123456789abcdefghijklmnopqrstuvwxyz";
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    char* p = buffer;
    int v = value;
    do {
        *p++ = kDigits[35 + v % radix];
        v /= radix;
    } while (v != 0);
    if (value < 0)
        *p++ = '-';
    *p = '\0';
    for (char *lo = buffer, *hi = p - 1; lo < hi; ++lo, --hi) {
        char c = *lo;
        *lo = *hi;
        *hi = c;
    }
    return buffer;
}

char* kzitoa(int value, char* buffer, int radix)
{
    return _itoa(value, buffer, radix);
}

char* strlwr(char* text)
{
    for (char* p = text; p && *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = (char)(*p - 'A' + 'a');
    return text;
}

char* strupr(char* text)
{
    for (char* p = text; p && *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = (char)(*p - 'a' + 'A');
    return text;
}

int Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= (double)INT_MAX)
        return INT_MAX;
    if (value <= (double)INT_MIN)
        return INT_MIN;
    return (int)value;
}

int Pos(const char* pattern, const char* text)
{
    if (!pattern || !text)
        return 0;
    const char* found = strstr(text, pattern);
    return found ? (int)(found - text) + 1 : 0;
}

static bool IsTrimmed(char c)
{
    return (signed char)c < 33;
}

void Trim(char** out, const char* text)
{
    MemoryManager::Free(*out);
    *out = nullptr;
    if (!text)
        return;
    const char* start = text;
    while (*start && IsTrimmed(*start))
        ++start;
    const char* end = start + strlen(start);
    while (end > start && IsTrimmed(end[-1]))
        --end;
    size_t n = (size_t)(end - start);
    char* copy = static_cast<char*>(KZ_ALLOC(n + 1, false));
    if (!copy)
        return;
    memcpy(copy, start, n);
    copy[n] = '\0';
    *out = copy;
}

void FINALIZE_All() {}
