// The OpenGL entry-point table. Entries start as no-ops so that code running before the
// context exists (or in tests without one) calls nothing undefined; loading replaces them
// all at once or not at all.
#include "render/gl/GLApi.h"

#include "core/Console.h"
#include "platform/Platform.h"

#include <cstring>

namespace {

template <class F>
struct GLNoOp;

template <class R, class... Args>
struct GLNoOp<R (*)(Args...)> {
    static R Call(Args...) { return R(); }
};

constexpr GLApi NoOps()
{
    GLApi api{};
#define RUNNER_GL_NOOP(name) api.name = &GLNoOp<decltype(api.name)>::Call;
    RUNNER_GL_FUNCTIONS(RUNNER_GL_NOOP)
    RUNNER_GL_OPTIONAL_FUNCTIONS(RUNNER_GL_NOOP)
#undef RUNNER_GL_NOOP
    return api;
}

bool Mentions(const GLubyte* list, const char* name)
{
    return list && std::strstr(reinterpret_cast<const char*>(list), name) != nullptr;
}

bool OffersBlit(const GLApi& api)
{
    const GLubyte* version = api.GetString(GL_VERSION);
    if (version && version[0] >= '3' && version[0] <= '9' && version[1] == '.')
        return true;
    const GLubyte* extensions = api.GetString(GL_EXTENSIONS);
    return Mentions(extensions, "GL_ARB_framebuffer_object") || Mentions(extensions, "GL_EXT_framebuffer_blit");
}

} // namespace

constinit GLApi g_GL = NoOps();

GLApi GLApi_NoOps() { return NoOps(); }

bool GLApi_Load()
{
    GLApi api{};
#define RUNNER_GL_LOAD(name)                                                                      \
    api.name = (decltype(api.name))Platform_GLGetProcAddress("gl" #name);                        \
    if (!api.name) {                                                                             \
        dbg_csol->Output("OpenGL: no entry point gl" #name "\n");                                \
        return false;                                                                            \
    }
    RUNNER_GL_FUNCTIONS(RUNNER_GL_LOAD)
#undef RUNNER_GL_LOAD
    // NOTE: a GLX context hands out an address for any name; the version and the extension
    // list say whether the blit is really there.
    if (OffersBlit(api))
        api.BlitFramebuffer = (decltype(api.BlitFramebuffer))Platform_GLGetProcAddress("glBlitFramebuffer");
    g_GL = api;
    return true;
}

void GLApi_Reset() { g_GL = NoOps(); }
