// The drawable size and the OpenGL strings as the platform-information functions see them.
// TODO(rendering core): placeholder: the platform contract defines the size globals, and the
// strings come from glGetString (GL_VENDOR, GL_RENDERER, GL_VERSION) of the current context,
// "" when there is none or the query gives null.

#include "render/GraphicsInfo.h"

int g_DeviceWidth = 0;
int g_DeviceHeight = 0;

const char* GR_GetGLVendor() { return ""; }
const char* GR_GetGLRenderer() { return ""; }
const char* GR_GetGLVersion() { return ""; }
