// Reads one pixel of a surface back from its texture.
#pragma once

#include "core/MemoryManager.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

#include <array>
#include <cstdint>

// The RGBA bytes at (x, y) of surface id; all zero when nothing can be read.
inline std::array<uint8_t, 4> ReadSurfacePixel(int id, int x, int y)
{
    uint8_t* p = Graphics::Surface_GrabRect(GR_Texture_Get_Surface(GR_Surface_Get_Texture(id)), x, y, 1, 1);
    std::array<uint8_t, 4> rgba{};
    if (p)
        rgba = {p[0], p[1], p[2], p[3]};
    MemoryManager::Free(p);
    return rgba;
}
