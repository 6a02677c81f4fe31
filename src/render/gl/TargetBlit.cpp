// The unscaled copy of a render target onto the bound framebuffer by the framebuffer blit: the
// copy is made by OpenGL without a draw, a shader or a texture fetch per pixel.
#include "render/RenderTarget.h"

#include "platform/GLHost.h"
#include "render/BackendStates.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "render/VertexBatcher.h"
#include "render/gl/GLApi.h"

bool Graphics::BlitTarget(Texture* src, int width, int height, int x, int y)
{
    if (!g_GL.BlitFramebuffer || !src || src->m_Framebuffer <= 0 || width <= 0 || height <= 0)
        return false;
    Flush();
    if (g_ActiveUserShader || g_ColourWriteEnable != 15)
        return false;
    // NOTE: a render target holds the engine's top row as its row 0; the window holds it last,
    // so onto the window the copy is turned over.
    int y0 = y, y1 = y + height;
    if (g_RenderTargetActive == 1) {
        const int rows = GR_Window_Get_Height();
        y0 = rows - y;
        y1 = rows - y - height;
    }
    const GLuint destination = (GLuint)g_CurrentFrameBuffer;
    g_GL.BindFramebuffer(GL_READ_FRAMEBUFFER, (GLuint)src->m_Framebuffer);
    g_GL.BindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    g_GL.BlitFramebuffer(0, 0, width, height, x, y0, x + width, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_GL.BindFramebuffer(GL_FRAMEBUFFER, destination);
    return true;
}
