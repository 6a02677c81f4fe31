// The mixer's render pass and advance for one 512-frame stereo block with 32 and 128 looping mono
// 16-bit sources placed around the listener, next to SDL_MixAudioFormat adding as many float
// streams into a block of the same size. Items are source frames: the cost grows with sources x
// frames.
#include "audio/mixer/AL.h"
#include "audio/mixer/ALCdevice.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kFrames = 512;

void BM_MixerBlock(benchmark::State& state)
{
    const int sources = (int)state.range(0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_AUDIO_FREQUENCY", "44100", 1);
    setenv("SDL_AUDIO_CHANNELS", "2", 1);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    device->stopPlayback();

    std::vector<int16_t> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (int16_t)(8000 * sin((double)i * 0.05));
    std::vector<ALuint> names((size_t)sources);
    alGenSources(sources, names.data());
    for (int i = 0; i < sources; ++i) {
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), (ALsizei)(samples.size() * 2), 44100);
        alSourcei(names[(size_t)i], AL_BUFFER, (ALint)buffer);
        alSourcei(names[(size_t)i], AL_LOOPING, 1);
        alSourcef(names[(size_t)i], AL_GAIN, 0.2f);
        alSourcef(names[(size_t)i], AL_PITCH, 0.5f + (float)i / (float)sources);
        const double angle = 6.2831853 * i / sources;
        alSource3f(names[(size_t)i], AL_POSITION, (float)(5 * cos(angle)), 0, (float)(5 * sin(angle)));
        alSourcePlay(names[(size_t)i]);
    }
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        aluMixData(device, out.data(), kFrames);
        aluAdvanceSource(device, kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * sources * kFrames);

    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

// SDL's own mixer: each stream a ready float block, added with a volume into the output.
void BM_SDLMixAudioFormat(benchmark::State& state)
{
    const int streams = (int)state.range(0);
    SDL_Init(0);
    std::vector<std::vector<float>> blocks((size_t)streams, std::vector<float>(kFrames * 2));
    for (int s = 0; s < streams; ++s)
        for (int i = 0; i < kFrames * 2; ++i)
            blocks[(size_t)s][(size_t)i] = (float)(0.2 * sin((double)(i + s) * 0.05));
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const std::vector<float>& block : blocks)
            SDL_MixAudioFormat((Uint8*)out.data(), (const Uint8*)block.data(), AUDIO_F32SYS,
                               (Uint32)(block.size() * sizeof(float)), SDL_MIX_MAXVOLUME / 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * streams * kFrames);
}

} // namespace

BENCHMARK(BM_MixerBlock)->Arg(32)->Arg(128);
BENCHMARK(BM_SDLMixAudioFormat)->Arg(32)->Arg(128);
