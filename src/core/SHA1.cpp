// SHA-1 (FIPS 180-1): used for the checksums of buffers. Written from the published algorithm:
// 64-byte blocks, an 80-word message schedule, big-endian words and length.
#include "core/SHA1.h"

#include <cstring>

namespace {

inline uint32_t Rotl(uint32_t x, int s)
{
    return (x << s) | (x >> (32 - s));
}

void SHA1ProcessMessageBlock(SHA1Context* ctx)
{
    uint32_t w[80];
    const unsigned char* b = ctx->Message_Block;
    for (int t = 0; t < 16; ++t) {
        w[t] = (static_cast<uint32_t>(b[4 * t]) << 24) | (static_cast<uint32_t>(b[4 * t + 1]) << 16) |
               (static_cast<uint32_t>(b[4 * t + 2]) << 8) | static_cast<uint32_t>(b[4 * t + 3]);
    }
    for (int t = 16; t < 80; ++t) {
        w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
    uint32_t a = ctx->Intermediate_Hash[0], bb = ctx->Intermediate_Hash[1],
             c = ctx->Intermediate_Hash[2], d = ctx->Intermediate_Hash[3],
             e = ctx->Intermediate_Hash[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (bb & c) | (~bb & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = bb ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (bb & c) | (bb & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = bb ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t temp = Rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = Rotl(bb, 30);
        bb = a;
        a = temp;
    }
    ctx->Intermediate_Hash[0] += a;
    ctx->Intermediate_Hash[1] += bb;
    ctx->Intermediate_Hash[2] += c;
    ctx->Intermediate_Hash[3] += d;
    ctx->Intermediate_Hash[4] += e;
    ctx->Message_Block_Index = 0;
}

// 0x80, zeros, and the 64-bit bit length big-endian in the last eight bytes of a block.
void SHA1PadMessage(SHA1Context* ctx)
{
    int i = ctx->Message_Block_Index;
    ctx->Message_Block[i++] = 0x80;
    if (i > 56) {
        memset(ctx->Message_Block + i, 0, 64 - i);
        SHA1ProcessMessageBlock(ctx);
        i = 0;
    }
    memset(ctx->Message_Block + i, 0, 56 - i);
    for (int j = 0; j < 4; ++j) {
        ctx->Message_Block[56 + j] = static_cast<unsigned char>(ctx->Length_High >> (24 - 8 * j));
        ctx->Message_Block[60 + j] = static_cast<unsigned char>(ctx->Length_Low >> (24 - 8 * j));
    }
    SHA1ProcessMessageBlock(ctx);
}

} // namespace

void SHA1Reset(SHA1Context* ctx)
{
    ctx->Length_Low = 0;
    ctx->Length_High = 0;
    ctx->Message_Block_Index = 0;
    ctx->Computed = 0;
    ctx->Corrupted = 0;
    memset(ctx->Message_Block, 0, sizeof(ctx->Message_Block));
    ctx->Intermediate_Hash[0] = 0x67452301u;
    ctx->Intermediate_Hash[1] = 0xEFCDAB89u;
    ctx->Intermediate_Hash[2] = 0x98BADCFEu;
    ctx->Intermediate_Hash[3] = 0x10325476u;
    ctx->Intermediate_Hash[4] = 0xC3D2E1F0u;
}

void SHA1Input(SHA1Context* ctx, const unsigned char* bytes, unsigned int count)
{
    if (count == 0) {
        return;
    }
    if (bytes == nullptr || ctx->Computed || ctx->Corrupted) {
        ctx->Corrupted = 1;
        return;
    }
    while (count-- > 0 && !ctx->Corrupted) {
        ctx->Message_Block[ctx->Message_Block_Index++] = *bytes++;
        ctx->Length_Low += 8;
        if (ctx->Length_Low == 0) {
            ++ctx->Length_High;
            if (ctx->Length_High == 0) {
                ctx->Corrupted = 1; // more than 2^64 bits
            }
        }
        if (ctx->Message_Block_Index == 64) {
            SHA1ProcessMessageBlock(ctx);
        }
    }
}

int SHA1Result(SHA1Context* ctx)
{
    if (ctx->Corrupted) {
        return 0;
    }
    if (!ctx->Computed) {
        SHA1PadMessage(ctx);
        memset(ctx->Message_Block, 0, sizeof(ctx->Message_Block));
        ctx->Length_Low = 0;
        ctx->Length_High = 0;
        ctx->Computed = 1;
    }
    return 1;
}
