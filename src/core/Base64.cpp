// Base64 encoding and decoding. The decoder is deliberately forgiving, because the texts it
// reads come from files and buffers written by older runners: it accepts a missing pad, and it
// stops quietly at the first character that cannot belong to the text (a line break, a zero
// byte, '='), leaving the caller's parser to judge what was decoded.
#include "core/Base64.h"

#include <cctype>
#include <cstdint>
#include <cstring>

const char base64_chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace {

// The key of DecodeString.
constexpr unsigned char SCRAMBLE_KEY = 0x5A;
constexpr size_t SCRAMBLE_SIZE = 2048;

bool IsBase64(unsigned char c) { return isalnum(c) || c == '+' || c == '/'; }

// The 6-bit value of an accepted character; 255 for a letter or digit the locale accepts that
// is not in the alphabet (it can only happen outside the "C" locale).
unsigned char ValueOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return (unsigned char)(c - 'A');
    if (c >= 'a' && c <= 'z')
        return (unsigned char)(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return (unsigned char)(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 255;
}

} // namespace

void base64_encode(const void* data, size_t length, char* out)
{
    const unsigned char* in = (const unsigned char*)data;
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = in[i], b1 = in[i + 1], b2 = in[i + 2];
        out[o++] = base64_chars[b0 >> 2];
        out[o++] = base64_chars[((b0 & 3) << 4) | (b1 >> 4)];
        out[o++] = base64_chars[((b1 & 15) << 2) | (b2 >> 6)];
        out[o++] = base64_chars[b2 & 63];
    }
    const size_t rest = length - i;
    if (rest > 0) {
        const unsigned b0 = in[i], b1 = rest > 1 ? in[i + 1] : 0;
        out[o++] = base64_chars[b0 >> 2];
        out[o++] = base64_chars[((b0 & 3) << 4) | (b1 >> 4)];
        out[o++] = rest > 1 ? base64_chars[(b1 & 15) << 2] : '=';
        out[o++] = '=';
    }
    out[o] = '\0';
}

size_t base64_decode(const char* text, size_t outSize, unsigned char* out, bool terminate)
{
    if (!text || !out || outSize == 0)
        return 0;
    const size_t limit = outSize - 1;
    size_t written = 0;
    auto put = [&](unsigned v) {
        if (written < limit)
            out[written++] = (unsigned char)v;
    };
    const unsigned char* p = (const unsigned char*)text;
    for (;;) {
        unsigned char v[4];
        int k = 0;
        while (k < 4 && *p && *p != '=' && IsBase64(*p))
            v[k++] = ValueOf(*p++);
        if (k >= 2)
            put(((unsigned)v[0] << 2) | (v[1] >> 4));
        if (k >= 3)
            put(((unsigned)(v[1] & 15) << 4) | (v[2] >> 2));
        if (k == 4)
            put(((unsigned)(v[2] & 3) << 6) | v[3]);
        if (k < 4)
            break;
    }
    if (terminate && written < limit)
        out[written] = '\0';
    return written;
}

const char* DecodeString(const char* text)
{
    static char s_buffers[4][SCRAMBLE_SIZE];
    static int s_next = 0;
    char* out = s_buffers[s_next];
    s_next = (s_next + 1) & 3;
    size_t n = 0;
    if (text) {
        for (; text[n] && n < SCRAMBLE_SIZE - 1; ++n)
            out[n] = (char)((unsigned char)text[n] ^ SCRAMBLE_KEY);
    }
    out[n] = '\0';
    return out;
}

char* RemoveQuotes(char* text)
{
    if (text) {
        for (char* p = text; *p; ++p)
            if (*p == '"')
                *p = ' ';
    }
    return text;
}
