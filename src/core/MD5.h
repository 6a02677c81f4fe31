// MD5 message digest (RFC 1321) with a streaming interface: MD5Init, MD5Update..., MD5Final.
#pragma once

#include <cstdint>

struct MD5_CTX {
    uint32_t count[2];       // message length in bits, low word first
    uint32_t state[4];       // the four chaining words
    unsigned char buffer[64]; // bytes of the block being filled
    unsigned char digest[16]; // the result, filled by MD5Final
};

// Starts a digest: length 0, the initial chaining words.
void MD5Init(MD5_CTX* ctx);
// Adds count bytes; every full 64-byte block is compressed at once.
void MD5Update(MD5_CTX* ctx, const unsigned char* bytes, unsigned int count);
// Pads, compresses the last block and stores the 16-byte digest in ctx->digest.
void MD5Final(MD5_CTX* ctx);
