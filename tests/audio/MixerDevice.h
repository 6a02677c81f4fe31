// A mixer device opened on SDL's dummy driver at 44100 Hz (with the channel count asked for),
// its context current and its playback stopped: the test runs the render pass and the advance
// itself, block by block. Also small makers of buffers, sources and WAV images.
#pragma once

#include "audio/mixer/AL.h"
#include "audio/mixer/ALCdevice.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

constexpr int kBlock = 512;

class MixerDevice {
public:
    // channels: SDL_AUDIO_CHANNELS for the open (null: the driver's default, stereo).
    explicit MixerDevice(const char* channels = nullptr)
    {
        setenv("SDL_AUDIO_FREQUENCY", "44100", 1);
        if (channels)
            setenv("SDL_AUDIO_CHANNELS", channels, 1);
        else
            unsetenv("SDL_AUDIO_CHANNELS");
        g_audioTimestamp = 0;
        g_mixerTimestamp = 0;
        m_device = alcOpenDevice(nullptr);
        m_context = alcCreateContext(m_device, nullptr);
        alcMakeContextCurrent(m_context);
        m_device->stopPlayback();
    }
    ~MixerDevice()
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
        unsetenv("SDL_AUDIO_CHANNELS");
        unsetenv("SDL_AUDIO_FREQUENCY");
    }
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    int Channels() const { return m_device->OutputChannels(); }

    // One render pass and its advance; the block's samples.
    std::vector<float> Mix(int frames = kBlock)
    {
        std::vector<float> out((size_t)frames * (size_t)Channels(), -9.0f);
        aluMixData(m_device, out.data(), frames);
        aluAdvanceSource(m_device, frames);
        return out;
    }

    static ALuint Buffer(ALenum format, const void* data, int bytes, int frequency = 44100)
    {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, format, data, bytes, frequency);
        return buffer;
    }
    // A mono 16-bit buffer of frames samples of one value.
    static ALuint Constant(int frames, int16_t value, int frequency = 44100)
    {
        std::vector<int16_t> samples((size_t)frames, value);
        return Buffer(AL_FORMAT_MONO16, samples.data(), frames * 2, frequency);
    }
    // A source playing buffer (none for 0), relative to the listener at the origin.
    static ALuint Source(ALuint buffer = 0)
    {
        ALuint source = 0;
        alGenSources(1, &source);
        alSourcei(source, AL_SOURCE_RELATIVE, 1);
        if (buffer)
            alSourcei(source, AL_BUFFER, (ALint)buffer);
        return source;
    }
    static ALint Get(ALuint source, ALenum param)
    {
        ALint value = -12345;
        alGetSourcei(source, param, &value);
        return value;
    }

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};

// A PCM WAV file image of the sample bytes (8 or 16 bits per sample).
inline std::vector<uint8_t> WavBytes(const std::vector<uint8_t>& samples, int channels, int bits, int frequency)
{
    std::vector<uint8_t> image;
    auto put = [&image](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            image.push_back((uint8_t)(value >> (8 * i)));
    };
    auto tag = [&image](const char* text) {
        for (int i = 0; i < 4; ++i)
            image.push_back((uint8_t)text[i]);
    };
    const uint32_t data = (uint32_t)samples.size();
    const int frameBytes = channels * bits / 8;
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put((uint32_t)channels, 2);
    put((uint32_t)frequency, 4);
    put((uint32_t)(frequency * frameBytes), 4);
    put((uint32_t)frameBytes, 2);
    put((uint32_t)bits, 2);
    tag("data");
    put(data, 4);
    image.insert(image.end(), samples.begin(), samples.end());
    return image;
}

// A PCM WAV file image of 16-bit samples.
inline std::vector<uint8_t> WavImage(const std::vector<int16_t>& samples, int channels, int frequency)
{
    std::vector<uint8_t> bytes(samples.size() * 2);
    memcpy(bytes.data(), samples.data(), bytes.size());
    return WavBytes(bytes, channels, 16, frequency);
}

// Sets an environment variable while it lives, then puts back what was there.
class EnvSetting {
public:
    EnvSetting(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = getenv(name);
        m_had = old != nullptr;
        m_old = old ? old : "";
        setenv(name, value.c_str(), 1);
    }
    ~EnvSetting()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    std::string m_old;
};

inline std::vector<float> ReadFloats(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> floats(bytes.size() / sizeof(float));
    // A file SDL has not written yet is empty: nothing to copy (and no buffer to copy from).
    if (!floats.empty())
        memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

// The output SDL's disk driver writes to path, from its first sound on, once it holds at least
// samples floats, read again until SDL's thread has written that much.
inline std::vector<float> DiskSound(const std::string& path, size_t samples)
{
    std::vector<float> heard;
    WaitUntil([&] { return heard.size() >= samples; }, [&] {
        std::this_thread::yield();
        const std::vector<float> out = ReadFloats(path);
        const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
        // The first sound is on the left channel.
        heard.assign(first - (first - out.begin()) % 2, out.end());
    });
    return heard;
}
