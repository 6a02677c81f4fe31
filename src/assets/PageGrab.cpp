// Reading a texture-page entry back from its page texture into an untrimmed 32-bit image.

#include "assets/PageGrab.h"

#include "render/Bitmap.h"
#include "core/MemoryManager.h"
#include "render/Bitmap32.h"
#include "render/RenderTarget.h"
#include "render/TextureTable.h"

#include <cstring>
#include <memory>

int PageEntry_Scale(const KZTPageEntry* entry)
{
    // NOTE: a page wider than its crop (ratio 0) or an entry of width 0 would divide by zero
    // below; such entries count as unscaled.
    const int scale = entry->w > 0 ? (int)((float)entry->cropWidth / (float)entry->w) : 1;
    return scale < 1 ? 1 : scale;
}

CBitmap32* PageEntry_Grab(const KZTPageEntry* entry)
{
    const KZTPageEntry e = *entry;
    const STextureEntry* page = TPageEntry_Page(entry);
    if (!page || e.w <= 0 || e.h <= 0)
        return nullptr;
    uint8_t* rows = Graphics::Texture_GrabRect(page->texture, e.x, e.y, e.w, e.h);
    if (!rows)
        return nullptr;
    const int scale = PageEntry_Scale(entry);
    const int w = e.untrimmedWidth / scale, h = e.untrimmedHeight / scale;
    const int left = e.xOffset / scale, top = e.yOffset / scale;
    std::unique_ptr<IBitmap> image(IBitmap::Create());
    image->SetPixelFormat(7);
    image->SetWidth(w > 0 ? w : 1);
    image->SetHeight(h > 0 ? h : 1);
    uint8_t* pixels = nullptr;
    int stride = 0;
    void* token = image->LockBits(0, &pixels, &stride);
    memset(pixels, 0, (size_t)stride * (size_t)image->GetHeight());
    // Only what lies inside the untrimmed image is copied (the entry is outside input).
    const int from = left < 0 ? -left : 0;
    const int to = left + e.w > image->GetWidth() ? image->GetWidth() - left : e.w;
    for (int y = 0; y < e.h && to > from; ++y) {
        const int dy = top + y;
        if (dy >= 0 && dy < image->GetHeight())
            memcpy(pixels + (size_t)dy * stride + (size_t)(left + from) * 4, rows + ((size_t)y * e.w + from) * 4,
                   (size_t)(to - from) * 4);
    }
    image->UnlockBits(token);
    MemoryManager::Free(rows);
    return new CBitmap32(image.get(), false, false, true);
}
