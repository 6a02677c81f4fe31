// Settings the SDL audio layer reads from the environment (SDL_AUDIO_FREQUENCY and the like).
#pragma once

#include <SDL.h>

#include <cstdlib>

// A positive whole number from the environment; 0 when unset or not one.
inline int SDLAudio_EnvNumber(const char* name)
{
    const char* text = SDL_getenv(name);
    const int value = text ? atoi(text) : 0;
    return value > 0 ? value : 0;
}
