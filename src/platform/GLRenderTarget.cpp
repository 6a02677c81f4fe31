// The off-screen render target (see GLRenderTarget.h). Creating one binds its objects to set
// them up; what was bound before is bound again afterwards, so that a target made in the middle
// of a frame (a window resize from a script) leaves the frame's target and the texture stage as
// they were.
#include "platform/GLRenderTarget.h"

#include "platform/GLBindingGuard.h"
#include "render/RenderTarget.h"

#include <cstdio>

GLRenderTarget::GLRenderTarget(float width, float height) : m_width(width), m_height(height) { create(); }

GLRenderTarget::~GLRenderTarget()
{
    g_GL.DeleteFramebuffers(1, &m_renderBuffer);
    g_GL.DeleteTextures(1, &m_textureName);
    g_GL.DeleteRenderbuffers(1, &m_depthTextureName);
    m_bOk = false;
}

bool GLRenderTarget::create()
{
    // NOTE: a size that is not a number, or beyond an int, gives no pixels at all.
    const auto pixels = [](float v) { return v >= 1.0f && v < 2147483648.0f ? (GLsizei)v : 0; };
    const GLsizei w = pixels(m_width), h = pixels(m_height);
    GLBindingGuard guard;
    g_GL.GenTextures(1, &m_textureName);
    g_GL.BindTexture(GL_TEXTURE_2D, m_textureName);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g_GL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

    g_GL.GenRenderbuffers(1, &m_depthTextureName);
    g_GL.BindRenderbuffer(GL_RENDERBUFFER, m_depthTextureName);
    g_GL.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);

    g_GL.GenFramebuffers(1, &m_renderBuffer);
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, m_renderBuffer);
    g_GL.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textureName, 0);
    GLenum status = g_GL.CheckFramebufferStatus(GL_FRAMEBUFFER);
    m_bOk = status == GL_FRAMEBUFFER_COMPLETE;
    if (!m_bOk)
        printf("Frame buffer error prior to depth generation 0x%04x (%d)\n", status, status);
    g_GL.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthTextureName);
    status = g_GL.CheckFramebufferStatus(GL_FRAMEBUFFER);
    m_bOk = status == GL_FRAMEBUFFER_COMPLETE;
    if (!m_bOk)
        printf("Ooops frame buffer Kaput 0x%04x (%d)\n", status, status);
    return m_bOk;
}

void GLRenderTarget::unbindRenderTarget()
{
    if (m_bOk)
        bindFBO(0);
}

void GLRenderTarget::bindTexture()
{
    if (m_bOk)
        g_GL.BindTexture(GL_TEXTURE_2D, m_textureName);
}

void GLRenderTarget::unbindTexture()
{
    if (m_bOk)
        g_GL.BindTexture(GL_TEXTURE_2D, 0);
}
