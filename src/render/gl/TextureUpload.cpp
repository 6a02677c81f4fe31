// Uploading textures: the lazy upload at first bind (from PNG, "RAW " or PVR data, or from the
// CPU-side pixels), PNG uploads with mipmaps, copies of pixels into a texture, partial
// re-uploads, and releasing OpenGL objects so that the next bind uploads again.
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/PVRTDecompress.h"
#include "render/ImageCodec.h"
#include "render/RenderTarget.h"
#include "render/Texture.h"
#include "render/gl/DepthStencilUse.h"
#include "render/gl/GLApi.h"
#include "render/gl/GLTextures.h"

#include <cstring>
#include <initializer_list>

namespace {

// Uploads level 0 and then every halving of the image (in place) until a side gets small.
// NOTE: kept here, so that the runner never links a GLU library.
void gluBuild2DMipmaps(GLenum target, GLint internalFormat, int w, int h, GLenum format, GLenum type, uint8_t* data)
{
    // Level 0 must go up before the loop, which overwrites the pixels.
    g_GL.TexImage2D(target, 0, internalFormat, w, h, 0, format, type, data);
    if (w < 4 || h < 4)
        return;
    for (int level = 1;; ++level) {
        // A 16 x 8 image gives levels of 8 x 4 and 4 x 2, then stops because the height is below
        // 4. Odd sides round down.
        const int dw = w / 2, dh = h / 2;
        // Source and destination are one buffer: each level is made from the previous one, and the
        // caller's full-size pixels are lost.
        if (format == GL_RGBA)
            HalfTextureRGBA(dw, dh, data, w, h, data);
        else
            HalfTextureRGB(dw, dh, data, w, h, data);
        w = dw;
        h = dh;
        g_GL.TexImage2D(target, level, internalFormat, w, h, 0, format, type, data);
        if (h < 4 || w <= 3)
            return;
    }
}

// Uploads a "RAW " source (its header was checked when the texture was made).
void UploadRaw(Texture* t)
{
    const uint8_t* d = t->m_pSource;
    t->m_Width = (int)TextureData_Word(d + 4);
    t->m_Height = (int)TextureData_Word(d + 8);
    t->m_Format = TextureData_Word(d + 12) == 1 ? eTextureFormat_A4R4G4B4 : eTextureFormat_A8R8G8B8;
    // Generate leaves the new texture bound, and Define fills whatever is bound, so this order is
    // required.
    GLTexture_Generate(t);
    GLTexture_Define(t, d + kRawHeaderSize);
}

} // namespace

// Binds on the active stage without touching the stage records, so a caller must invalidate the
// record first or a later SetTexture may wrongly skip its bind.
void GLTexture_Generate(Texture* t)
{
    GLuint name = 0;
    g_GL.GenTextures(1, &name);
    t->m_GLTexture = (int)name;
    g_GL.BindTexture(GL_TEXTURE_2D, name);
}

void GLTexture_Define(Texture* t, const void* pixels)
{
    // Rows are packed tightly. With OpenGL's default alignment of 4, a 3-pixel row of 16-bit
    // texels (6 bytes) would be read as 8.
    g_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->m_Format == eTextureFormat_A4R4G4B4)
        g_GL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->m_Width, t->m_Height, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4,
                        pixels);
    else
        g_GL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->m_Width, t->m_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void GLTexture_Release(Texture* t, bool all)
{
    if (t->m_GLTexture > 0) {
        const GLuint name = (GLuint)t->m_GLTexture;
        g_GL.DeleteTextures(1, &name);
    }
    // -1 marks the texture as not uploaded, which makes the next SetTexture upload it again.
    t->m_GLTexture = -1;
    if (!all)
        return;
    if (t->m_Framebuffer > 0) {
        const GLuint name = (GLuint)t->m_Framebuffer;
        g_GL.DeleteFramebuffers(1, &name);
        // OpenGL may hand a deleted name out again, so what is recorded under it must not outlive
        // the framebuffer.
        DepthStencil_Forget((int)name);
    }
    for (int* buffer : {&t->m_DepthBuffer, &t->m_StencilBuffer})
        if (*buffer > 0) {
            const GLuint name = (GLuint)*buffer;
            g_GL.DeleteRenderbuffers(1, &name);
        }
    t->m_Framebuffer = t->m_DepthBuffer = t->m_StencilBuffer = -1;
}

// Leaves m_GLTexture at -1 when the source is refused; SetTexture then binds the blank texture
// instead.
void _CreateTexture(Texture* t, bool invalidate)
{
    // BindBlank passes false: _InvalidateTextureState calls BindBlank itself, so invalidating
    // while the blank texture is still not uploaded would recurse without end.
    if (invalidate)
        _InvalidateTextureState();
    if (t->m_pSource) {
        // A source that failed once is not decoded or logged again at each bind.
        if (t->m_bBadSource)
            return;
        const uint8_t* d = t->m_pSource;
        const uint32_t tag = t->m_SourceLength >= 4 ? TextureData_Word(d) : 0;
        if (tag == kTextureTagPNG) {
            dbg_csol->Output("Texture #3 %d,%d\n", t->m_Width, t->m_Height);
            LoadTextureFromPNG(t);
        } else if (tag == kTextureTagRAW)
            UploadRaw(t);
        else if (t->m_SourceLength >= kPVRHeaderSize && TextureData_Word(d + 44) == kTextureTagPVR) {
            // The PVR header stores the height before the width.
            t->m_Height = (int)TextureData_Word(d + 4);
            t->m_Width = (int)TextureData_Word(d + 8);
            t->m_Format = eTextureFormat_A8R8G8B8;
            GLTexture_Generate(t);
            GLUploadPVRTTexture(t->m_Width, t->m_Height, d, t->m_SourceLength);
        } else {
            dbg_csol->Output("FAILED\n");
            t->m_bBadSource = true;
        }
    } else {
        dbg_csol->Output("Texture #1 %d,%d\n", t->m_Width, t->m_Height);
        GLTexture_Generate(t);
        if (t->m_pPixels) {
            dbg_csol->Output("Texture #2 %d,%d\n", t->m_Width, t->m_Height);
            GLTexture_Define(t, t->m_pPixels);
        } else {
            // With neither source nor pixels the texture is a render target: it gets storage with
            // undefined contents and a new framebuffer, so a flushed target comes back without its
            // old image.
            GLTexture_Define(t, nullptr);
            _SetupRenderTargetFBO(t, t->m_Width, t->m_Height);
        }
    }
    if (t->m_GLTexture >= 0)
        _SetTextureNPOTFlags(t);
}

// NOTE: the texture keeps the size its PNG header gave (the texture coordinates of its page
// entries are made for that size), however far the texture scale halved the decoded image.
bool LoadTextureFromPNG(Texture* t)
{
    FreePNGFile();
    int w, h;
    // w and h receive the decoded size, which scaling can make smaller than m_Width and m_Height;
    // the upload must use them.
    uint8_t* pixels = ReadPNGFile(t->m_pSource, t->m_SourceLength, &w, &h, (t->m_Flags & eTextureFlag_NoScale) == 0);
    if (!pixels) {
        rel_csol->Output("LoadTextureFromPNG :: a PNG error occured\n");
        t->m_bBadSource = true;
        return false;
    }
    // Done only after a successful decode, so a failure leaves the bindings and the stage record
    // alone.
    _InvalidateTextureState();
    GLuint name = 0;
    g_GL.GenTextures(1, &name);
    g_GL.BindTexture(GL_TEXTURE_2D, name);
    g_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_GL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // TexImage2D has copied the pixels by now, so the decoder's buffer can go.
    FreePNGFile();
    t->m_GLTexture = (int)name;
    t->m_Format = eTextureFormat_A8R8G8B8;
    return true;
}

void _PNG_setTexture(Texture* t, int colourType, int w, int h, int stride, int bitDepth, uint8_t* data)
{
    GLuint name = 0;
    g_GL.GenTextures(1, &name);
    g_GL.BindTexture(GL_TEXTURE_2D, name);
    dbg_csol->Output("width=%d, height=%d, stride=%d bit_depth=%d, color_type=%d", w, h, stride, bitDepth,
                     colourType);
    g_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // PNG colour type 2 is RGB; any other type is read as four bytes per pixel, so the data must
    // already be in that layout. The stride is only logged: rows must be packed.
    const GLenum format = colourType == 2 ? GL_RGB : GL_RGBA;
    gluBuild2DMipmaps(GL_TEXTURE_2D, (GLint)format, w, h, format, GL_UNSIGNED_BYTE, data);
    t->m_GLTexture = (int)name;
}

bool Graphics::CopySurface(Texture* t, int, int w, int h, const void* pixels)
{
    if (!t || t->m_Width == 0 || t->m_Height == 0 || w == 0 || h == 0)
        return true;
    // Only textures with CPU-side pixels can be written; those made from source data or as render
    // targets return false.
    if (!t->m_pPixels || !pixels || w < 0 || h < 0)
        return false;
    // NOTE: the copy is cut to the texture: a larger source never writes past its pixels.
    const int cw = w < t->m_Width ? w : t->m_Width, ch = h < t->m_Height ? h : t->m_Height;
    // Copying 100 x 50 into 128 x 64 leaves columns 100 to 127 and rows 50 to 63 as transparent
    // black instead of old pixels.
    if (w < t->m_Width || h < t->m_Height)
        memset(t->m_pPixels, 0, (size_t)t->m_Width * t->m_Height * 4);
    // Each side steps by its own width, so the rows cannot be copied as one block.
    for (int y = 0; y < ch; ++y)
        memcpy(t->m_pPixels + (size_t)y * t->m_Width, (const uint32_t*)pixels + (size_t)y * w, (size_t)cw * 4);
    dbg_csol->Output("Check TextureID\n");
    // A texture not yet uploaded needs no OpenGL work: its first bind sends the new pixels.
    if (t->m_GLTexture != -1) {
        _InvalidateTextureState();
        g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)t->m_GLTexture);
        dbg_csol->Output("Check glTexParameterf\n");
        dbg_csol->Output("Check glTexImage2D\n");
        GLTexture_Define(t, t->m_pPixels);
    }
    dbg_csol->Output("finished(2)!!\n");
    return true;
}

bool Graphics::UpdateRegion(Texture* t, int x, int y, int w, int h)
{
    if (!t || !t->m_pPixels)
        return false;
    if (t->m_GLTexture == -1)
        return true;
    // Clips the region to the texture: x = -4 with w = 10 becomes columns 0 to 5.
    int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int x1 = x + w > t->m_Width ? t->m_Width : x + w, y1 = y + h > t->m_Height ? t->m_Height : y + h;
    if (x1 <= x0 || y1 <= y0)
        return true;
    const int rw = x1 - x0, rh = y1 - y0;
    auto* block = (uint32_t*)KZ_ALLOC((size_t)rw * rh * 4, false);
    if (!block)
        return true;
    // Gathers the region into adjacent rows, because OpenGL is given no row length and would
    // otherwise take the next texels of the full-width row.
    for (int row = 0; row < rh; ++row)
        memcpy(block + (size_t)row * rw, t->m_pPixels + (size_t)(y0 + row) * t->m_Width + x0, (size_t)rw * 4);
    // Records the active stage as blank before the direct bind below, so that the next SetTexture
    // of a real texture there binds again.
    _InvalidateTextureState();
    g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)t->m_GLTexture);
    g_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_GL.TexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, block);
    KZ_FREE(block);
    return true;
}

void Graphics::FlushTexture(Texture* t)
{
    // A render target's image exists only in OpenGL, so it is kept unless the flush is forced.
    if (!t || (t->m_Framebuffer > 0 && !g_bForceSurfaceFlush))
        return;
    GLTexture_Release(t, true);
}

void Graphics::TextureFlush()
{
    // FlushTexture releases OpenGL objects but unlinks nothing, so m_pNext stays valid during the
    // walk.
    for (Texture* t = Texture::ms_pFirst; t; t = t->m_pNext)
        FlushTexture(t);
}
