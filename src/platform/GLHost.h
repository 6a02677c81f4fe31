// The engine's side of the OpenGL host: opening the context through the platform contract, the
// size globals the graphics pipeline reads, and the host's part of every frame (the window's
// level of the render-buffer stack around it, and presenting it when it was flipped).
#pragma once

#include "platform/Platform.h"

// The drawable's size in pixels, written by the host when it opens (and whenever the
// drawable's size changes).
extern int g_DeviceWidth;
extern int g_DeviceHeight;
// The window's client size and the display's size (1024 x 768 until the host reads them).
extern int g_ClientWidth;
extern int g_ClientHeight;
extern int g_DisplayWidth;
extern int g_DisplayHeight;
// The framebuffer the window's frame is drawn into: the default framebuffer, 0.
extern int g_defaultFramebuffer;

// Opens the context (Platform_OpenContext), records the drawable, window and display sizes and
// applies the vertical-blank wait; false (logged on the debug console with the platform's
// reason) when it cannot be opened.
bool GLHost_Open(const char* title, int width, int height, ePlatformSurface surface);
// Closes the context; the device and client sizes become 0 x 0.
void GLHost_Close();
// Reads the drawable's size into g_DeviceWidth and g_DeviceHeight and the window's into
// g_ClientWidth and g_ClientHeight.
void GLHost_UpdateDeviceSize();
// Starts the host's part of a frame: level 1 of the render-buffer stack pushed for the
// window's framebuffer, which is bound.
void GLHost_BeginFrame();
// Ends it: the level popped, and the frame presented when the graphics flipped it (g_fFlip).
void GLHost_EndFrame();
// The height in pixels of the drawable area (flips y for the window's framebuffer).
int GR_Window_Get_Height();
// Nothing: the host makes the context when it opens.
void CreateOpenGLContext();
