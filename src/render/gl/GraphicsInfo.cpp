// The OpenGL context's strings for the platform-information functions and the graphics
// information ds map.
#include "render/GraphicsInfo.h"

#include "containers/DsMap.h"
#include "render/Display.h"
#include "render/ShaderManager.h"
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

void AddGraphicsInfo(CDS_Map* map)
{
    if (!map)
        return;
    map->Add("GL_VERSION", 0, StringOf(GL_VERSION));
    map->Add("GL_VENDOR", 0, StringOf(GL_VENDOR));
    map->Add("GL_RENDERER", 0, StringOf(GL_RENDERER));
    map->Add("GL_EXTENSIONS", 0, StringOf(GL_EXTENSIONS));
    map->Add("GL_SHADING_LANGUAGE_VERSION", 0, g_UsingGL2 == 1 ? StringOf(GL_SHADING_LANGUAGE_VERSION) : "0");
    GLint maxSize = 1024;
    g_GL.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    map->Add("GL_MAX_TEXTURE_SIZE", maxSize, nullptr);
}
