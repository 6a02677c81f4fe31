// Byte buffers: copying a surface's pixels into a buffer and back. Both check that the whole
// pixel block fits in the buffer before touching either side.

#include "containers/Buffer.h"

#include "core/MemoryManager.h"
#include "render/RenderTarget.h"
#include "render/Surface.h"
#include "render/TextureTable.h"

#include <cstring>

void IBuffer::GetSurface(int surface, int mode, int offset, int rowGap)
{
    (void)mode; // the platform reads every surface the same way
    if (!GR_Surface_Exists(surface) || offset < 0 || rowGap < 0)
        return;
    const int64_t w = GR_Surface_Get_Width(surface);
    const int64_t h = GR_Surface_Get_Height(surface);
    if (w <= 0 || h <= 0 || offset + h * (w * 4 + rowGap) - rowGap > m_Size)
        return;
    uint8_t* pixels = Graphics::Surface_GrabRect(GR_Texture_Get_Surface(GR_Surface_Get_Texture(surface)), 0, 0,
                                                 (int)w, (int)h);
    if (!pixels)
        return;
    uint8_t* dst = m_pData + offset;
    for (int64_t row = 0; row < h; ++row) {
        memcpy(dst, pixels + row * w * 4, (size_t)(w * 4));
        dst += w * 4 + rowGap;
    }
    MemoryManager::Free(pixels);
    RaiseUsedSize(offset + h * (w * 4 + rowGap) - rowGap);
}

void IBuffer::SetSurface(int surface, int offset, int rowGap)
{
    (void)rowGap; // the pixels are read as one block
    if (!GR_Surface_Exists(surface) || offset < 0)
        return;
    const int64_t w = GR_Surface_Get_Width(surface);
    const int64_t h = GR_Surface_Get_Height(surface);
    if (w <= 0 || h <= 0 || offset + w * h * 4 > m_Size)
        return;
    Graphics::Surface_SetRect(m_pData + offset, GR_Texture_Get_Surface(GR_Surface_Get_Texture(surface)), 0, 0, (int)w,
                              (int)h);
}
