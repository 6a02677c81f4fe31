// A builder game of the newer audio engine, loaded and prepared so that the mixer is open on
// SDL's dummy driver (or another driver a test sets); the script functions are called through
// the function table and frames of the engine are runs of Sound_Tick, as the main loop makes
// them. A test that mixes blocks itself stops the device's own playback first.
#pragma once

#include "audio/LegacySound.h"

#include "audio/Audio.h"
#include "audio/mixer/AL.h"
#include "audio/mixer/ALCdevice.h"
#include "platform/AsyncMapEvent.h"
#include "platform/HttpRequest.h"

namespace audio_engine {

using namespace legacy_sound;

// A game of the newer engine with the sounds, audio entries and extra sections (JSON text
// starting with a comma, or empty).
inline std::string EngineGame(const std::string& sounds, const std::string& audio, const std::string& extra = "")
{
    return "{\"header\": {\"projectName\": \"audioengine\"}, \"options\": {\"newAudio\": true}, \"sounds\": " +
           sounds + ", \"audio\": " + audio + extra + "}";
}

// An audio entry of a 16-bit mono WAV at 44100 Hz of frames samples of value.
inline std::string WavEntry(int frames, int16_t value = 16384)
{
    return "{\"hex\": \"" + Hex(ConstantWav(frames, value)) + "\"}";
}

class EngineGameTest : public resource_tests::ResourceGame {
protected:
    void TearDown() override
    {
        resource_tests::ResourceGame::TearDown();
        g_fNoAudio = false;
        g_bAudioInterupt = false;
    }
    void Reload(const std::string& json)
    {
        resource_tests::ResourceGame::TearDown();
        m_loaded = false;
        Load(json);
    }
};

// The open mixer device, its own playback stopped: blocks are mixed by MixBlock from now on.
inline ALCdevice_struct* TakeOverDevice()
{
    ALCdevice_struct* device = alcGetContextsDevice(alcGetCurrentContext());
    if (device)
        device->stopPlayback();
    return device;
}

// One block of the open device mixed and advanced: its samples.
inline std::vector<float> MixBlock(ALCdevice_struct* device, int frames = kBlock)
{
    std::vector<float> out((size_t)frames * (size_t)device->OutputChannels(), -9.0f);
    aluMixData(device, out.data(), frames);
    aluAdvanceSource(device, frames);
    return out;
}

inline ALint SourceState(const CNoise* voice)
{
    return MixerDevice::Get(g_pAudioSources[voice->m_sourceIndex], AL_SOURCE_STATE);
}

// The ready-made async events queued so far: (kind, map).
inline std::vector<DSMapEventData> QueuedMapEvents()
{
    std::vector<DSMapEventData> events;
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext)
        if (r->m_pResultCallback == PB_DSMap && r->m_pUserData)
            events.push_back(*static_cast<DSMapEventData*>(r->m_pUserData));
    return events;
}

// The number under key in map id.
inline double MapNumber(int map, const char* key)
{
    return Number("ds_map_find_value", {Num(map), Str(key)});
}

} // namespace audio_engine
