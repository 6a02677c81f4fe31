// The render pass and the advance on a stereo device at 44100 Hz, block by block: loops and
// queues move on by what was played, a half-rate buffer reads each frame twice, a source played
// between passes starts at its time in the block, and reads stay inside their buffers whatever
// the pitch or offset.
#include "audio/MixerDevice.h"

#include "audio/mixer/ALContext.h"
#include "core/Timing.h"

#include <cmath>
#include <functional>

namespace {

constexpr float kCentre = 0.70710678f;  // 1/sqrt(2): a source at the listener on two speakers

const ALsource* Record(ALuint name)
{
    return static_cast<ALCcontext_struct*>(alcGetCurrentContext())->FindSource(name);
}

ALuint CurrentBuffer(ALuint source)
{
    const ALbuffer* buffer = Record(source)->m_pCurrentBuffer;
    return buffer ? buffer->m_name : 0;
}

int64_t s_now = 0;
int64_t FixedClock() { return s_now; }

// The engine clock reads s_now while it lives.
struct SFixedClock {
    SFixedClock() { Timing_SetClock(FixedClock); }
    ~SFixedClock() { Timing_SetClock(nullptr); }
};

TEST(MixerAdvance, LoopsAndQueuesMoveOnByWhatTheBlockPlayed)
{
    MixerDevice mixer;
    ASSERT_EQ(mixer.Channels(), 2);
    const ALuint loop = MixerDevice::Source(MixerDevice::Constant(100, 8192));
    alSourcei(loop, AL_LOOPING, 1);
    alSourcePlay(loop);
    const ALuint queued[2] = {MixerDevice::Constant(300, 16384), MixerDevice::Constant(300, 16384)};
    const ALuint queue = MixerDevice::Source();
    alSourceQueueBuffers(queue, 2, queued);
    alSourcePlay(queue);

    mixer.Mix();
    EXPECT_EQ(MixerDevice::Get(loop, AL_SAMPLE_OFFSET), 12);
    EXPECT_EQ(MixerDevice::Get(queue, AL_SAMPLE_OFFSET), 212);
    EXPECT_EQ(CurrentBuffer(queue), queued[1]);
    EXPECT_EQ(MixerDevice::Get(queue, AL_BUFFERS_PROCESSED), 1);

    const std::vector<float> out = mixer.Mix();
    EXPECT_EQ(MixerDevice::Get(queue, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(Record(queue)->m_playPosition, 0u);
    EXPECT_EQ(MixerDevice::Get(queue, AL_BUFFER), 0);
    EXPECT_EQ(MixerDevice::Get(queue, AL_BUFFERS_PROCESSED), 2);
    // The queue's last 88 frames, then the loop alone.
    EXPECT_NEAR(out[2 * 87], 0.75f * kCentre, 1e-5);
    EXPECT_NEAR(out[2 * 88 + 1], 0.25f * kCentre, 1e-5);
    EXPECT_EQ(MixerDevice::Get(loop, AL_SOURCE_STATE), AL_PLAYING);
}

TEST(MixerAdvance, AHalfRateBufferReadsEachFrameTwice)
{
    MixerDevice mixer;
    std::vector<int16_t> ramp(600);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (int16_t)(i * 50);
    const ALuint source = MixerDevice::Source(
        MixerDevice::Buffer(AL_FORMAT_MONO16, ramp.data(), (int)ramp.size() * 2, 22050));
    alSourcePlay(source);

    const std::vector<float> out = mixer.Mix();
    for (int i = 0; i < kBlock; ++i)
        ASSERT_NEAR(out[2 * i], ramp[i / 2] / 32768.0f * kCentre, 1e-6) << "frame " << i;
    EXPECT_EQ(MixerDevice::Get(source, AL_SAMPLE_OFFSET), 256);
}

// A source played between two passes begins at the frame of its time; one played a whole block
// or more after the last pass is neither heard nor moved in that block.
TEST(MixerAdvance, ASourcePlayedBetweenPassesStartsAtItsTimeInTheBlock)
{
    MixerDevice mixer;
    s_now = 1000000;
    SFixedClock clock;
    mixer.Mix();  // the last pass ends at 1 s
    ASSERT_EQ(g_mixerTimestamp.load(), 1000000);

    g_audioTimestamp = 1005000;
    const ALuint soon = MixerDevice::Source(MixerDevice::Constant(4000, 16384));
    alSourcePlay(soon);
    g_audioTimestamp = 1020000;
    const ALuint later = MixerDevice::Source(MixerDevice::Constant(4000, 8192));
    alSourcePlay(later);

    s_now = 1011610;  // this pass ends one block later
    std::vector<float> out = mixer.Mix();
    EXPECT_EQ(out[2 * 219], 0.0f);
    EXPECT_NEAR(out[2 * 220], 0.5f * kCentre, 1e-6) << "5000 us at 44100 Hz is frame 220";
    EXPECT_EQ(MixerDevice::Get(soon, AL_SAMPLE_OFFSET), kBlock - 220);
    EXPECT_EQ(MixerDevice::Get(later, AL_SAMPLE_OFFSET), 0) << "20000 us is past the block";

    out = mixer.Mix();
    // 8390 us after the pass: frame 369.
    EXPECT_NEAR(out[2 * 368], 0.5f * kCentre, 1e-6);
    EXPECT_NEAR(out[2 * 369], 0.75f * kCentre, 1e-6);
    EXPECT_EQ(MixerDevice::Get(later, AL_SAMPLE_OFFSET), kBlock - 369);
}

// Reads never leave their buffer: high pitches over short loops, offsets far past the end, and a
// queue whose next buffer has another format all end cleanly (the sanitizers watch the reads).
TEST(MixerAdvance, ReadsStayInsideTheirBuffers)
{
    struct SCase {
        const char* what;
        std::function<void(ALuint source)> setup;
        ALint state;  // after two blocks
    };
    // Blocks above 256 bytes come from the system heap, where the sanitizer sees their ends.
    const std::vector<int16_t> stereo(200, 16384);
    const SCase cases[] = {
        {"pitch 1e6 on a 3-frame loop",
         [](ALuint s) {
             alSourcei(s, AL_BUFFER, (ALint)MixerDevice::Constant(3, 100));
             alSourcei(s, AL_LOOPING, 1);
             alSourcef(s, AL_PITCH, 1e6f);
         },
         AL_PLAYING},
        {"sample offset 1e9 while playing",
         [](ALuint s) {
             alSourcei(s, AL_BUFFER, (ALint)MixerDevice::Constant(3, 100));
             alSourcePlay(s);
             alSourcef(s, AL_SAMPLE_OFFSET, 1e9f);
         },
         AL_STOPPED},
        {"a looping source 1e20 frames in",
         [](ALuint s) {
             alSourcei(s, AL_BUFFER, (ALint)MixerDevice::Constant(7, 100));
             alSourcei(s, AL_LOOPING, 1);
             alSourcef(s, AL_SAMPLE_OFFSET, 1e20f);
         },
         AL_PLAYING},
        {"seconds offset 1e30",
         [](ALuint s) {
             alSourcei(s, AL_BUFFER, (ALint)MixerDevice::Constant(7, 100));
             alSourcef(s, AL_SEC_OFFSET, 1e30f);
         },
         AL_STOPPED},
        {"pitch 1e6 through a queue of short buffers",
         [](ALuint s) {
             const ALuint b[3] = {MixerDevice::Constant(3, 100), MixerDevice::Constant(2, 100),
                                  MixerDevice::Constant(5, 100)};
             alSourceQueueBuffers(s, 3, b);
             alSourcef(s, AL_PITCH, 1e6f);
         },
         AL_STOPPED},
        {"a stereo buffer queued before a mono one",
         [&stereo](ALuint s) {
             const ALuint b[2] = {MixerDevice::Buffer(AL_FORMAT_STEREO16, stereo.data(), (int)stereo.size() * 2),
                                  MixerDevice::Constant(300, 100)};
             alSourceQueueBuffers(s, 2, b);
         },
         AL_STOPPED},
        {"a buffer never filled",
         [](ALuint s) {
             ALuint b = 0;
             alGenBuffers(1, &b);
             alSourcei(s, AL_BUFFER, (ALint)b);
         },
         AL_STOPPED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        MixerDevice mixer;
        const ALuint source = MixerDevice::Source();
        c.setup(source);
        alSourcePlay(source);
        for (int block = 0; block < 2; ++block)
            for (float v : mixer.Mix())
                ASSERT_LE(std::fabs(v), 1.0f);
        EXPECT_EQ(MixerDevice::Get(source, AL_SOURCE_STATE), c.state);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

} // namespace
