// The newer audio engine started on a mixer open on SDL's dummy driver at 44100 Hz, with the
// device's own playback stopped: a benchmark runs the render pass itself (or not at all). The
// engine quits and the mixer closes with the object.
#pragma once

#include "audio/Audio.h"
#include "audio/mixer/AL.h"
#include "audio/mixer/ALCdevice.h"

#include <cstdlib>

class BenchAudioEngine {
public:
    BenchAudioEngine()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_AUDIO_FREQUENCY", "44100", 1);
        m_device = alcOpenDevice(nullptr);
        m_context = alcCreateContext(m_device, nullptr);
        alcMakeContextCurrent(m_context);
        m_device->stopPlayback();
        g_UseNewAudio = true;
        Audio_Init(nullptr);
    }
    ~BenchAudioEngine()
    {
        Audio_Quit();
        g_UseNewAudio = false;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }
    BenchAudioEngine(const BenchAudioEngine&) = delete;
    BenchAudioEngine& operator=(const BenchAudioEngine&) = delete;

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};
