// Decoding an image in memory with one of the JPEG or GIF readers and handing the pixels on,
// shared by the run-time loaders of sprites and backgrounds.
#pragma once

#include "core/MemoryManager.h"

#include <cstddef>
#include <cstdint>

// A reader of ImageCodec.h that returns a memory-manager block of 32-bit pixels.
typedef uint8_t* (*FImageReader)(const uint8_t* data, size_t length, int* width, int* height, bool unused);

// Decodes length bytes with read and calls use(pixels, width, height); false when they do not
// decode. The pixels are released afterwards.
template <typename Use> bool DecodeImage(FImageReader read, const uint8_t* data, int length, Use use)
{
    int w = 0, h = 0;
    uint8_t* pixels = read(data, (size_t)length, &w, &h, false);
    if (!pixels)
        return false;
    use((const uint32_t*)pixels, w, h);
    MemoryManager::Free(pixels);
    return true;
}
