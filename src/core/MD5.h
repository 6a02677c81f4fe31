// MD5 message digest (RFC 1321) with a streaming interface: MD5Init, MD5Update..., MD5Final.
// The rounds are libcrypto's; every MD5Init must be finished with MD5Final, which releases the
// library's context.
#pragma once

#include <cstdint>

struct MD5_CTX {
    void* evp;                // libcrypto's digest context while a digest is open, else null
    unsigned char digest[16]; // the result, filled by MD5Final
};

// Starts a digest: length 0.
void MD5Init(MD5_CTX* ctx);
// Adds count bytes.
void MD5Update(MD5_CTX* ctx, const unsigned char* bytes, unsigned int count);
// Pads, finishes and stores the 16-byte digest in ctx->digest.
void MD5Final(MD5_CTX* ctx);
