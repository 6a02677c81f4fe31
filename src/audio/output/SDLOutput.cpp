// The output device on SDL's audio: the default playback device, 32-bit float samples in blocks
// of 512 frames, at the rate and channel count the system reports (else SDL_AUDIO_FREQUENCY and
// SDL_AUDIO_CHANNELS, else 48000 Hz stereo). What SDL grants is the device's format. The mixer
// has routines for 1, 2 and 8 channels only: any other count is reopened as stereo and SDL
// converts. SDL's thread calls the render pass and the advance for every block; SDL holds its
// own lock around that call, and the mixer's operations need only the context's.
//
// A machine without an audio device (a server, a container) is normal: the game runs silent and
// one line says why. The audio libraries under SDL say nothing of their own.
#include "audio/mixer/ALu.h"
#include "audio/output/SDLAudioEnv.h"

#include "core/Console.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

constexpr int kBlockFrames = 512;

int FormatOfChannels(int channels)
{
    switch (channels) {
    case 1: return 0x10010;
    case 8: return 0x1212;
    default: return 0x10011;
    }
}

class ALCdevice_sdl final : public ALCdevice_struct {
public:
    ~ALCdevice_sdl() override { closePlayback(); }

    void openPlayback(const char*) override
    {
        SDLAudio_SilenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            dbg_csol->Output("Sound is off: no audio driver could start (%s)\n", SDL_GetError());
            return;
        }
        m_subsystem = true;
        int frequency = 0, channels = 0;
        SDL_AudioSpec system{};
        if (SDL_GetDefaultAudioInfo(nullptr, &system, 0) == 0) {
            frequency = system.freq;
            channels = system.channels;
        }
        frequency = frequency > 0 ? frequency : SDLAudio_EnvNumber("SDL_AUDIO_FREQUENCY");
        channels = channels > 0 ? channels : SDLAudio_EnvNumber("SDL_AUDIO_CHANNELS");
        if (!Open(frequency > 0 ? frequency : 48000, channels > 0 ? channels : 2,
                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE))
            dbg_csol->Output("Sound is off: no audio output device could be opened (%s)\n", SDL_GetError());
    }

    void resetPlayback() override
    {
        if (!m_device)
            return;
        if (m_granted.channels != 1 && m_granted.channels != 2 && m_granted.channels != 8) {
            dbg_csol->Output("Warning: unhandled channel count %d, using Stereo\n", m_granted.channels);
            const int frequency = m_granted.freq;
            CloseDevice();
            if (!Open(frequency, 2, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE)) {
                dbg_csol->Output("Error: resetPlayback : AudioUnitSetProperty (set input format) failed err=%s\n",
                                 SDL_GetError());
                return;
            }
        }
        m_frequency = m_granted.freq;
        m_format = FormatOfChannels(m_granted.channels);
        // The mixing buffer is made here, so that the render thread never allocates.
        ALu_ReserveMixingBuffer((size_t)m_granted.samples * (size_t)m_granted.channels);
    }

    void startPlayback() override
    {
        if (m_device)
            SDL_PauseAudioDevice(m_device, 0);
    }

    void stopPlayback() override
    {
        if (m_device)
            SDL_PauseAudioDevice(m_device, 1);
    }

    void closePlayback() override
    {
        CloseDevice();
        if (m_subsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }

private:
    static void SDLCALL Render(void* user, Uint8* stream, int length)
    {
        ALCdevice_sdl* device = static_cast<ALCdevice_sdl*>(user);
        memset(stream, 0, (size_t)length);
        const int frames = length / (int)(sizeof(float) * (size_t)device->m_granted.channels);
        aluMixData(device, stream, frames);
        aluAdvanceSource(device, frames);
    }

    // Opens the default device paused; false (no device) when SDL refuses.
    bool Open(int frequency, int channels, int allowed)
    {
        SDL_AudioSpec want{};
        want.freq = frequency;
        want.format = AUDIO_F32SYS;
        want.channels = (Uint8)(channels < 255 ? channels : 2);
        want.samples = kBlockFrames;
        want.callback = Render;
        want.userdata = this;
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &m_granted, allowed);
        return m_device != 0;
    }

    void CloseDevice()
    {
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }

    SDL_AudioDeviceID m_device = 0;
    SDL_AudioSpec m_granted{};
    bool m_subsystem = false;
};

using FAlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// SDL opens the same shared library when it tries its ALSA driver, so a handler set here covers
// SDL's calls too. NOTE: the library stays open: closing it could unload it under SDL's driver.
void SDLAudio_SilenceAlsa()
{
    static const bool s_silenced = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        using FSetHandler = int (*)(FAlsaErrorHandler);
        auto set = alsa ? (FSetHandler)dlsym(alsa, "snd_lib_error_set_handler") : nullptr;
        return set && set(IgnoreAlsaError) == 0;
    }();
    (void)s_silenced;
}

ALCdevice_struct* ALC_CreateOutputDevice()
{
    return new ALCdevice_sdl;
}
