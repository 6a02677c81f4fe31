// The OpenGL entry-point table. Entries start as no-ops so that code running before the
// context exists (or in tests without one) calls nothing undefined; loading replaces them
// all at once or not at all.
#include "render/gl/GLApi.h"

#include "core/Console.h"
#include "platform/Platform.h"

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
#undef RUNNER_GL_NOOP
    return api;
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
    g_GL = api;
    return true;
}

void GLApi_Reset() { g_GL = NoOps(); }
