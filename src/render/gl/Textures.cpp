// Back-end textures: creation from sizes, texture data or pixels, the list of every texture,
// the blank texture, sizes and formats read from texture data headers, and the CPU-side view of
// a texture's pixels. Texture data from the data file are checked against the bytes they were
// given before anything is read past their header: a "RAW " or PVR image that claims more
// pixels than it holds is refused once (logged) and binds the blank texture.
#include "render/Texture.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/PVRTDecompress.h"
#include "render/Graphics.h"
#include "render/ImageCodec.h"
#include "render/RenderTarget.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"
#include "render/gl/GLTextures.h"

#include <cstring>

Texture* Texture::ms_pFirst = nullptr;
Texture* g_pBlankTexture = nullptr;
int MAX_TEXTURE_SIZE = 2048;
int MAX_VIEWPORT_SIZE = 16384;

namespace {

Texture* NewTexture()
{
    auto* t = new Texture();
    t->m_pNext = Texture::ms_pFirst;
    Texture::ms_pFirst = t;
    return t;
}

// Rounds a side up to a power of two, doubling from 1, never past the maximum.
int RoundUp(int n)
{
    int size = 1;
    while (size < n && size < MAX_TEXTURE_SIZE)
        size *= 2;
    return size;
}

// Refuses a source whose header claims more than its bytes hold.
void RefuseSource(Texture* t, const char* kind, uint64_t needed)
{
    rel_csol->Output("ERROR: texture data: %s image of %d x %d needs %llu bytes, only %u given\n", kind,
                     t->m_Width, t->m_Height, (unsigned long long)needed, t->m_SourceLength);
    t->m_bBadSource = true;
}

} // namespace

int Graphics::GetMaxTextureSize() { return MAX_TEXTURE_SIZE; }

int Graphics::GetMaxTargetSize() { return MAX_TEXTURE_SIZE < MAX_VIEWPORT_SIZE ? MAX_TEXTURE_SIZE : MAX_VIEWPORT_SIZE; }

int GetPOW2Size(int n) { return RoundUp(n); }

bool _IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

void _SetTextureNPOTFlags(Texture* t)
{
    if (!_IsPowerOfTwo(t->m_Width) || !_IsPowerOfTwo(t->m_Height))
        t->m_Flags |= eTextureFlag_NotPow2;
}

Texture* Graphics::CreateTexture(int w, int h, int mip, eTextureFlags flags, eTextureFormat format)
{
    Texture* t = NewTexture();
    t->m_Format = format;
    if (w <= 0 || h <= 0) {
        // NOTE: an empty texture counts as uploaded (its names are 0), so it is never uploaded.
        t->m_GLTexture = t->m_Framebuffer = t->m_DepthBuffer = 0;
        return t;
    }
    const bool target = (flags & eTextureFlag_NoScale) != 0;
    const bool exact = target && g_SupportNPOT;
    t->m_Width = exact ? w : RoundUp(w);
    t->m_Height = exact ? h : RoundUp(h);
    t->m_Mip = exact ? 0 : mip;
    t->m_Flags = flags;
    _InvalidateTextureState();
    if (target) {
        GLTexture_Generate(t);
        GLTexture_Define(t, nullptr);
        _SetTextureNPOTFlags(t);
        // A target OpenGL cannot draw into (a side past the maximum) is no texture at all.
        if (!_SetupRenderTargetFBO(t, t->m_Width, t->m_Height)) {
            FreeTexture(t);
            return nullptr;
        }
        return t;
    }
    t->m_pPixelBlock = KZ_ALLOC((size_t)t->m_Width * (size_t)t->m_Height * 4 + 16, false);
    t->m_pPixels = (uint32_t*)t->m_pPixelBlock;
    return t;
}

void _SetTextureInfo(Texture* t)
{
    const uint8_t* d = t->m_pSource;
    const uint32_t n = t->m_SourceLength;
    if (!d || n < 4) {
        if (d)
            t->m_bBadSource = true;
        return;
    }
    if (TextureData_Word(d) == kTextureTagPNG) {
        getTextureInfo(t);
        return;
    }
    if (TextureData_Word(d) == kTextureTagRAW) {
        if (n < kRawHeaderSize) {
            RefuseSource(t, "\"RAW \"", kRawHeaderSize);
            return;
        }
        t->m_Width = (int)TextureData_Word(d + 4);
        t->m_Height = (int)TextureData_Word(d + 8);
        const bool shorts = TextureData_Word(d + 12) == 1;
        t->m_Format = shorts ? eTextureFormat_A4R4G4B4 : eTextureFormat_A8R8G8B8;
        const uint64_t needed =
            kRawHeaderSize + (uint64_t)TextureData_Word(d + 4) * TextureData_Word(d + 8) * (shorts ? 2 : 4);
        if (t->m_Width <= 0 || t->m_Height <= 0 || needed > n)
            RefuseSource(t, "\"RAW \"", needed);
        return;
    }
    if (n >= kPVRHeaderSize && TextureData_Word(d + 44) == kTextureTagPVR) {
        t->m_Height = (int)TextureData_Word(d + 4);
        t->m_Width = (int)TextureData_Word(d + 8);
        t->m_Format = eTextureFormat_A8R8G8B8;
        const size_t data = PVRTCDataSize(TextureData_Word(d + 24) == 2, t->m_Width, t->m_Height);
        const uint64_t needed = (uint64_t)TextureData_Word(d) + data;
        if (data == 0 || TextureData_Word(d) < kPVRHeaderSize || needed > n)
            RefuseSource(t, "PVR", needed);
        else if (!Image_CheckSize(t->m_Width, t->m_Height))
            t->m_bBadSource = true; // its upload decodes it to RGBA, larger than any texture
    }
}

Texture* Graphics::CreateTextureFromFile(const uint8_t* data, uint32_t length, ImageInfo* info,
                                         eTextureFormat format, bool scale)
{
    Texture* t = NewTexture();
    t->m_Format = format;
    t->m_pSource = data;
    t->m_SourceLength = data ? length : 0;
    t->m_Flags = scale ? 0u : (uint32_t)eTextureFlag_NoScale;
    _SetTextureInfo(t);
    if (info) {
        info->width = t->m_Width;
        info->height = t->m_Height;
        info->bpp = t->m_Format == eTextureFormat_A8R8G8B8 ? 32 : 16;
        info->zero = 0;
        info->format = t->m_Format;
    }
    return t;
}

Texture* Graphics::CreateTextureFromData(const uint8_t* pixels, int w, int h, ImageInfo* info, eTextureFormat)
{
    if (info) {
        info->width = GetPOW2Size(w);
        info->height = GetPOW2Size(h);
        info->bpp = 32;
        info->zero = 0;
        info->format = eTextureFormat_A8R8G8B8;
    }
    Texture* t = CreateTexture(w, h, 0, 0, eTextureFormat_A8R8G8B8);
    CopySurface(t, 0, w, h, pixels);
    return t;
}

void Graphics::FreeTexture(Texture* t)
{
    if (!t)
        return;
    if (g_pLastTexture == t) {
        Flush();
        g_pLastTexture = nullptr;
    }
    GLTexture_Forget(t);
    GLTexture_Release(t, true);
    KZ_FREE(t->m_pPixelBlock);
    for (Texture** link = &Texture::ms_pFirst; *link; link = &(*link)->m_pNext)
        if (*link == t) {
            *link = t->m_pNext;
            break;
        }
    delete t;
}

void Graphics::UpdateTexture(Texture* t)
{
    if (t)
        t->m_Flags &= ~eTextureFlag_Dirty;
}

void Graphics::PreLoadTexture(Texture*) {}

void Graphics::SetTexturePriority(Texture*, int) {}

void InitTextureResources()
{
    FreeTextureResources();
    int side = 1;
    while (side < 16 && side < MAX_TEXTURE_SIZE)
        side *= 2;
    g_pBlankTexture = Graphics::CreateTexture(side, side, 0, 0, eTextureFormat_A8R8G8B8);
    if (g_pBlankTexture->m_pPixels)
        memset(g_pBlankTexture->m_pPixels, 0xFF, (size_t)side * side * 4);
}

void FreeTextureResources()
{
    Graphics::FreeTexture(g_pBlankTexture);
    g_pBlankTexture = nullptr;
}

bool getTextureInfo(Texture* t)
{
    kzPNGFile f;
    f.data = t->m_pSource;
    f.length = t->m_SourceLength;
    // A size no texture can take is refused here already, as the decode would refuse it.
    if (!ReadPNGHeader(&f, "getTextureInfo") || !Image_CheckSize(f.width, f.height)) {
        t->m_bBadSource = true;
        return false;
    }
    t->m_Width = f.width;
    t->m_Height = f.height;
    t->m_Format = eTextureFormat_A8R8G8B8;
    return true;
}

uint32_t* _GetCPUSideTextureData(Texture* t, bool& mustFree)
{
    mustFree = false;
    if (!t)
        return nullptr;
    if (!t->m_pSource)
        return t->m_pPixels;
    if (t->m_bBadSource)
        return nullptr;
    const uint32_t tag = t->m_SourceLength >= 4 ? TextureData_Word(t->m_pSource) : 0;
    if (tag == kTextureTagPNG) {
        FreePNGFile();
        int w, h;
        uint8_t* pixels = ReadPNGFile(t->m_pSource, t->m_SourceLength, &w, &h, false);
        mustFree = pixels != nullptr;
        return (uint32_t*)pixels;
    }
    if (tag == kTextureTagRAW)
        return TextureData_Word(t->m_pSource + 12) == 1 ? nullptr : (uint32_t*)(t->m_pSource + kRawHeaderSize);
    if (t->m_SourceLength >= kPVRHeaderSize && TextureData_Word(t->m_pSource + 44) == kTextureTagPVR)
        return nullptr;
    dbg_csol->Output("FAILED\n");
    return nullptr;
}

void ScaleTexture(int dw, int dh, uint32_t* dst, int sw, int sh, const uint32_t* src)
{
    dbg_csol->Output("ScaleTexture( %d, %d, 0x%lX, %d,%d, 0x%lX\n", dw, dh, (unsigned long)(uintptr_t)dst, sw, sh,
                     (unsigned long)(uintptr_t)src);
    if (dw <= 0 || dh <= 0 || !dst || !src)
        return;
    const int64_t stepX = (int64_t)sw * 65536 / dw, stepY = (int64_t)sh * 65536 / dh;
    for (int y = 0; y < dh; ++y) {
        const uint32_t* row = src + (size_t)((y * stepY) >> 16) * sw;
        for (int x = 0; x < dw; ++x)
            dst[(size_t)y * dw + x] = row[(x * stepX) >> 16];
    }
}
