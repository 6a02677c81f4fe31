// MD5 (RFC 1321): used for the checksums of saved maps and buffers. Written from the published
// algorithm: 64-byte blocks, four rounds of sixteen steps, little-endian words throughout.
#include "core/MD5.h"

#include <cstring>

namespace {

inline uint32_t Rotl(uint32_t x, int s)
{
    return (x << s) | (x >> (32 - s));
}

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// The sine table of RFC 1321: floor(abs(sin(i + 1)) * 2^32).
const uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Shift amounts per round, four per round repeated.
const int kS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void Transform(uint32_t state[4], const unsigned char block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = static_cast<uint32_t>(block[4 * i]) | (static_cast<uint32_t>(block[4 * i + 1]) << 8) |
               (static_cast<uint32_t>(block[4 * i + 2]) << 16) |
               (static_cast<uint32_t>(block[4 * i + 3]) << 24);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        uint32_t f;
        int k;
        switch (round) {
        case 0:
            f = F(b, c, d);
            k = step;
            break;
        case 1:
            f = G(b, c, d);
            k = (5 * step + 1) & 15;
            break;
        case 2:
            f = H(b, c, d);
            k = (3 * step + 5) & 15;
            break;
        default:
            f = I(b, c, d);
            k = (7 * step) & 15;
            break;
        }
        const uint32_t t = a + f + x[k] + kT[step];
        a = d;
        d = c;
        c = b;
        b = b + Rotl(t, kS[round][step & 3]);
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void MD5Init(MD5_CTX* ctx)
{
    ctx->count[0] = ctx->count[1] = 0;
    ctx->state[0] = 0x67452301u;
    ctx->state[1] = 0xefcdab89u;
    ctx->state[2] = 0x98badcfeu;
    ctx->state[3] = 0x10325476u;
    memset(ctx->buffer, 0, sizeof(ctx->buffer));
    memset(ctx->digest, 0, sizeof(ctx->digest));
}

void MD5Update(MD5_CTX* ctx, const unsigned char* bytes, unsigned int count)
{
    if (bytes == nullptr || count == 0) {
        return;
    }
    unsigned int held = (ctx->count[0] >> 3) & 63;
    const uint32_t bitsLow = ctx->count[0] + (static_cast<uint32_t>(count) << 3);
    if (bitsLow < ctx->count[0]) {
        ++ctx->count[1];
    }
    ctx->count[0] = bitsLow;
    ctx->count[1] += static_cast<uint32_t>(count) >> 29;

    while (count > 0) {
        const unsigned int take = count < 64 - held ? count : 64 - held;
        memcpy(ctx->buffer + held, bytes, take);
        held += take;
        bytes += take;
        count -= take;
        if (held == 64) {
            Transform(ctx->state, ctx->buffer);
            held = 0;
        }
    }
}

void MD5Final(MD5_CTX* ctx)
{
    unsigned char lengthBytes[8];
    for (int i = 0; i < 4; ++i) {
        lengthBytes[i] = static_cast<unsigned char>(ctx->count[0] >> (8 * i));
        lengthBytes[4 + i] = static_cast<unsigned char>(ctx->count[1] >> (8 * i));
    }
    // 0x80, then zeros up to 56 bytes modulo 64, then the bit length.
    static const unsigned char kPadding[64] = {0x80};
    const unsigned int held = (ctx->count[0] >> 3) & 63;
    const unsigned int padLen = held < 56 ? 56 - held : 120 - held;
    MD5Update(ctx, kPadding, padLen);
    MD5Update(ctx, lengthBytes, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            ctx->digest[4 * i + j] = static_cast<unsigned char>(ctx->state[i] >> (8 * j));
        }
    }
}
