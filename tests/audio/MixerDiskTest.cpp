// The whole road from freealut to the sound card, on SDL's disk driver, whose output file stands
// for the speakers: alutInit opens the mixer's device and context, a WAV image becomes a buffer,
// and SDL's thread mixes a looping source into the file until alutExit closes it.
#include "audio/MixerDevice.h"

#include <AL/alut.h>

#include <filesystem>

namespace {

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

    const std::vector<float> heard = DiskSound(path, 16 * kBlock * 2);
    EXPECT_EQ(alutExit(), AL_TRUE);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    ASSERT_GE(heard.size(), (size_t)16 * kBlock * 2);
    for (size_t i = 0; i < 16 * kBlock * 2; ++i)
        ASSERT_NEAR(heard[i], 0.35355f, 1e-5) << "sample " << i;
}

} // namespace
