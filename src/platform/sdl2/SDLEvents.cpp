// The SDL2 backend of the contract's event pump and clock (the message boxes are in
// SDLMessageBox.cpp). Every event goes to the input layer; quitting and the window's events also
// become the shell's answers.
#include "platform/Platform.h"
#include "platform/headless/FixedClock.h"
#include "platform/sdl2/SDLInput.h"

#include <SDL.h>

namespace {

void OnWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        Shell_WindowEvent(ePlatformWindow_Close, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Shell_WindowEvent(ePlatformWindow_FocusGained, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Shell_WindowEvent(ePlatformWindow_FocusLost, 0, 0);
        break;
    // NOTE: SDL_WINDOWEVENT_RESIZED repeats a size change that SIZE_CHANGED already reported.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Shell_WindowEvent(ePlatformWindow_Resized, e.data1, e.data2);
        break;
    case SDL_WINDOWEVENT_ENTER:
        Shell_WindowEvent(ePlatformWindow_Entered, 0, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        Shell_WindowEvent(ePlatformWindow_Left, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Shell_WindowEvent(ePlatformWindow_Exposed, 0, 0);
        break;
    default:
        break;
    }
}

} // namespace

void Platform_PumpEvents()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The input layer sees every event (it also keeps the window's visibility).
        SDLInput_HandleEvent(e);
        if (e.type == SDL_QUIT)
            Shell_QuitRequested();
        else if (e.type == SDL_WINDOWEVENT)
            OnWindowEvent(e.window);
    }
}

void Platform_WaitEvents(int ms)
{
    if (ms <= 0 || FixedClock_IsSet())
        return;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_WaitEventTimeout(nullptr, ms);
    else
        SDL_Delay((Uint32)ms);
}

int64_t Platform_GetTime()
{
    if (FixedClock_IsSet())
        return FixedClock_Now();
    static const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 ticks = SDL_GetPerformanceCounter();
    // Whole seconds and the remainder apart, so that the product cannot overflow.
    return (int64_t)(ticks / frequency) * 1000000 + (int64_t)(ticks % frequency * 1000000 / frequency);
}
