// Streaming Ogg voices: the CPU the four streaming workers spend per second of sound while 8, 16
// and 32 voices loop a 3 s stereo 44100 Hz stream from memory, the mixer taking one block of
// every voice per iteration and the workers refilling it. Next to it, the decoder's own ov_read
// over the same stream on one thread: the floor a worker's decoding cannot go below. Counters:
// "cpu_us_per_sound_s" is worker CPU per second of played time (all voices together; it grows
// with the voices), "cpu_us_per_voice_s" the same per second of one voice's sound.
#include "BenchAudio.h"

#include "audio/OggAudio.h"

#include <tremor/ivorbisfile.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Frames of one streaming block of a stereo stream (16,384 bytes).
constexpr int kBlockFrames = 4096;
constexpr double kRate = 44100.0;

std::vector<uint8_t> Music()
{
    std::ifstream in(std::string(AUDIO_TEST_DATA_DIR) + "/music.ogg", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double CpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// CPU of every thread of the process but the calling one: the workers (the output device's own
// thread is paused).
double OtherThreadsCpu() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// The engine on SDL's dummy driver with one in-memory Ogg sound looping on voices voices.
class StreamingVoices {
public:
    explicit StreamingVoices(int voices) : m_bytes(Music())
    {
        cAudio_Sound* sound = new cAudio_Sound;
        sound->m_bCompressed = true;
        sound->m_pCompressedData = m_bytes.data();
        sound->m_compressedLength = (int32_t)m_bytes.size();
        items.push_back(sound);
        names.push_back(nullptr);
        for (int i = 0; i < voices; ++i)
            Audio_PlaySound(0, 1.0, 1);
        g_OggAudio.WaitForWorkers();
    }

    // One block of every voice mixed, then one whole pass of the workers refilling it.
    bool Step()
    {
        aluMixData(m_engine.m_device, m_out.data(), kBlockFrames);
        aluAdvanceSource(m_engine.m_device, kBlockFrames);
        return g_OggAudio.WaitForWorkers();
    }

private:
    // Made first and ended last: the sound's bytes outlive the engine that plays them.
    std::vector<uint8_t> m_bytes;
    BenchAudioEngine m_engine;
    std::vector<float> m_out = std::vector<float>(2 * kBlockFrames * 8);
};

void BM_OggStreamingVoices(benchmark::State& state)
{
    const int voices = (int)state.range(0);
    StreamingVoices pool(voices);
    double cpu = 0.0;
    for (auto _ : state) {
        const double before = OtherThreadsCpu();
        if (!pool.Step()) {
            state.SkipWithError("a worker did not answer");
            break;
        }
        const double spent = OtherThreadsCpu() - before;
        cpu += spent;
        state.SetIterationTime(spent);
    }
    const double played = (double)state.iterations() * kBlockFrames / kRate;
    state.counters["cpu_us_per_sound_s"] = cpu * 1e6 / played;
    state.counters["cpu_us_per_voice_s"] = cpu * 1e6 / (played * voices);
}

// The decoder alone: one block of the stream per iteration with ov_read, rewinding at its end.
void BM_OggDecoderRead(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = Music();
    SOggChannel stream;
    if (stream.OpenMemory(bytes.data(), (int64_t)bytes.size()) != 0) {
        state.SkipWithError("the stream does not open");
        return;
    }
    std::vector<char> block(16384);
    const double before = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (auto _ : state) {
        int filled = 0;
        while (filled < (int)block.size()) {
            int link = 0;
            const long n = ov_read(stream.m_pDecoder, block.data() + filled, (int)block.size() - filled, &link);
            if (n <= 0)
                ov_raw_seek(stream.m_pDecoder, 0);
            else
                filled += (int)n;
        }
        benchmark::DoNotOptimize(block.data());
    }
    const double cpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - before;
    state.counters["cpu_us_per_voice_s"] = cpu * 1e6 / ((double)state.iterations() * kBlockFrames / kRate);
}

} // namespace

BENCHMARK(BM_OggStreamingVoices)->Arg(8)->Arg(16)->Arg(32)->UseManualTime()->Iterations(100);
BENCHMARK(BM_OggDecoderRead);
