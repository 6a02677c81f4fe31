// What the SDL audio layer's output and capture share: settings read from the environment
// (SDL_AUDIO_FREQUENCY and the like), and the audio libraries under SDL kept quiet.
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

// Keeps ALSA from printing its own errors (eight lines on a machine without a sound card): the
// layer reports a device it cannot open itself, in one line. Call before SDL starts its audio.
void SDLAudio_SilenceAlsa();
