// The capture device's input on SDL's audio: the default capture device, 16-bit signed mono, at
// the rate SDL reports for capture (else SDL_AUDIO_FREQUENCY, else 48000 Hz). The device is
// opened exactly in that format, so SDL converts whatever the hardware gives. SDL's capture
// thread hands each block to the device, which keeps it while recording.
#include "audio/mixer/ALCcapture.h"
#include "audio/output/SDLAudioEnv.h"

#include "core/Console.h"

#include <SDL.h>

namespace {

// Frames SDL delivers per call: about 21 ms at 48000 Hz.
constexpr int kInputBlockFrames = 1024;

class ALCdevice_capture_sdl final : public ALCdevice_capture {
public:
    ~ALCdevice_capture_sdl() override { closeRecording(); }

protected:
    int OpenInput(int) override
    {
        SDLAudio_SilenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            dbg_csol->Output("Error : openRecording : no audio subsystem err=%s\n", SDL_GetError());
            return 0;
        }
        m_subsystem = true;
        int rate = 0;
        SDL_AudioSpec system{};
        if (SDL_GetDefaultAudioInfo(nullptr, &system, 1) == 0)
            rate = system.freq;
        rate = rate > 0 ? rate : SDLAudio_EnvNumber("SDL_AUDIO_FREQUENCY");
        rate = rate > 0 ? rate : 48000;
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = kInputBlockFrames;
        want.callback = Input;
        want.userdata = this;
        SDL_AudioSpec granted{};
        m_device = SDL_OpenAudioDevice(nullptr, 1, &want, &granted, 0);
        if (m_device == 0) {
            dbg_csol->Output("Error : openRecording : unable to open the default input device err=%s\n",
                             SDL_GetError());
            return 0;
        }
        return rate;
    }

    void StartInput() override
    {
        if (m_device)
            SDL_PauseAudioDevice(m_device, 0);
    }
    void StopInput() override
    {
        if (m_device)
            SDL_PauseAudioDevice(m_device, 1);
    }

    void CloseInput() override
    {
        // Closing waits for SDL's capture thread: no block arrives after it.
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        m_device = 0;
        if (m_subsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
    }

    bool InputOpen() const override { return m_device != 0 || m_subsystem; }

private:
    static void SDLCALL Input(void* user, Uint8* stream, int length)
    {
        static_cast<ALCdevice_capture_sdl*>(user)->StoreInput(stream, length);
    }

    SDL_AudioDeviceID m_device = 0;
    bool m_subsystem = false;
};

} // namespace

ALCdevice_capture* ALC_CreateCaptureDevice()
{
    return new ALCdevice_capture_sdl;
}
