// The engine's side of the OpenGL host: it opens the platform's context, keeps the size
// globals that the graphics pipeline reads in step with the window, and brackets each frame
// with the window's own level of the render-buffer stack, presenting the frames the graphics
// flipped.
#include "platform/GLHost.h"

#include "core/Console.h"
#include "render/Display.h"
#include "render/RenderTarget.h"

int g_DeviceWidth = 0;
int g_DeviceHeight = 0;
int g_ClientWidth = 0;
int g_ClientHeight = 0;
int g_DisplayWidth = 1024;
int g_DisplayHeight = 768;
int g_defaultFramebuffer = 0;

bool GLHost_Open(const char* title, int width, int height, ePlatformSurface surface)
{
    if (!Platform_OpenContext(title, width, height, surface)) {
        dbg_csol->Output("Cannot open the OpenGL context: %s\n", Platform_GetError());
        return false;
    }
    GLHost_UpdateDeviceSize();
    Platform_GetDisplaySize(&g_DisplayWidth, &g_DisplayHeight);
    Platform_SetSwapInterval(g_Sync);
    return true;
}

void GLHost_Close()
{
    Platform_CloseContext();
    GLHost_UpdateDeviceSize();
}

void GLHost_UpdateDeviceSize()
{
    Platform_GetDrawableSize(&g_DeviceWidth, &g_DeviceHeight);
    Platform_GetWindowSize(&g_ClientWidth, &g_ClientHeight);
}

void GLHost_BeginFrame()
{
    pushRenderBufferStack();
    bindFBO(g_defaultFramebuffer);
}

void GLHost_EndFrame()
{
    popRenderBufferStack();
    if (g_fFlip)
        Platform_Present();
}

int GR_Window_Get_Height() { return g_DeviceHeight; }

void CreateOpenGLContext() {}
