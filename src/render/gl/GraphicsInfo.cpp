// The OpenGL context's strings for the platform-information functions.
#include "render/GraphicsInfo.h"

#include "render/gl/GLApi.h"

namespace {

// Before the entry points are loaded the query is a no-op that answers null.
const char* StringOf(GLenum name)
{
    const GLubyte* text = g_GL.GetString(name);
    return text ? (const char*)text : "";
}

} // namespace

const char* GR_GetGLVendor() { return StringOf(GL_VENDOR); }
const char* GR_GetGLRenderer() { return StringOf(GL_RENDERER); }
const char* GR_GetGLVersion() { return StringOf(GL_VERSION); }
