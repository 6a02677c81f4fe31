// The whole road from freealut to the sound card, on SDL's disk driver, whose output file stands
// for the speakers: alutInit opens the mixer's device and context, a WAV image becomes a buffer,
// and SDL's thread mixes a looping source into the file until alutExit closes it.
#include "audio/MixerDevice.h"

#include <AL/alut.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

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

std::vector<float> ReadFloats(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<float> floats(bytes.size() / sizeof(float));
    memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}

TEST(MixerDisk, AlutPlaysAWavIntoTheSoundCard)
{
    const std::string path = std::string(RUNNER_TEST_DATA_HOME) + "/mixer-disk.raw";
    std::filesystem::create_directories(RUNNER_TEST_DATA_HOME);
    std::filesystem::remove(path);
    EnvSetting driver("SDL_AUDIODRIVER", "disk");
    EnvSetting file("SDL_DISKAUDIOFILE", path);
    EnvSetting rate("SDL_AUDIO_FREQUENCY", "44100");
    g_audioTimestamp = 0;
    g_mixerTimestamp = 0;

    ASSERT_EQ(alutInit(nullptr, nullptr), AL_TRUE) << alutGetErrorString(alutGetError());
    ALCcontext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    EXPECT_STREQ(alcGetString(alcGetContextsDevice(context), ALC_DEVICE_SPECIFIER), "DADareDO Device");

    const std::vector<uint8_t> wav = WavImage(std::vector<int16_t>(4410, 16384), 1, 44100);
    const ALuint buffer = alutCreateBufferFromFileImage(wav.data(), (ALsizei)wav.size());
    ASSERT_NE(buffer, 0u) << alutGetErrorString(alutGetError());
    ALint frequency = 0, size = 0;
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    alGetBufferi(buffer, AL_SIZE, &size);
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(size, 8820);
    const ALuint source = MixerDevice::Source(buffer);
    alSourcei(source, AL_LOOPING, 1);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcePlay(source);

    // SDL's thread writes a block every 11.6 ms: wait for 16 blocks after the first sound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t heard = 0;
    while (heard < 16 * kBlock * 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<float> out = ReadFloats(path);
        const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
        heard = (size_t)(out.end() - first);
    }
    EXPECT_EQ(alutExit(), AL_TRUE);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    const std::vector<float> out = ReadFloats(path);
    const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
    ASSERT_GE(out.end() - first, 16 * kBlock * 2);
    ASSERT_EQ((first - out.begin()) % 2, 0) << "the first sound is on the left channel";
    for (auto it = first; it != first + 16 * kBlock * 2; ++it)
        ASSERT_NEAR(*it, 0.35355f, 1e-5) << "sample " << (it - out.begin());
}

} // namespace
