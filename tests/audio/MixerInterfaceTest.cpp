// The mixer's interface on a current context: errors recorded once and changing nothing, buffer
// queues, recycled sources, buffers that copy their samples and leave their sources when
// deleted, and the device strings.
#include "audio/MixerDevice.h"

#include "audio/mixer/ALContext.h"
#include "support/ErrorLines.h"

#include <cmath>
#include <functional>

namespace {

// Drives the AL and ALC entry points directly and reads results back through getters, the error
// state and, in two places, the context's own source objects. Every test constructs a MixerDevice
// first, because buffers, sources and errors belong to the context it makes current. Playback is
// stopped there, so samples advance only when a test calls Mix, and state changes between calls
// come from the calls themselves. Reading the error also clears it, so the order of alGetError
// calls is part of what is tested.
TEST(MixerInterface, BadValuesAreRecordedOnceAndChangeNothing)
{
    MixerDevice mixer;
    const ALuint buffer = MixerDevice::Constant(10, 100);
    const ALuint other = MixerDevice::Constant(10, 100);
    // One call and the error it must leave; check is null where there is no state worth reading
    // back.
    struct SCase {
        const char* what;
        std::function<void(ALuint source)> call;
        ALenum error;
        std::function<void(ALuint source)> check;
    };
    // Starts from 0, so a getter that writes nothing cannot pass for the expected gain of 1.
    auto gain = [](ALuint s) {
        float value = 0;
        alGetSourcef(s, AL_GAIN, &value);
        return value;
    };
    // A stereo 16-bit frame is 4 bytes, so 6 bytes is one and a half frames and is refused. Format
    // 0x1204 gives an enum error with 4 bytes but a value error with 0, which pins that the size
    // is checked before the format.
    const uint8_t bytes[8] = {};
    const SCase cases[] = {
        {"gain -1", [](ALuint s) { alSourcef(s, AL_GAIN, -1); }, AL_INVALID_VALUE,
         [&](ALuint s) { EXPECT_EQ(gain(s), 1.0f); }},
        {"gain NaN", [](ALuint s) { alSourcef(s, AL_GAIN, NAN); }, AL_INVALID_VALUE,
         [&](ALuint s) { EXPECT_EQ(gain(s), 1.0f); }},
        {"pitch 0", [](ALuint s) { alSourcef(s, AL_PITCH, 0); }, AL_NO_ERROR,
         [](ALuint s) {
             // A pitch of 0 is no error: it is raised to 0.001, and the getter returns the raised
             // value.
             float pitch = 0;
             alGetSourcef(s, AL_PITCH, &pitch);
             EXPECT_EQ(pitch, 0.001f);
         }},
        {"stereo 16-bit data of 6 bytes", [&](ALuint) { alBufferData(other, AL_FORMAT_STEREO16, bytes, 6, 44100); },
         AL_INVALID_VALUE, nullptr},
        {"quadraphonic data", [&](ALuint) { alBufferData(other, 0x1204, bytes, 4, 44100); }, AL_INVALID_ENUM, nullptr},
        {"no data of an unknown format", [&](ALuint) { alBufferData(other, 0x1204, bytes, 0, 44100); },
         AL_INVALID_VALUE, nullptr},
        {"data for no buffer", [&](ALuint) { alBufferData(999, AL_FORMAT_MONO8, bytes, 4, 44100); }, AL_INVALID_NAME,
         nullptr},
        {"a buffer set on a playing source",
         [&](ALuint s) {
             // The first buffer is accepted because the source is not playing yet; only the change
             // after alSourcePlay is refused, so the source must still point at the first one.
             alSourcei(s, AL_BUFFER, (ALint)buffer);
             alSourcePlay(s);
             alSourcei(s, AL_BUFFER, (ALint)other);
         },
         AL_INVALID_VALUE,
         [&](ALuint s) {
             const ALCcontext_struct* context = static_cast<ALCcontext_struct*>(alcGetCurrentContext());
             EXPECT_EQ(context->FindSource(s)->m_pCurrentBuffer->m_name, buffer);
         }},
        {"looping 2", [](ALuint s) { alSourcei(s, AL_LOOPING, 2); }, AL_INVALID_VALUE,
         [](ALuint s) { EXPECT_EQ(MixerDevice::Get(s, AL_LOOPING), 0); }},
        {"a float parameter through alSourcei", [](ALuint s) { alSourcei(s, AL_GAIN, 1); }, AL_INVALID_ENUM, nullptr},
        {"distance model 0", [](ALuint) { alDistanceModel(AL_NONE); }, AL_NO_ERROR, nullptr},
        {"distance model 0xD007", [](ALuint) { alDistanceModel(0xD007); }, AL_INVALID_VALUE, nullptr},
        {"a getter without output", [](ALuint s) { alGetSourcei(s, AL_GAIN, nullptr); }, AL_INVALID_VALUE, nullptr},
        {"a getter of no source",
         [](ALuint) {
             // The 7 must survive, since a failed getter may not write its output.
             ALint value = 7;
             alGetSourcei(999, AL_LOOPING, &value);
             EXPECT_EQ(value, 7);
         },
         AL_INVALID_NAME, nullptr},
        {"a setter of no source", [](ALuint) { alSourcef(999, AL_GAIN, -1); }, AL_NO_ERROR, nullptr},
        {"a negative listener gain", [](ALuint) { alListenerf(AL_GAIN, -0.5f); }, AL_INVALID_VALUE, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh source for each case, so a setting from one row cannot satisfy the check of
        // another.
        const ALuint source = MixerDevice::Source();
        // Also catches an error left behind by the previous row's check, which would otherwise be
        // blamed on this call.
        ASSERT_EQ(alGetError(), AL_NO_ERROR);
        c.call(source);
        EXPECT_EQ(alGetError(), c.error);
        EXPECT_EQ(alGetError(), AL_NO_ERROR) << "handed out once";
        // An empty std::function throws when called, so rows with a null check are skipped here.
        if (c.check)
            c.check(source);
    }
}

TEST(MixerInterface, QueuedBuffersUnqueueFirstQueuedFirstOnceProcessed)
{
    MixerDevice mixer;
    const ALuint buffers[3] = {MixerDevice::Constant(10, 1), MixerDevice::Constant(10, 2), MixerDevice::Constant(10, 3)};
    const ALuint source = MixerDevice::Source();
    alSourceQueueBuffers(source, 3, buffers);
    const ALCcontext_struct* context = static_cast<ALCcontext_struct*>(alcGetCurrentContext());
    EXPECT_EQ(context->FindSource(source)->m_pCurrentBuffer->m_name, buffers[0]);
    EXPECT_EQ(MixerDevice::Get(source, AL_BUFFERS_QUEUED), 3);

    ALuint out[3] = {};
    // Nothing has played, so no buffer may be taken back. The error read that follows clears the
    // state for the later AL_NO_ERROR check.
    alSourceUnqueueBuffers(source, 1, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE) << "none processed";
    // Play then stop marks all three buffers processed without a single frame being mixed.
    alSourcePlay(source);
    alSourceStop(source);
    EXPECT_EQ(MixerDevice::Get(source, AL_BUFFERS_PROCESSED), 3);
    alSourceUnqueueBuffers(source, 3, out);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(std::vector<ALuint>(out, out + 3), std::vector<ALuint>(buffers, buffers + 3));
    EXPECT_EQ(MixerDevice::Get(source, AL_BUFFERS_QUEUED), 0);
    EXPECT_EQ(MixerDevice::Get(source, AL_BUFFER), 0);
}

// A deleted source comes back from the next alGenSources under its old name with its settings,
// but stopped and without the buffers it held.
TEST(MixerInterface, RecycledSourcesKeepTheirSettingsButNotTheirBuffers)
{
    MixerDevice mixer;
    const ALuint queued[2] = {MixerDevice::Constant(1000, 100), MixerDevice::Constant(1000, 100)};
    const ALuint first = MixerDevice::Source();
    alSourceQueueBuffers(first, 2, queued);
    alSourcef(first, AL_GAIN, 0.25f);
    alSourcePlay(first);
    // Deleted while playing and with both buffers still queued, so the deletion itself has to stop
    // it and let them go.
    alDeleteSources(1, &first);

    // Source() sets only the relative flag when given no buffer, so the gain and the empty queue
    // read below are what recycling left.
    const ALuint again = MixerDevice::Source();
    EXPECT_EQ(again, first);
    float gain = 0;
    alGetSourcef(again, AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.25f);
    EXPECT_EQ(MixerDevice::Get(again, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(MixerDevice::Get(again, AL_BUFFER), 0);
    EXPECT_EQ(MixerDevice::Get(again, AL_BUFFERS_QUEUED), 0);
    // Its old buffers are free to queue elsewhere.
    const ALuint other = MixerDevice::Source();
    // A buffer still held by another queue would be refused with AL_INVALID_OPERATION.
    alSourceQueueBuffers(other, 2, queued);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(MixerDevice::Get(other, AL_BUFFERS_QUEUED), 2);
}

// Buffers own a copy of their samples; a deleted buffer leaves every source that used it; a
// buffer stands in one queue only.
TEST(MixerInterface, BuffersCopyTheirSamplesAndLeaveTheirSourcesWhenDeleted)
{
    MixerDevice mixer;
    std::vector<int16_t> samples(1000, 16384);
    const ALuint copied = MixerDevice::Buffer(AL_FORMAT_MONO16, samples.data(), 2000);
    // Wiped after the upload: if the mixer read the caller's memory, the block below would be
    // silent.
    std::fill(samples.begin(), samples.end(), 0);
    const ALuint source = MixerDevice::Source(copied);
    alSourcePlay(source);
    // 16384 / 32768 is 0.5, and a source at the listener puts 0.7071 of it on each speaker, about
    // 0.3536.
    EXPECT_NEAR(mixer.Mix()[0], 0.5f * 0.70710678f, 1e-5);

    const ALuint queued[3] = {MixerDevice::Constant(10, 1), MixerDevice::Constant(10, 1), MixerDevice::Constant(10, 1)};
    const ALuint queue = MixerDevice::Source();
    alSourceQueueBuffers(queue, 3, queued);
    alSourceStop(queue);  // all three processed
    const ALuint thief = MixerDevice::Source();
    // Processed is not unqueued: the buffer still belongs to the first queue, so the second source
    // gets nothing.
    alSourceQueueBuffers(thief, 1, &queued[1]);
    EXPECT_EQ(alGetError(), AL_INVALID_OPERATION);
    EXPECT_EQ(MixerDevice::Get(thief, AL_BUFFERS_QUEUED), 0);

    // One block of 512 of its 1000 frames has been mixed, so this buffer is deleted in mid-play.
    alDeleteBuffers(1, &copied);
    alDeleteBuffers(1, &queued[1]);
    EXPECT_EQ(alIsBuffer(copied), AL_FALSE);
    EXPECT_EQ(MixerDevice::Get(source, AL_BUFFER), 0);
    EXPECT_EQ(MixerDevice::Get(queue, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(MixerDevice::Get(queue, AL_BUFFERS_PROCESSED), 2);
    ALuint out[2] = {};
    // The middle buffer is gone, and the remaining two come out in their original order.
    alSourceUnqueueBuffers(queue, 2, out);
    EXPECT_EQ(out[0], queued[0]);
    EXPECT_EQ(out[1], queued[2]);
    // The first source had 488 frames left, so silence here shows that it really lost its buffer.
    EXPECT_EQ(mixer.Mix()[0], 0.0f);
}

TEST(MixerInterface, DeviceStrings)
{
    MixerDevice mixer;
    EXPECT_STREQ(alcGetString(mixer.m_device, ALC_DEVICE_SPECIFIER), "DADareDO Device");
    EXPECT_EQ(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
    const ALCchar* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    ASSERT_NE(list, nullptr);
    // Built with an explicit length of 9, seven letters and two zeros, because a plain string
    // comparison would stop at the first zero.
    EXPECT_EQ(std::string(list, 9), std::string("default\0\0", 9)) << "a list ends with a second zero";
    // Created just before the call under test, so the captured text holds that call's line alone.
    ErrorLines debug(dbg_csol);
    EXPECT_EQ(alcGetString(mixer.m_device, ALC_CAPTURE_DEVICE_SPECIFIER), nullptr);
    EXPECT_EQ(debug.Text(), "DADareDo alcGetString currently does not support getting the name of a device\n");
    // The unsupported query is reported on the console only and leaves no ALC error.
    EXPECT_EQ(alcGetError(mixer.m_device), ALC_NO_ERROR);
}

} // namespace
