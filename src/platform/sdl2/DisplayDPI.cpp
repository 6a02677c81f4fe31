// The display resolution through SDL. The main window is the one that holds the OpenGL
// context, so it is found without asking the shell for it.

#include "platform/Platform.h"

#include <SDL.h>

void Platform_GetDisplayDPI(float* x, float* y)
{
    *x = *y = 0.0f;
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window)
        return;
    int display = SDL_GetWindowDisplayIndex(window);
    float h = 0.0f, v = 0.0f;
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &h, &v) != 0)
        return;
    *x = h;
    *y = v;
}
