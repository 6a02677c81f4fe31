// SHA-1 message digest (FIPS 180-1) with a streaming interface: SHA1Reset, SHA1Input...,
// SHA1Result; the digest is then the five words of Intermediate_Hash. The rounds are
// libcrypto's; every SHA1Reset must be finished with SHA1Result, which releases the library's
// context.
#pragma once

#include <cstdint>

struct SHA1Context {
    uint32_t Intermediate_Hash[5]; // the digest after SHA1Result, as five big-endian words
    void* evp;                     // libcrypto's digest context while a digest is open, else null
    int Computed;                  // the digest has been computed
    int Corrupted;                 // input after the result, or a library failure
};

// Starts a digest: length 0, flags cleared.
void SHA1Reset(SHA1Context* ctx);
// Adds count bytes; input after the result or to a corrupted context marks it corrupted.
void SHA1Input(SHA1Context* ctx, const unsigned char* bytes, unsigned int count);
// Pads and finishes once; 1 with the digest in Intermediate_Hash, 0 when corrupted.
int SHA1Result(SHA1Context* ctx);
