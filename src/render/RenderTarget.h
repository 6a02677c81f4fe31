// Render targets and pixel read-back: the framebuffers of render-target textures, the stack of
// bound framebuffers and extra colour attachments through which drawing is redirected and
// restored, the viewport with the window's y flip, and pixel reads and writes of the window,
// textures and render targets. Level 1 of the stack is the window's own frame, pushed by the
// host around each frame (platform/GLHost.h); surfaces push and restore the levels above it.
#pragma once

#include <cstdint>

class Texture;

// Levels of the render-buffer stack; entry 0 stands for the default framebuffer.
constexpr int kRenderBufferStackSize = 100;
// Colour attachments the stack tracks (0 to 3).
constexpr int kMaxColourAttachments = 4;

// One level: the framebuffer bound there and the texture names attached as colour attachments
// 1 to 3 (0 = none; index 0 unused).
struct SRenderBufferEntry {
    int m_Framebuffer;
    unsigned m_Attachments[kMaxColourAttachments];
};

// 1 while drawing to the window, -1 while a render target is bound.
extern int g_RenderTargetActive;
// The framebuffer last bound here.
extern int g_CurrentFrameBuffer;
// Colour attachments OpenGL allows (capped at 4; 1 before the stack is initialised), and the
// draw buffer OpenGL reported for the window.
extern int g_maxColAttachments;
extern int g_defaultDrawBuffer;
// The viewport last set through Graphics::SetViewPort, unflipped.
extern int old_view_port_x, old_view_port_y, old_view_port_w, old_view_port_h;
// Set while every texture's OpenGL objects are released, render targets included.
extern bool g_bForceSurfaceFlush;
// Source position of the framebuffer bind about to happen (logged for a bind of -1).
struct SDBGContext {
    const char* m_File;
    int m_Line;
};
extern SDBGContext g_DBG_context;

// The stack: initialisation (done on first use: top 0, entry 0 zero, the attachment limit and
// the window's draw buffer queried); a push copying the current level (false at level 99); a
// pop (never below 0); the top index; a copy of the current level (zeros at level 0).
void initRenderBufferStack();
bool pushRenderBufferStack();
void popRenderBufferStack();
int countRenderBufferStack();
SRenderBufferEntry topRenderBufferStack();
// Binds a framebuffer at the current level: the level's extra attachments are detached first,
// then the bind is recorded and the draw buffers selected.
void bindFBO(int framebuffer);
// Binds a framebuffer, logging the source position of g_DBG_context first when it is -1.
void DBG_BIND_FRAMEBUFFER(int framebuffer);
// Gives a render-target texture (with its OpenGL name) its framebuffer with depth and stencil
// buffers, cleared; false (after the "Kaput" log line) when the framebuffer is not complete.
bool _SetupRenderTargetFBO(Texture* t, int width, int height);
// Selects the draw buffers of the current level: the window's draw buffer, or colour
// attachment 0 and every attachment the level records.
void _UpdateActiveDrawBuffers();
// Logs "OpenGL Error" with where and the code when OpenGL has an error to report.
void GLError(const char* where);

namespace Graphics {
// Remembers the OpenGL viewport, then pushes a level; false when the stack is full.
bool SaveRenderTarget();
// Binds t's framebuffer (index 0) or attaches t as colour attachment index 1 to 3 of the bound
// render target (nothing when the window is bound). False for an index outside 0 to
// g_maxColAttachments - 1 or no texture.
bool SetRenderTarget(int index, Texture* t);
// Detaches the current level's extra attachments, binds the framebuffer of the level below and
// pops; back at level 1 or 0 drawing goes to the window again. False at level 0.
bool RestoreRenderTarget();
// Sets viewport and scissor (y flipped on the window) and records the rectangle.
void SetViewPort(int x, int y, int width, int height);

// A new memory-manager block of width x height RGBA pixels of the bound framebuffer at (x, y),
// top row first (on the window the rows are flipped; a render target's rows are read as
// stored). The first two arguments are ignored; *width and *height are read. Null when
// nothing could be read. The caller frees the block.
uint8_t* GrabScreenRect(int32_t unused1, int32_t unused2, int32_t x, int32_t y, int32_t* width, int32_t* height);
// Pixels of a rectangle of a texture (CPU-side when it has them, else read through a temporary
// framebuffer) in a new block the caller frees; null when they cannot be had.
uint8_t* Texture_GrabRect(Texture* t, int x, int y, int width, int height);
// Pixels of a rectangle of a render target, rows as stored, in a new block the caller frees;
// null when they cannot be read.
uint8_t* Surface_GrabRect(Texture* t, int x, int y, int width, int height);
// Writes width x height RGBA pixels (rows of width) into the texture at (x, y), clipped to it.
void Surface_SetRect(const void* pixels, Texture* t, int x, int y, int width, int height);
// Draws the rectangle (sx, sy, width, height) of src into the render target dst at (x, y).
void SurfaceCopy(Texture* dst, int x, int y, Texture* src, int sx, int sy, int width, int height);
// Copies the top-left width x height pixels of the render target src unscaled onto the bound
// framebuffer at (x, y) with the framebuffer blit, as drawing it with blending off would; false
// (nothing done) where the blit cannot stand in for that draw: no blit in the context, a user
// shader set, or colour channels masked off.
bool BlitTarget(Texture* src, int width, int height, int x, int y);
} // namespace Graphics
