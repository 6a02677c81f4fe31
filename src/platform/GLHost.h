// The engine's side of the OpenGL host: opening the context through the platform contract and
// the size globals the graphics pipeline reads.
#pragma once

#include "platform/Platform.h"

// The drawable's size in pixels, written by the host when it opens (and whenever the
// drawable's size changes).
extern int g_DeviceWidth;
extern int g_DeviceHeight;
// The framebuffer the window's frame is drawn into: the default framebuffer, 0.
extern int g_defaultFramebuffer;

// Opens the context (Platform_OpenContext) and records the drawable's size; false (logged on
// the debug console with the platform's reason) when it cannot be opened.
bool GLHost_Open(const char* title, int width, int height, ePlatformSurface surface);
// Closes the context; the device size becomes 0 x 0.
void GLHost_Close();
// Reads the drawable's size into g_DeviceWidth and g_DeviceHeight.
void GLHost_UpdateDeviceSize();
// The height in pixels of the drawable area (flips y for the window's framebuffer).
int GR_Window_Get_Height();
// Nothing: the host makes the context when it opens.
void CreateOpenGLContext();
