// 24-bit BMP file images in memory: a 54-byte header, then the rows bottom-up, each pixel the
// first three bytes of the source pixel, each row padded with zeros to a multiple of 4 bytes.
#include "render/ImageCodec.h"

#include "core/MemoryManager.h"

#include <cstring>

namespace {

void Put16(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

} // namespace

uint8_t* CreateBMP(const uint8_t* pixels, int width, int height, int* outLength, int step)
{
    if (outLength)
        *outLength = 0;
    if (!pixels || width <= 0 || height <= 0 || step < 3)
        return nullptr;
    const uint64_t rowSize = ((uint64_t)width * 3 + 3) & ~(uint64_t)3;
    const uint64_t fileSize = 54 + rowSize * (uint64_t)height;
    if (fileSize > INT32_MAX)
        return nullptr;
    auto* bmp = (uint8_t*)KZ_ALLOC((size_t)fileSize, true);
    if (!bmp)
        return nullptr;
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp + 2, (uint32_t)fileSize);
    Put32(bmp + 10, 54);
    Put32(bmp + 14, 40);
    Put32(bmp + 18, (uint32_t)width);
    Put32(bmp + 22, (uint32_t)height);
    Put16(bmp + 26, 1);
    Put16(bmp + 28, 24);
    Put32(bmp + 34, (uint32_t)(rowSize * (uint64_t)height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = pixels + (size_t)(height - 1 - y) * (size_t)width * (size_t)step;
        uint8_t* out = bmp + 54 + (size_t)y * rowSize;
        for (int x = 0; x < width; ++x, in += step, out += 3)
            memcpy(out, in, 3);
    }
    if (outLength)
        *outLength = (int)fileSize;
    return bmp;
}
