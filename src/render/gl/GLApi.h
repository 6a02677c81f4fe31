// The OpenGL entry points of the back end, in one table loaded from the open context through
// the platform contract. Every OpenGL call of the engine goes through g_GL (g_GL.DrawArrays(...)
// for glDrawArrays), so the engine links no OpenGL library and tests can put a recording table
// in its place. Before loading, and after a failed load, every entry is a harmless no-op that
// answers 0.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

// X(name) for every entry point glname the engine calls.
#define RUNNER_GL_FUNCTIONS(X)                                                                   \
    /* state */                                                                                  \
    X(Enable) X(Disable) X(BlendFunc) X(DepthFunc) X(DepthMask) X(DepthRange) X(ColorMask)       \
    X(FrontFace) X(StencilFunc) X(StencilOp) X(StencilMask) X(Viewport) X(Scissor) X(GetError)   \
    X(GetString) X(GetIntegerv) X(PixelStorei) X(Finish)                                         \
    /* frame buffer */                                                                           \
    X(Clear) X(ClearColor) X(ClearDepth) X(ClearStencil) X(ReadPixels) X(DrawBuffer)             \
    X(ReadBuffer) X(DrawBuffers)                                                                 \
    /* textures */                                                                               \
    X(GenTextures) X(DeleteTextures) X(BindTexture) X(ActiveTexture) X(TexImage2D)              \
    X(TexSubImage2D) X(TexParameteri)                                                            \
    /* drawing and buffer objects */                                                             \
    X(DrawArrays) X(EnableVertexAttribArray) X(DisableVertexAttribArray) X(VertexAttribPointer)  \
    X(GenBuffers) X(DeleteBuffers) X(BindBuffer) X(BufferData)                                   \
    /* shaders and programs */                                                                   \
    X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) X(GetShaderInfoLog)          \
    X(DeleteShader) X(CreateProgram) X(AttachShader) X(LinkProgram) X(GetProgramiv)              \
    X(GetProgramInfoLog) X(DeleteProgram) X(UseProgram) X(GetAttribLocation)                     \
    X(GetUniformLocation) X(GetActiveUniform) X(Uniform1i) X(Uniform1f) X(Uniform1iv)            \
    X(Uniform2iv) X(Uniform3iv) X(Uniform4iv) X(Uniform1fv) X(Uniform2fv) X(Uniform3fv)          \
    X(Uniform4fv) X(UniformMatrix2fv) X(UniformMatrix3fv) X(UniformMatrix4fv)                    \
    /* framebuffer objects (GL_ARB_framebuffer_object) */                                        \
    X(GenFramebuffers) X(DeleteFramebuffers) X(BindFramebuffer) X(FramebufferTexture2D)          \
    X(CheckFramebufferStatus) X(GenRenderbuffers) X(DeleteRenderbuffers) X(BindRenderbuffer)     \
    X(RenderbufferStorage) X(FramebufferRenderbuffer)

// X(name) for every entry point the engine calls only where the context has it: the framebuffer
// blit (OpenGL 3.0, or 2.1 with GL_ARB_framebuffer_object or GL_EXT_framebuffer_blit).
#define RUNNER_GL_OPTIONAL_FUNCTIONS(X) X(BlitFramebuffer)

struct GLApi {
#define RUNNER_GL_MEMBER(name) decltype(&::gl##name) name;
    RUNNER_GL_FUNCTIONS(RUNNER_GL_MEMBER)
    RUNNER_GL_OPTIONAL_FUNCTIONS(RUNNER_GL_MEMBER) // null after loading where the context lacks it
#undef RUNNER_GL_MEMBER
};

// The table every OpenGL call goes through.
extern GLApi g_GL;

// Loads every entry point from the open context; false (after a debug-console line naming
// the first missing one) leaves the no-op table in place. Optional entry points the context
// does not offer are left null.
bool GLApi_Load();
// Puts the no-op table back (the context is about to go).
void GLApi_Reset();
// The no-op table: every entry does nothing and answers 0.
GLApi GLApi_NoOps();
