// Pixel reads and writes: the bound framebuffer (the window's rows turned top-first), textures
// (from their CPU-side pixels where they have them, else through a temporary framebuffer) and
// render targets; blocks of pixels written into a texture; one texture drawn into a render
// target.
#include "render/RenderTarget.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "render/Draw3D.h"
#include "platform/GLHost.h"
#include "render/Display.h"
#include "render/ImageCodec.h"
#include "render/Texture.h"
#include "render/TexturePageDraw.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// A new zeroed block for width x height RGBA pixels; null for an empty or impossible size.
uint8_t* NewPixelBlock(int width, int height)
{
    if (width <= 0 || height <= 0 || (int64_t)width * height > INT_MAX / 4)
        return nullptr;
    return (uint8_t*)KZ_ALLOC((size_t)width * height * 4, true);
}

// Reads a rectangle of the bound framebuffer into a new block, rows as OpenGL stores them;
// null when OpenGL refuses the read.
uint8_t* ReadRect(int x, int y, int width, int height)
{
    uint8_t* block = NewPixelBlock(width, height);
    if (!block)
        return nullptr;
    // An error left by earlier work must not pass for a refusal of this read.
    GLError("before reading pixels");
    g_GL.PixelStorei(GL_PACK_ALIGNMENT, 4);
    g_GL.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, block);
    if (g_GL.GetError() != GL_NO_ERROR) {
        MemoryManager::Free(block);
        return nullptr;
    }
    return block;
}

void FlipRows(uint8_t* block, int width, int height)
{
    const size_t stride = (size_t)width * 4;
    uint8_t* row = (uint8_t*)KZ_ALLOC(stride, false);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        memcpy(row, block + top * stride, stride);
        memcpy(block + top * stride, block + bottom * stride, stride);
        memcpy(block + bottom * stride, row, stride);
    }
    MemoryManager::Free(row);
}

bool InsideTexture(const Texture* t, int x, int y, int width, int height)
{
    return x >= 0 && y >= 0 && width > 0 && height > 0 && (int64_t)x + width <= t->m_Width &&
           (int64_t)y + height <= t->m_Height;
}

// The rectangle of the texture's CPU-side pixels (rows of the texture's width); null when it
// has none or the rectangle is not inside it.
uint8_t* CopyCPUSideRect(Texture* t, int x, int y, int width, int height)
{
    bool mustFree = false;
    const uint32_t* pixels = _GetCPUSideTextureData(t, mustFree);
    uint8_t* block = pixels && InsideTexture(t, x, y, width, height) ? NewPixelBlock(width, height) : nullptr;
    for (int row = 0; block && row < height; ++row)
        memcpy(block + (size_t)row * width * 4, pixels + (size_t)(y + row) * t->m_Width + x, (size_t)width * 4);
    if (mustFree)
        FreePNGFile();
    return block;
}

void BindCurrentFramebuffer()
{
    g_DBG_context = {__FILE__, __LINE__};
    DBG_BIND_FRAMEBUFFER(g_CurrentFrameBuffer);
}

} // namespace

uint8_t* Graphics::GrabScreenRect(int32_t, int32_t, int32_t x, int32_t y, int32_t* width, int32_t* height)
{
    if (!width || !height)
        return nullptr;
    const int w = *width, h = *height;
    Flush();
    // A render target's rows are stored top row first already; the window's bottom row is.
    if (g_RenderTargetActive != 1)
        return ReadRect(x, y, w, h);
    // The window's row of a point is counted from its bottom; a point far outside gives a row
    // beyond the int range, where nothing can be read.
    const int64_t bottom = (int64_t)GR_Window_Get_Height() - y - h;
    if (bottom < INT_MIN || bottom > INT_MAX)
        return nullptr;
    uint8_t* block = ReadRect(x, (int)bottom, w, h);
    if (block)
        FlipRows(block, w, h);
    return block;
}

uint8_t* Graphics::Texture_GrabRect(Texture* t, int x, int y, int width, int height)
{
    if (!t)
        return nullptr;
    const bool uploaded = t->m_GLTexture >= 0;
    if (t->m_Framebuffer <= 0 && (g_TextureScale != 1 || !uploaded)) {
        if (uint8_t* block = CopyCPUSideRect(t, x, y, width, height))
            return block;
    }
    if (!uploaded)
        return nullptr;
    Flush();
    g_GL.Finish();
    GLuint framebuffer = 0;
    g_GL.GenFramebuffers(1, &framebuffer);
    g_DBG_context = {__FILE__, __LINE__};
    DBG_BIND_FRAMEBUFFER((int)framebuffer);
    g_GL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, (GLuint)t->m_GLTexture, 0);
    uint8_t* block = ReadRect(x, y, width, height);
    g_GL.DeleteFramebuffers(1, &framebuffer);
    BindCurrentFramebuffer();
    return block;
}

uint8_t* Graphics::Surface_GrabRect(Texture* t, int x, int y, int width, int height)
{
    // Without its framebuffer the read would take the window's pixels.
    if (!t || t->m_Framebuffer <= 0)
        return nullptr;
    Flush();
    g_DBG_context = {__FILE__, __LINE__};
    DBG_BIND_FRAMEBUFFER(t->m_Framebuffer);
    uint8_t* block = ReadRect(x, y, width, height);
    BindCurrentFramebuffer();
    return block;
}

void Graphics::Surface_SetRect(const void* pixels, Texture* t, int x, int y, int width, int height)
{
    Flush();
    if (!pixels || !t || width <= 0 || height <= 0)
        return;
    const int64_t left = std::max(x, 0), top = std::max(y, 0);
    const int64_t visibleW = std::min<int64_t>((int64_t)x + width, t->m_Width) - left;
    const int64_t visibleH = std::min<int64_t>((int64_t)y + height, t->m_Height) - top;
    if (visibleW <= 0 || visibleH <= 0)
        return;
    if (t->m_GLTexture < 0)
        _CreateTexture(t, true);
    if (t->m_GLTexture < 0)
        return;
    GLint bound = 0;
    g_GL.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)t->m_GLTexture);
    g_GL.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const uint32_t* source = (const uint32_t*)pixels;
    if (visibleW == width && visibleH == height) {
        g_GL.TexSubImage2D(GL_TEXTURE_2D, 0, (GLint)left, (GLint)top, width, height, GL_RGBA, GL_UNSIGNED_BYTE, source);
    } else {
        for (int64_t i = 0; i < visibleH; ++i) {
            const uint32_t* row = source + (top - y + i) * width + (left - x);
            g_GL.TexSubImage2D(GL_TEXTURE_2D, 0, (GLint)left, (GLint)(top + i), (GLsizei)visibleW, 1, GL_RGBA,
                               GL_UNSIGNED_BYTE, row);
        }
    }
    g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)bound);
}

void Graphics::SurfaceCopy(Texture* dst, int x, int y, Texture* src, int sx, int sy, int width, int height)
{
    Flush();
    if (!dst || !src || dst->m_Framebuffer <= 0 || src->m_Width <= 0 || src->m_Height <= 0)
        return;
    kzMatrix saved[3];
    memcpy(saved, m_CurrentMatrix, sizeof(saved)); // view, projection, world
    g_DBG_context = {__FILE__, __LINE__};
    DBG_BIND_FRAMEBUFFER(dst->m_Framebuffer);
    const int sign = g_RenderTargetActive;
    g_RenderTargetActive = -1;
    GR_3D_Projection_Ortho(0, 0, (float)dst->m_Width, (float)dst->m_Height, 0);
    g_GL.Viewport(0, 0, dst->m_Width, dst->m_Height);
    g_GL.Scissor(0, 0, dst->m_Width, dst->m_Height);
    g_RenderTargetActive = sign;

    const float ul = (float)sx / src->m_Width, vt = (float)sy / src->m_Height;
    // In 64 bits: a corner may lie past the int range.
    const float ur = (float)((int64_t)sx + width) / src->m_Width, vb = (float)((int64_t)sy + height) / src->m_Height;
    const float x1 = (float)x, y1 = (float)y, x2 = (float)((int64_t)x + width), y2 = (float)((int64_t)y + height);
    DrawIt_Color(src, x1, y1, x2, y1, x2, y2, x1, y2, ul, vt, ur, vb, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    Flush();

    SetMatrix(eMatrix_View, saved[eMatrix_View].m);
    SetMatrix(eMatrix_Projection, saved[eMatrix_Projection].m);
    SetMatrix(eMatrix_World, saved[eMatrix_World].m);
    DirtyRoomExtents();
    SetViewPort(old_view_port_x, old_view_port_y, old_view_port_w, old_view_port_h);
    BindCurrentFramebuffer();
}
