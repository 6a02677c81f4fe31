// What the platform-information functions read of the graphics: the drawable size of the
// window and the strings of the OpenGL context.
// TODO(rendering core): placeholder until the rendering core and its platform contract exist:
// the size stays 0 and the strings are empty.
#pragma once

// The window's drawable size in pixels, set at graphics start-up and on resize.
extern int g_DeviceWidth;
extern int g_DeviceHeight;

// The vendor, renderer and version strings of the current OpenGL context; "" without one.
// The text belongs to the context and stays valid while it lives.
const char* GR_GetGLVendor();
const char* GR_GetGLRenderer();
const char* GR_GetGLVersion();
