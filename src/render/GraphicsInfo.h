// What the platform-information functions read of the graphics: the drawable size of the
// window (the OpenGL host's g_DeviceWidth and g_DeviceHeight) and the strings of the OpenGL
// context.
#pragma once

#include "platform/GLHost.h"

// The vendor, renderer and version strings of the current OpenGL context; "" without one.
// The text belongs to the context and stays valid while it lives.
const char* GR_GetGLVendor();
const char* GR_GetGLRenderer();
const char* GR_GetGLVersion();
