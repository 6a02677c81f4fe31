// The render-buffer stack: which framebuffer each level draws into and which extra colour
// attachments it has, so that a render target set for a while can be taken back to what was
// bound before; setting render targets at the current level and the draw buffers that follow;
// and the viewport, turned over on the window, whose rows run bottom-up in OpenGL while the
// engine's run top-down.
#include "render/RenderTarget.h"

#include "core/Console.h"
#include "platform/GLHost.h"
#include "render/Texture.h"
#include "render/VertexBatcher.h"
#include "render/gl/DepthStencilUse.h"
#include "render/gl/GLApi.h"

#include <algorithm>

int g_RenderTargetActive = 1;
int g_CurrentFrameBuffer = 0;
int g_maxColAttachments = 1;
int g_defaultDrawBuffer = GL_BACK;
int old_view_port_x = 0, old_view_port_y = 0, old_view_port_w = 0, old_view_port_h = 0;
bool g_bForceSurfaceFlush = false;
SDBGContext g_DBG_context = {"", 0};

namespace {

SRenderBufferEntry renderBufferStack[kRenderBufferStackSize] = {};
int renderBufferStackTop = 0;
bool s_stackInitialised = false;
// The OpenGL viewport at the last SaveRenderTarget.
GLint savedViewport[4] = {};

void EnsureStack()
{
    if (!s_stackInitialised)
        initRenderBufferStack();
}

SRenderBufferEntry& Top() { return renderBufferStack[renderBufferStackTop]; }

// Takes colour attachments 1 and up that the level records off the bound framebuffer.
void DetachExtraAttachments(SRenderBufferEntry& entry, bool forget)
{
    for (int i = 1; i < g_maxColAttachments; ++i) {
        if (!entry.m_Attachments[i])
            continue;
        g_GL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, 0, 0);
        if (forget)
            entry.m_Attachments[i] = 0;
    }
}

} // namespace

void initRenderBufferStack()
{
    // The display starts: what was known of the framebuffers' depth and stencil use goes.
    DepthStencil_ForgetAll();
    renderBufferStackTop = 0;
    renderBufferStack[0] = {};
    GLint attachments = 0;
    g_GL.GetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &attachments);
    g_maxColAttachments = std::clamp(attachments, 1, kMaxColourAttachments);
    GLint drawBuffer = 0;
    g_GL.GetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    g_defaultDrawBuffer = drawBuffer ? drawBuffer : GL_BACK;
    s_stackInitialised = true;
}

bool pushRenderBufferStack()
{
    EnsureStack();
    if (renderBufferStackTop >= kRenderBufferStackSize - 1)
        return false;
    ++renderBufferStackTop;
    renderBufferStack[renderBufferStackTop] = renderBufferStack[renderBufferStackTop - 1];
    return true;
}

void popRenderBufferStack() { renderBufferStackTop = std::max(renderBufferStackTop - 1, 0); }

int countRenderBufferStack() { return renderBufferStackTop; }

SRenderBufferEntry topRenderBufferStack() { return renderBufferStackTop == 0 ? SRenderBufferEntry{} : Top(); }

void DBG_BIND_FRAMEBUFFER(int framebuffer)
{
    if (framebuffer == -1)
        dbg_csol->Output("File: %s\n, Line: %d\n\n", g_DBG_context.m_File, g_DBG_context.m_Line);
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)framebuffer);
    DepthStencil_Bound(framebuffer);
}

void bindFBO(int framebuffer)
{
    EnsureStack();
    SRenderBufferEntry& entry = Top();
    if (entry.m_Framebuffer != 0)
        DetachExtraAttachments(entry, true);
    g_DBG_context = {__FILE__, __LINE__};
    DBG_BIND_FRAMEBUFFER(framebuffer);
    entry.m_Framebuffer = framebuffer;
    g_CurrentFrameBuffer = framebuffer;
    _UpdateActiveDrawBuffers();
}

void _UpdateActiveDrawBuffers()
{
    EnsureStack();
    const SRenderBufferEntry& entry = Top();
    // NOTE: the window's framebuffer takes its draw buffer through glDrawBuffer: Mesa reports
    // GL_BACK there and refuses it in glDrawBuffers.
    if (entry.m_Framebuffer == 0) {
        g_GL.DrawBuffer((GLenum)g_defaultDrawBuffer);
        return;
    }
    GLenum buffers[kMaxColourAttachments] = {GL_COLOR_ATTACHMENT0};
    int count = 1;
    for (int i = 1; i < g_maxColAttachments; ++i)
        if (entry.m_Attachments[i])
            buffers[count++] = GL_COLOR_ATTACHMENT0 + i;
    g_GL.DrawBuffers(count, buffers);
}

void GLError(const char* where)
{
    const GLenum error = g_GL.GetError();
    if (error != GL_NO_ERROR)
        dbg_csol->Output("OpenGL Error: %s  -  0x%04X\n", where, error);
}

bool Graphics::SaveRenderTarget()
{
    g_GL.GetIntegerv(GL_VIEWPORT, savedViewport);
    return pushRenderBufferStack();
}

bool Graphics::SetRenderTarget(int index, Texture* t)
{
    Flush();
    EnsureStack();
    if (index < 0 || index >= g_maxColAttachments || !t)
        return false;
    if (t->m_GLTexture < 0)
        _CreateTexture(t, true);
    if (index == 0) {
        if (t->m_Framebuffer != 0) {
            bindFBO(t->m_Framebuffer);
            g_RenderTargetActive = -1;
        }
        return true;
    }
    // Extra attachments go on a render target only, never on the window's framebuffer.
    SRenderBufferEntry& entry = Top();
    if (entry.m_Framebuffer == 0 || entry.m_Framebuffer == g_defaultFramebuffer)
        return true;
    g_GL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + index, GL_TEXTURE_2D, (GLuint)t->m_GLTexture, 0);
    entry.m_Attachments[index] = (unsigned)t->m_GLTexture;
    _UpdateActiveDrawBuffers();
    return true;
}

bool Graphics::RestoreRenderTarget()
{
    Flush();
    EnsureStack();
    if (renderBufferStackTop == 0)
        return false;
    // The records stay: the level is popped and its entry copied over at the next push.
    if (Top().m_Framebuffer != 0)
        DetachExtraAttachments(Top(), false);
    const int below = renderBufferStack[renderBufferStackTop - 1].m_Framebuffer;
    g_DBG_context = {__FILE__, __LINE__};
    DBG_BIND_FRAMEBUFFER(below);
    g_CurrentFrameBuffer = below;
    popRenderBufferStack();
    // Level 1 is the window's own frame, pushed by the host.
    if (renderBufferStackTop < 2)
        g_RenderTargetActive = 1;
    return true;
}

void Graphics::SetViewPort(int x, int y, int width, int height)
{
    old_view_port_x = x;
    old_view_port_y = y;
    old_view_port_w = width;
    old_view_port_h = height;
    g_GL.Enable(GL_SCISSOR_TEST);
    if (g_RenderTargetActive == 1)
        y = GR_Window_Get_Height() - (y + height);
    // OpenGL refuses negative sizes; an empty rectangle draws nothing just the same.
    width = std::max(width, 0);
    height = std::max(height, 0);
    g_GL.Viewport(x, y, width, height);
    g_GL.Scissor(x, y, width, height);
}
