// Render targets: the framebuffer a render-target texture is drawn through.
// TODO(display, render targets and surfaces): placeholder until render targets exist: a
// render-target texture gets no framebuffer.
#pragma once

class Texture;

// Set while every texture's OpenGL objects are released, render targets included.
extern bool g_bForceSurfaceFlush;

// Gives a render-target texture of w x h its framebuffer and depth/stencil buffers.
void _SetupRenderTargetFBO(Texture* t, int w, int h);
