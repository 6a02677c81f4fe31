// Keeps the OpenGL bindings the shell's own drawing changes (the program in use, the active
// texture unit with its 2D texture on unit 0, the render buffer and the framebuffer) and puts
// them back when it goes, so that what the rendering back end recorded as bound stays true.
#pragma once

#include "render/gl/GLApi.h"

class GLBindingGuard {
public:
    GLBindingGuard()
    {
        g_GL.GetIntegerv(GL_CURRENT_PROGRAM, &m_program);
        g_GL.GetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
        g_GL.ActiveTexture(GL_TEXTURE0);
        g_GL.GetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
        g_GL.GetIntegerv(GL_RENDERBUFFER_BINDING, &m_renderbuffer);
        g_GL.GetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer);
    }
    ~GLBindingGuard()
    {
        g_GL.UseProgram((GLuint)m_program);
        g_GL.BindTexture(GL_TEXTURE_2D, (GLuint)m_texture);
        g_GL.ActiveTexture(m_activeTexture ? (GLenum)m_activeTexture : GL_TEXTURE0);
        g_GL.BindRenderbuffer(GL_RENDERBUFFER, (GLuint)m_renderbuffer);
        g_GL.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)m_framebuffer);
    }
    GLBindingGuard(const GLBindingGuard&) = delete;
    GLBindingGuard& operator=(const GLBindingGuard&) = delete;

private:
    GLint m_program = 0, m_activeTexture = 0, m_texture = 0, m_renderbuffer = 0, m_framebuffer = 0;
};
