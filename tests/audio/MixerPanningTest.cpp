// Speaker panning through the mixed output: relative mono sources around the listener on a
// stereo device, distance attenuation, and the layouts of one, three (reopened as stereo) and
// eight output channels.
#include "audio/MixerDevice.h"

#include "support/ErrorLines.h"

#include <cmath>

namespace {

constexpr float kHalf = 0.5f;  // a 16-bit sample of 16384
constexpr float kCentre = 0.70710678f;

// One block of a relative mono source of constant 16384 at (x, y, z); the first output frame.
std::vector<float> FrameAt(MixerDevice& mixer, float x, float y, float z)
{
    const ALuint source = MixerDevice::Source(MixerDevice::Constant(1000, 16384));
    alSource3f(source, AL_POSITION, x, y, z);
    alSourcePlay(source);
    const std::vector<float> out = mixer.Mix();
    alSourceStop(source);
    return std::vector<float>(out.begin(), out.begin() + mixer.Channels());
}

TEST(MixerPanning, MonoSourcesOnAStereoDeviceArePannedByPosition)
{
    struct SCase {
        float x, y, z;
        float left, right;
    };
    const SCase cases[] = {
        {0, 0, -1, kCentre, kCentre},         // ahead
        {1, 0, 0, 0, 1},                      // right
        {-1, 0, 0, 1, 0},                     // left
        {0, 0, 1, kCentre, kCentre},          // behind: between the last speaker and the first
        {0, 0, 0, kCentre, kCentre},          // at the listener: G / sqrt(2) on both
        {10, 0, 0, 0, 0.1f},                  // 10 units right: A = 1 / (1 + 9)
        {0, 5, 0, 0.2f * kCentre, 0.2f * kCentre},  // height only attenuates: A = 1 / (4 + 1)
        {0.5f, 0, 0, 0.5f * kCentre, 0.5f + 0.5f * kCentre},  // inside the reference distance
    };
    MixerDevice mixer;
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ", " << c.z << ")");
        const std::vector<float> frame = FrameAt(mixer, c.x, c.y, c.z);
        EXPECT_NEAR(frame[0], kHalf * c.left, 1e-4);
        EXPECT_NEAR(frame[1], kHalf * c.right, 1e-4);
    }
}

TEST(MixerPanning, AStereoSourceAtItsDefaultPositionFeedsBothSpeakersEvenly)
{
    MixerDevice mixer;
    std::vector<int16_t> frames(2000);
    for (size_t i = 0; i < frames.size(); i += 2) {
        frames[i] = 16384;
        frames[i + 1] = 8192;
    }
    const ALuint source = MixerDevice::Source(MixerDevice::Buffer(AL_FORMAT_STEREO16, frames.data(), 4000));
    alSourcef(source, AL_GAIN, 0.5f);
    alSourcePlay(source);
    const std::vector<float> out = mixer.Mix();
    EXPECT_NEAR(out[0], 0.5f * 0.5f * kCentre, 1e-5);
    EXPECT_NEAR(out[1], 0.25f * 0.5f * kCentre, 1e-5);
}

// The layouts the sound card may grant: one channel hears everything at full gain; a count with
// no mixing routines is reopened as stereo; eight channels put each speaker of the ring at its
// place in the card's order (FL, FR, FC, LFE, BL, BR, SL, SR).
TEST(MixerPanning, ChannelCountsOfTheSoundCard)
{
    struct SPlace {
        float x, z;
        std::vector<float> gains;  // per output channel
    };
    struct SCase {
        const char* channels;
        int format;
        bool warned;
        std::vector<SPlace> places;
    };
    const SCase cases[] = {
        {"1", 0x10010, false, {{1, 0, {1}}, {-1, 0, {1}}, {0, 0, {1}}, {0, 1, {1}}}},
        {"3", 0x10011, true, {{1, 0, {0, 1}}, {0, 0, {kCentre, kCentre}}}},
        {"8", 0x1212, false,
         {{1, 0, {0, 0, 0, 0, 0, 0, 0, 1}},            // right: side right only
          {0, -1, {0, 0, 1, 0, 0, 0, 0, 0}},           // ahead: front centre only
          {-1, 0, {0, 0, 0, 0, 0, 0, 1, 0}}}},         // left: side left only
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "SDL_AUDIO_CHANNELS=" << c.channels);
        ErrorLines debug(dbg_csol);
        MixerDevice mixer(c.channels);
        EXPECT_EQ(mixer.m_device->m_format, c.format);
        EXPECT_EQ(debug.Text().find("Warning: unhandled channel count 3, using Stereo\n") != std::string::npos, c.warned)
            << debug.Text();
        for (const SPlace& place : c.places) {
            SCOPED_TRACE(testing::Message() << "at (" << place.x << ", 0, " << place.z << ")");
            const std::vector<float> frame = FrameAt(mixer, place.x, 0, place.z);
            ASSERT_EQ(frame.size(), place.gains.size());
            for (size_t k = 0; k < frame.size(); ++k)
                EXPECT_NEAR(frame[k], kHalf * place.gains[k], 1e-4) << "channel " << k;
        }
    }
}

} // namespace
