// The SDL2 backend of the platform contract's window and OpenGL context section. A headless
// context is an ordinary SDL window on the offscreen video driver (EGL on Mesa), so the engine
// draws and reads back exactly as it does in a window.
#include "platform/Platform.h"

#include <SDL2/SDL.h>

#include <cstdio>

namespace {

SDL_Window* s_window = nullptr;
SDL_GLContext s_context = nullptr;
char s_error[512] = "";

// Records the failed step with SDL's reason; returns false for the caller to pass on.
bool Fail(const char* step)
{
    snprintf(s_error, sizeof(s_error), "%s: %s", step, SDL_GetError());
    return false;
}

// Asks for the context the engine is written against (see Platform.h).
void RequestContextAttributes()
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Starts SDL's video system; a headless surface forces the offscreen driver over whatever the
// environment names.
bool StartVideo(ePlatformSurface surface)
{
    if (surface == ePlatformSurface_Headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return started || Fail("SDL_InitSubSystem(video)");
}

// NOTE: making a context leaves GL_INVALID_ENUM behind on Mesa; the engine's first error check
// must not see it.
void ClearGLErrors()
{
    using GetErrorFn = unsigned (*)();
    auto getError = (GetErrorFn)SDL_GL_GetProcAddress("glGetError");
    // Bounded: a broken context may answer an error forever.
    for (int guard = 16; getError && guard > 0 && getError() != 0; --guard)
        continue;
}

} // namespace

const char* Platform_GetError() { return s_error; }

void Platform_SetError(const char* text) { snprintf(s_error, sizeof(s_error), "%s", text ? text : ""); }

bool Platform_OpenContext(const char* title, int width, int height, ePlatformSurface surface)
{
    if (s_context) {
        snprintf(s_error, sizeof(s_error), "Platform_OpenContext: a context is open already");
        return false;
    }
    if (width <= 0 || height <= 0) {
        snprintf(s_error, sizeof(s_error), "Platform_OpenContext: bad size %d x %d", width, height);
        return false;
    }
    if (!StartVideo(surface))
        return false;
    RequestContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= surface == ePlatformSurface_Headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    s_window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!s_window) {
        Fail("SDL_CreateWindow");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    s_context = SDL_GL_CreateContext(s_window);
    if (!s_context) {
        Fail("SDL_GL_CreateContext");
        SDL_DestroyWindow(s_window);
        s_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    ClearGLErrors();
    s_error[0] = 0;
    return true;
}

bool Platform_HasContext() { return s_context != nullptr; }

void Platform_GetDrawableSize(int* width, int* height)
{
    int w = 0, h = 0;
    if (s_window)
        SDL_GL_GetDrawableSize(s_window, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void Platform_GetWindowSize(int* width, int* height)
{
    int w = 0, h = 0;
    if (s_window)
        SDL_GetWindowSize(s_window, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

void Platform_Present()
{
    if (s_context)
        SDL_GL_SwapWindow(s_window);
}

bool Platform_SetSwapInterval(bool sync)
{
    return s_context && SDL_GL_SetSwapInterval(sync ? 1 : 0) == 0;
}

void Platform_CloseContext()
{
    if (!s_context)
        return;
    SDL_GL_DeleteContext(s_context);
    SDL_DestroyWindow(s_window);
    s_context = nullptr;
    s_window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Platform_GetDisplaySize(int* width, int* height)
{
    const int display = s_window ? SDL_GetWindowDisplayIndex(s_window) : -1;
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return false;
    *width = mode.w;
    *height = mode.h;
    return true;
}

void* Platform_GLGetProcAddress(const char* name)
{
    return s_context && name ? SDL_GL_GetProcAddress(name) : nullptr;
}

void* Platform_GetWindowHandle() { return s_context ? s_window : nullptr; }

void* Platform_GetContextHandle() { return s_context; }
