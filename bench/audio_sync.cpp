// The cost of a sync group against plain streaming: eight Ogg layers (a 3 s stereo piece at
// 44100 Hz, looping) played in one sync group, with 0, 1, 4 or all 8 of them audible, next to
// the same eight files on eight plain streaming voices. Each iteration renders one second of
// sound block by block, letting the workers refill as each buffer comes back; worker_ms_per_s is
// the CPU time of every thread but the benchmark's own (the workers: the group's, or the
// streaming threads) per second of sound. A silent layer is never decoded, so the group's cost
// follows its audible layers, while every streaming voice decodes whatever its gain.
#include "BenchAudio.h"

#include "audio/OggAudio.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int kLayers = 8;
constexpr int kRate = 44100;
constexpr int kBlockFrames = 512;
// Frames of one stereo streaming buffer: a refill is due after each.
constexpr int kBufferFrames = 16384 / 4;

// Milliseconds of CPU time of every thread but this one.
double OtherThreadsCpuMs()
{
    timespec process{}, thread{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    return (double)(process.tv_sec - thread.tv_sec) * 1000.0 + (double)(process.tv_nsec - thread.tv_nsec) / 1e6;
}

// The engine started on SDL's dummy driver (its playback stopped: blocks are mixed here), with
// eight compressed Ogg sounds of the same file.
class OggEngine {
public:
    OggEngine()
    {
        std::ifstream file(AUDIO_TEST_DATA_DIR "/music.ogg", std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        for (int i = 0; i < kLayers; ++i) {
            cAudio_Sound* sound = new cAudio_Sound;
            sound->m_bCompressed = true;
            sound->m_pData = sound->m_pCompressedData = m_bytes.data();
            sound->m_dataLength = sound->m_compressedLength = (int32_t)m_bytes.size();
            sound->m_alBuffer = 0;
            items.push_back(sound);
            names.push_back(nullptr);
        }
    }

    bool Loaded() const { return !m_bytes.empty(); }

    // Renders one second of sound; the workers' CPU milliseconds meanwhile.
    template <typename Wait>
    double RenderSecond(Wait wait)
    {
        ALCdevice* device = m_engine.m_device;
        std::vector<float> out((size_t)kBlockFrames * (size_t)device->OutputChannels());
        const double others = OtherThreadsCpuMs();
        for (int frames = 0; frames < kRate; frames += kBlockFrames) {
            aluMixData(device, out.data(), kBlockFrames);
            aluAdvanceSource(device, kBlockFrames);
            if ((frames + kBlockFrames) % kBufferFrames == 0)
                wait();
        }
        wait();
        return OtherThreadsCpuMs() - others;
    }

private:
    // The bytes outlive the engine, whose quit ends the workers reading them.
    std::vector<uint8_t> m_bytes;
    BenchAudioEngine m_engine;
};

void BM_SyncGroupLayers(benchmark::State& state)
{
    const int audible = (int)state.range(0);
    OggEngine engine;
    if (!engine.Loaded()) {
        state.SkipWithError("no Ogg file");
        return;
    }
    const int group = Audio_CreateSyncGroup(true);
    for (int i = 0; i < kLayers; ++i) {
        items[(size_t)i]->m_gain = i < audible ? 1.0f : 0.0f;
        Audio_PlayInSyncGroup(group, i);
    }
    Audio_StartSyncGroup(group);
    g_OggAudio.WaitForSyncGroups();
    double workerMs = 0.0;
    for (auto _ : state)
        workerMs += engine.RenderSecond([] { g_OggAudio.WaitForSyncGroups(); });
    state.counters["worker_ms_per_s"] = workerMs / (double)state.iterations();
    state.counters["audible"] = audible;
}

void BM_StreamingVoices(benchmark::State& state)
{
    OggEngine engine;
    if (!engine.Loaded()) {
        state.SkipWithError("no Ogg file");
        return;
    }
    for (int i = 0; i < kLayers; ++i)
        Audio_PlaySound(i, 1.0, 1);
    g_OggAudio.WaitForWorkers();
    double workerMs = 0.0;
    for (auto _ : state)
        workerMs += engine.RenderSecond([] { g_OggAudio.WaitForWorkers(); });
    state.counters["worker_ms_per_s"] = workerMs / (double)state.iterations();
}

} // namespace

BENCHMARK(BM_SyncGroupLayers)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamingVoices)->Iterations(4)->Unit(benchmark::kMillisecond);
