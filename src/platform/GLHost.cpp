// The engine's side of the OpenGL host: it opens the platform's context and keeps the device
// size globals that the graphics pipeline reads in step with the drawable.
#include "platform/GLHost.h"

#include "core/Console.h"

int g_DeviceWidth = 0;
int g_DeviceHeight = 0;
int g_defaultFramebuffer = 0;

bool GLHost_Open(const char* title, int width, int height, ePlatformSurface surface)
{
    if (!Platform_OpenContext(title, width, height, surface)) {
        dbg_csol->Output("Cannot open the OpenGL context: %s\n", Platform_GetError());
        return false;
    }
    GLHost_UpdateDeviceSize();
    return true;
}

void GLHost_Close()
{
    Platform_CloseContext();
    GLHost_UpdateDeviceSize();
}

void GLHost_UpdateDeviceSize() { Platform_GetDrawableSize(&g_DeviceWidth, &g_DeviceHeight); }

int GR_Window_Get_Height() { return g_DeviceHeight; }

void CreateOpenGLContext() {}
