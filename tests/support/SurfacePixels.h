// Reads pixels of a surface back from its texture.
#pragma once

#include "core/MemoryManager.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <array>
#include <cstdint>
#include <vector>

// The RGBA bytes of the width x height rectangle at (x, y) of surface id, row by row; empty
// when nothing can be read.
inline std::vector<uint8_t> ReadSurfaceRect(int id, int x, int y, int width, int height)
{
    uint8_t* p = Graphics::Surface_GrabRect(GR_Texture_Get_Surface(GR_Surface_Get_Texture(id)), x, y, width, height);
    std::vector<uint8_t> rgba;
    if (p)
        rgba.assign(p, p + (size_t)width * (size_t)height * 4);
    MemoryManager::Free(p);
    return rgba;
}

// The RGBA bytes at (x, y) of surface id; all zero when nothing can be read.
inline std::array<uint8_t, 4> ReadSurfacePixel(int id, int x, int y)
{
    const std::vector<uint8_t> p = ReadSurfaceRect(id, x, y, 1, 1);
    std::array<uint8_t, 4> rgba{};
    if (!p.empty())
        rgba = {p[0], p[1], p[2], p[3]};
    return rgba;
}
