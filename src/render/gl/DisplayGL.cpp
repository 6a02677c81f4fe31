// The OpenGL side of the graphics start: the entry points loaded from the host's context, the
// initial OpenGL state the render-state cache does not cover, and the probe of what the
// context can do.
#include "render/Display.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/GLHost.h"
#include "render/BuiltinShaders.h"
#include "render/RenderTarget.h"
#include "render/ShaderManager.h"
#include "render/Texture.h"
#include "render/gl/GLApi.h"

#include <cstring>

namespace {

const char* GLText(GLenum name) { return (const char*)g_GL.GetString(name); }

// The literal "0" marks that nothing is allocated; other text is taken to be a heap copy made here
// and is freed before being replaced. Pointing g_GLSLVersionString at another literal would hand
// that literal to Free, and text must not be the current string itself, since that is freed before
// the copy is made.
void SetGLSLVersion(const char* text)
{
    if (strcmp(g_GLSLVersionString, "0") != 0)
        MemoryManager::Free((void*)g_GLSLVersionString);
    g_GLSLVersionString = text ? KZStrDup(text) : "0";
}

} // namespace

// Both early failures return before g_GraphicsInitialised is set, so Graphics::Clear keeps
// returning at once. The table has to be loaded before the steps below, because until then every
// g_GL call is a no-op that answers 0.
bool Graphics::OpenWindow(void*, int, int, uint32_t flags)
{
    if (!Platform_HasContext()) {
        dbg_csol->Output("OpenGL: no context to draw with\n");
        return false;
    }
    if (!GLApi_Load())
        return false;
    // The render-buffer stack asks the context for its limits: this context's.
    initRenderBufferStack();
    g_GraphicsInitialised = true;
    CreateOpenGLContext();
    // Blending, culling, stencil and the depth function belong to the render-state cache,
    // which sends its whole state once the start-up loads its defaults.
    g_GL.DepthRange(0.0, 1.0);
    // The scissor test stays on from here, and it limits glClear as well as draws; this is why an
    // owed depth and stencil clear widens the box first.
    g_GL.Enable(GL_SCISSOR_TEST);
    g_GL.Disable(GL_DITHER);
    GetOpenGLInfo();
    // Bits 8 and 16 are independent, so flags of 24 turns both settings on and 0 turns both off.
    g_InterpolatePixels = (flags & 8) != 0;
    g_KeepAspectRatio = (flags & 16) != 0;
    // Only this mode gets the shader resources; Graphics::_DrawArray issues no draw call in any
    // other.
    if (g_UsingGL2 == 1) {
        InitTextureResources();
        InitShaderManagerResources();
        InitVertexBuilderResources();
    }
    return true;
}

void GetOpenGLInfo()
{
    const char* version = GLText(GL_VERSION);
    dbg_csol->Output("OpenGL: version string %s\n", version ? version : "");
    // Starting from "0" means a context that gives no GLSL version below does not keep the text of
    // an earlier one.
    SetGLSLVersion(nullptr);
    const char* vendor = GLText(GL_VENDOR);
    dbg_csol->Output("OpenGL: vendor string %s\n", vendor ? vendor : "");
    GLint maxSize = 0;
    g_GL.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The old limit stays when the query leaves the zero untouched.
    if (maxSize > 0)
        MAX_TEXTURE_SIZE = maxSize;
    GLint viewport[2] = {};
    g_GL.GetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // One number has to hold for width and height, so the smaller wins: 16384 by 8192 gives 8192.
    if (viewport[0] > 0 && viewport[1] > 0)
        MAX_VIEWPORT_SIZE = viewport[0] < viewport[1] ? viewport[0] : viewport[1];

    if (g_UsingGL2 == 1) {
        const char* glsl = GLText(GL_SHADING_LANGUAGE_VERSION);
        if (glsl) {
            SetGLSLVersion(glsl);
            dbg_csol->Output("OpenGL GLSL: version string %s\n", glsl);
        } else {
            dbg_csol->Output("Error finding GLSL version, using 0\n");
        }
    }

    bool vbos = false;
    if (HasExtension(version, "OpenGL ES-CM 1.1")) {
        g_GLVersionMajor = 1;
        g_GLVersionMinor = 1;
    }
    if (HasExtension(version, "OpenGL ES 2.0")) {
        g_GLVersionMajor = 2;
        g_GLVersionMinor = 0;
        vbos = true;
    } else {
        // Without an ES 2.0 version string the version globals decide: 1.1 or later has buffer
        // objects, 1.0 does not.
        vbos = g_GLVersionMajor > 1 || (g_GLVersionMajor == 1 && g_GLVersionMinor > 0);
    }
    if (vbos) {
        // The support flags are only ever raised here, so running this again does not withdraw
        // one. VertexBuffer::Init refuses to make a buffer object until this one is set.
        g_SupportVBOs = true;
        dbg_csol->Output("OpenGL: VBOs supported\n");
        if (CheckGLVersion(2, 0)) {
            g_SupportNPOT = true;
            dbg_csol->Output("OpenGL: Non-power-of-two textures supported\n");
        }
    }

    const char* extensions = GLText(GL_EXTENSIONS);
    // glGetString answers null for this name in a core-profile context; the three flags below then
    // keep their values.
    if (!extensions)
        return;
    if (HasExtension(extensions, "GL_OES_depth24")) {
        g_Support24bitDepth = true;
        dbg_csol->Output("OpenGL: 24bit depth supported\n");
    }
    if (HasExtension(extensions, "GL_OES_packed_depth_stencil")) {
        g_SupportPackedDepthStencil = true;
        dbg_csol->Output("OpenGL: packed 24bit depth/8bit stencil supported\n");
    }
    if (HasExtension(extensions, "GL_OES_stencil8")) {
        g_SupportSeparate8bitStencil = true;
        dbg_csol->Output("OpenGL: seperate 8bit stencil supported\n");
    }
}
