// The loaded data file's bounds and the checked reads every chunk reader uses.
// TODO(issue 7): placeholder until the data file loader exists.

#include "gameloop/DataFile.h"

#include <cstring>

// Turns file offsets into pointers checked against two shared bounds, and decodes little-endian
// words. WAD_Span and WAD_Text both go through WAD_At, which holds the range rule; WAD_Int and
// WAD_Float check nothing, so their caller must already have four readable bytes at p.
const uint8_t* g_pWADBaseAddress = nullptr;
const uint8_t* g_pWADEndAddress = nullptr;

const uint8_t* WAD_At(uint32_t off, uint32_t size)
{
    if (off == 0 || !g_pWADBaseAddress || g_pWADEndAddress <= g_pWADBaseAddress)
        return nullptr;
    uint64_t length = (uint64_t)(g_pWADEndAddress - g_pWADBaseAddress);
    // Summed in 64 bits: in 32 bits, off 0xFFFFFFFF with size 2 would wrap to 1 and pass.
    if ((uint64_t)off + size > length)
        return nullptr;
    return g_pWADBaseAddress + off;
}

const char* WAD_Text(uint32_t off)
{
    const uint8_t* p = WAD_At(off, 1);
    if (!p)
        return nullptr;
    if (!memchr(p, 0, (size_t)(g_pWADEndAddress - p)))
        return nullptr;
    return (const char*)p;
}

int32_t WAD_Int(const uint8_t* p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

const uint8_t* WAD_Span(uint32_t off, uint64_t size)
{
    if (size > UINT32_MAX)
        return nullptr;
    return WAD_At(off, (uint32_t)size);
}

float WAD_Float(const uint8_t* p)
{
    uint32_t bits = (uint32_t)WAD_Int(p);
    float f;
    memcpy(&f, &bits, sizeof f);
    return f;
}
