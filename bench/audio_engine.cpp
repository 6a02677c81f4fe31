// The audio engine's per-voice costs with every voice of the pool playing a looping WAV sound:
// the frame step (Audio_Tick) and a play that finds no voice (every voice busy at the same
// priority: the reuse pass and the stealing search both walk the whole pool and give -1).
// Items are voices; both grow with the pool (32, 128 and 512 sources). For comparison, a
// reference engine's per-object logic update runs at 43.7 ns per object.
#include "BenchAudio.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The engine on SDL's dummy driver with a pool of the given size, one 1 s WAV-like sound, and
// every voice playing it.
class EnginePool {
public:
    explicit EnginePool(int sources)
    {
        Audio_SetNumChannels(sources);
        std::vector<int16_t> samples(44100, 8000);
        cAudio_Sound* sound = new cAudio_Sound;
        alGenBuffers(1, &sound->m_alBuffer);
        alBufferData(sound->m_alBuffer, AL_FORMAT_MONO16, samples.data(), (ALsizei)(samples.size() * 2), 44100);
        items.push_back(sound);
        names.push_back(nullptr);
        for (int i = 0; i < sources; ++i)
            Audio_PlaySound(0, 1.0, 1);
    }

private:
    BenchAudioEngine m_engine;
};

void BM_AudioTick(benchmark::State& state)
{
    const int voices = (int)state.range(0);
    EnginePool pool(voices);
    if ((int)playingsounds.size() != voices)
        state.SkipWithError("the pool is not full");
    for (auto _ : state)
        Audio_Tick();
    state.SetItemsProcessed(state.iterations() * voices);
}

void BM_AudioPlayAllBusy(benchmark::State& state)
{
    const int voices = (int)state.range(0);
    EnginePool pool(voices);
    if (Audio_PlaySound(0, 1.0, 1) != -1)
        state.SkipWithError("a voice was free");
    for (auto _ : state)
        benchmark::DoNotOptimize(Audio_PlaySound(0, 1.0, 1));
    state.SetItemsProcessed(state.iterations() * voices);
}

} // namespace

BENCHMARK(BM_AudioTick)->Arg(32)->Arg(128)->Arg(512);
BENCHMARK(BM_AudioPlayAllBusy)->Arg(32)->Arg(128)->Arg(512);
