// The string hash of CHashMap: MurmurHash3, x86 32-bit variant, written from the published
// algorithm (blocks of four little-endian bytes, tail, final avalanche).
#include "core/HashMap.h"

#include <cstring>

namespace {

inline uint32_t Rotl32(uint32_t x, int r)
{
    // r must stay between 1 and 31, since a shift by 32 is undefined; the callers here pass 13 and
    // 15.
    return (x << r) | (x >> (32 - r));
}

inline uint32_t LoadLE32(const unsigned char* p)
{
    // Reading byte by byte needs no alignment and gives the same hash on any host: bytes 01 02 03
    // 04 give 0x04030201.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

uint32_t MurmurHash3_x86_32(const void* data, int len, uint32_t seed)
{
    const uint32_t c1 = 0xcc9e2d51u;
    const uint32_t c2 = 0x1b873593u;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A negative length would still select a tail case below (-1 & 3 is 3) and read bytes.
    if (len < 0) {
        len = 0;
    }
    const int nblocks = len / 4;
    uint32_t h = seed;

    for (int b = 0; b < nblocks; ++b) {
        uint32_t k = LoadLE32(bytes + 4 * b);
        k *= c1;
        k = Rotl32(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl32(h, 13);
        h = h * 5 + 0xe6546b64u;
    }

    const unsigned char* tail = bytes + 4 * nblocks;
    uint32_t k = 0;
    // With len 7, one block is mixed above and bytes 4 to 6 fall through here into k.
    switch (len & 3) {
    case 3:
        k ^= static_cast<uint32_t>(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= static_cast<uint32_t>(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = Rotl32(k, 15);
        k *= c2;
        h ^= k;
        break;
    default:
        break;
    }

    // Zero bytes in the tail leave k unchanged, so only the length separates "a" from "a" plus a
    // zero byte.
    h ^= static_cast<uint32_t>(len);
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

template <>
uint32_t CHashMapCalculateHash<const char*>(const char* key)
{
    if (key == nullptr) {
        // Length 0 with seed 0 hashes to 0, which CHashMap stores as 1.
        return MurmurHash3_x86_32("", 0, 0);
    }
    return MurmurHash3_x86_32(key, static_cast<int>(strlen(key)), 0);
}
