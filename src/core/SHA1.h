// SHA-1 message digest (FIPS 180-1) with a streaming interface: SHA1Reset, SHA1Input...,
// SHA1Result; the digest is then the five words of Intermediate_Hash.
#pragma once

#include <cstdint>

struct SHA1Context {
    uint32_t Intermediate_Hash[5]; // chaining words; the digest after SHA1Result
    uint32_t Length_Low;           // message length in bits, low word
    uint32_t Length_High;          // message length in bits, high word
    unsigned char Message_Block[64];
    int Message_Block_Index;       // bytes held in Message_Block
    int Computed;                  // the digest has been computed
    int Corrupted;                 // input after the result, or a length overflow
};

// Starts a digest: length 0, flags cleared, the initial chaining words.
void SHA1Reset(SHA1Context* ctx);
// Adds count bytes; input after the result or to a corrupted context marks it corrupted.
void SHA1Input(SHA1Context* ctx, const unsigned char* bytes, unsigned int count);
// Pads and finishes once; 1 with the digest in Intermediate_Hash, 0 when corrupted.
int SHA1Result(SHA1Context* ctx);
