// The framebuffer of a render-target texture: the texture as colour attachment 0 with depth and
// stencil buffers, cleared when made.
#include "render/RenderTarget.h"

#include "core/Console.h"
#include "render/Display.h"
#include "render/Texture.h"
#include "render/gl/DepthStencilUse.h"
#include "render/gl/GLApi.h"

namespace {

GLuint NewRenderbuffer(GLenum storage, int width, int height)
{
    GLuint name = 0;
    g_GL.GenRenderbuffers(1, &name);
    g_GL.BindRenderbuffer(GL_RENDERBUFFER, name);
    g_GL.RenderbufferStorage(GL_RENDERBUFFER, storage, width, height);
    return name;
}

void AttachRenderbuffer(GLenum attachment, GLuint name)
{
    g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
}

// The depth buffer, or packed depth and stencil where the context has them, and a separate
// stencil buffer where it has only that.
void AttachDepthStencil(Texture* t, int width, int height)
{
    if (g_SupportPackedDepthStencil) {
        const GLuint depth = NewRenderbuffer(GL_DEPTH24_STENCIL8, width, height);
        t->m_DepthBuffer = (int)depth;
        if (g_SupportDepthStencilAttachment) {
            AttachRenderbuffer(GL_DEPTH_STENCIL_ATTACHMENT, depth);
        } else {
            AttachRenderbuffer(GL_DEPTH_ATTACHMENT, depth);
            AttachRenderbuffer(GL_STENCIL_ATTACHMENT, depth);
        }
        return;
    }
    const GLuint depth = NewRenderbuffer(g_Support24bitDepth ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, width, height);
    t->m_DepthBuffer = (int)depth;
    AttachRenderbuffer(GL_DEPTH_ATTACHMENT, depth);
    if (g_SupportSeparate8bitStencil) {
        const GLuint stencil = NewRenderbuffer(GL_STENCIL_INDEX8, width, height);
        dbg_csol->Output("StencilID: %d\n", (int)stencil);
        t->m_StencilBuffer = (int)stencil;
        AttachRenderbuffer(GL_STENCIL_ATTACHMENT, stencil);
    }
}

} // namespace

bool _SetupRenderTargetFBO(Texture* t, int width, int height)
{
    if (!t || t->m_GLTexture < 0)
        return false;
    g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)t->m_GLTexture);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLuint framebuffer = 0;
    g_GL.GenFramebuffers(1, &framebuffer);
    t->m_Framebuffer = (int)framebuffer;
    g_DBG_context = {__FILE__, __LINE__};
    DBG_BIND_FRAMEBUFFER((int)framebuffer);
    g_GL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, (GLuint)t->m_GLTexture, 0);
    AttachDepthStencil(t, width, height);

    // A new target starts cleared.
    g_GL.Viewport(0, 0, width, height);
    g_GL.Scissor(0, 0, width, height);
    g_GL.ClearColor(0, 0, 0, 0);
    g_GL.ClearDepth(1.0);
    g_GL.ClearStencil(0);
    g_GL.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DepthStencil_Forget((int)framebuffer);
    // NOTE: the viewport goes back through SetViewPort, so that the window's turned-over rows
    // are turned again for the framebuffer bound below.
    const GLenum status = g_GL.CheckFramebufferStatus(GL_FRAMEBUFFER);
    g_DBG_context = {__FILE__, __LINE__};
    DBG_BIND_FRAMEBUFFER(g_CurrentFrameBuffer);
    Graphics::SetViewPort(old_view_port_x, old_view_port_y, old_view_port_w, old_view_port_h);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        dbg_csol->Output("CreateTexture(): Ooops frame buffer Kaput(1) 0x%04x (%d)\n", status, status);
        // What OpenGL refused while the texture was defined (a side past the maximum) is
        // reported here rather than left for an unrelated check to find.
        GLError("CreateTexture");
        return false;
    }
    return true;
}
