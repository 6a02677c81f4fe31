// Buffer sounds and play queues on a builder game of the newer engine, the sound card being SDL's
// disk driver: lengths, rates and the checks of audio_create_buffer_sound, the byte buffer held
// while its sound exists, a buffer sound heard, and a play queue played stretch after stretch
// with a playback event for each, and freed with its stretches still queued.
#include "audio/AudioEngine.h"

#include "audio/AudioBuffer.h"
#include "containers/BufferTable.h"
#include "support/TestSaveArea.h"

#include <filesystem>

namespace {

using namespace audio_engine;

// Fixture that runs the engine with its sound output going to a file. ByteBuffer and SampleBuffer
// make the source data, Create makes a sound of it, and the tests either read the file back or mix
// blocks themselves.
class BufferSounds : public EngineGameTest {
protected:
    void SetUp() override
    {
        EngineGameTest::SetUp();
        // One output file per test: tests run side by side.
        m_path = std::string(RUNNER_TEST_DATA_HOME) + "/" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + "-disk.raw";
        std::filesystem::create_directories(RUNNER_TEST_DATA_HOME);
        // Output left by an earlier run is deleted, so that DiskSound cannot read old samples as
        // this run's.
        std::filesystem::remove(m_path);
        // The settings have to be in place before Load starts the engine, which is when SDL reads
        // them. They are members so that they last as long as the test does.
        m_driver = std::make_unique<EnvSetting>("SDL_AUDIODRIVER", "disk");
        m_file = std::make_unique<EnvSetting>("SDL_DISKAUDIOFILE", m_path);
        m_rate = std::make_unique<EnvSetting>("SDL_AUDIO_FREQUENCY", "44100");
        Load(EngineGame("[]", "[]"));
    }
    // A fixed byte buffer holding bytes, all of them used.
    static int ByteBuffer(const std::vector<uint8_t>& bytes)
    {
        // The bytes are copied straight into the buffer's memory, past the calls that would track
        // how much is written. The used size is therefore set by hand; otherwise the buffer would
        // count as empty and be refused.
        const int id = (int)Number("buffer_create", {Num((double)bytes.size()), Num(0), Num(1)});
        IBuffer* buffer = GetIBuffer(id);
        memcpy(buffer->m_pData, bytes.data(), bytes.size());
        buffer->m_UsedSize = (int)bytes.size();
        return id;
    }
    // Two bytes per sample, in the machine's own byte order.
    static int SampleBuffer(const std::vector<int16_t>& samples)
    {
        std::vector<uint8_t> bytes(samples.size() * 2);
        memcpy(bytes.data(), samples.data(), bytes.size());
        return ByteBuffer(bytes);
    }
    // Gives the new sound's id, or -1 when it is refused. Offset and length are in bytes, and a
    // length of 0 means the rest of the buffer.
    static double Create(int buffer, int format, int rate, int offset, int length, int channels)
    {
        return Number("audio_create_buffer_sound",
                      {Num(buffer), Num(format), Num(rate), Num(offset), Num(length), Num(channels)});
    }

    std::string m_path;
    std::unique_ptr<EnvSetting> m_driver, m_file, m_rate;
};

TEST_F(BufferSounds, LengthsRatesAndOffsetsOfAByteBuffer)
{
    const int buffer = ByteBuffer(std::vector<uint8_t>(192000, 0x80));
    const struct {
        int format, rate, offset, length, channels;
        // Seconds are bytes / bytes per sample / channels / rate. Format 4 has two bytes per
        // sample and format 1 has one; only channels = 1 is stereo, so the first row is 192000 / 2
        // / 2 / 48000 = 1. Rates are held between 1000 and 48000: 500 gives 192 seconds and 96000
        // gives 4. An offset of -5 counts as 0.
        double seconds;
    } cases[] = {
        {4, 48000, 0, 0, 1, 1.0},  {4, 48000, 0, 0, 0, 2.0}, {1, 48000, 0, 0, 0, 4.0},   {4, 48000, 0, 0, 2, 2.0},
        {1, 500, 0, 0, 0, 192.0},  {1, 96000, 0, 0, 0, 4.0}, {1, 48000, -5, 0, 0, 4.0},  {1, 48000, 96000, 0, 0, 2.0},
        {1, 48000, 0, 48000, 1, 0.5}, {1, 48000, 191999, 1, 0, 1.0 / 48000},
    };
    std::vector<int> made;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.rate << " " << c.offset << " " << c.length << " "
                                        << c.channels);
        const double id = Create(buffer, c.format, c.rate, c.offset, c.length, c.channels);
        EXPECT_EQ(id, BUFFER_SOUND_BASE + (double)made.size()) << "slots taken in order";
        EXPECT_FLOAT_EQ((float)Number("audio_sound_length", {Num(id)}), (float)c.seconds);
        made.push_back((int)id);
    }
    EXPECT_EQ(mBufferSounds.size(), 16u) << "the list grows by 16 slots";
    // Each sound holds the byte buffer once, ten times in all.
    EXPECT_EQ(GetIBuffer(buffer)->m_UseCount, (int)made.size());

    // Every refusal gives -1 and makes nothing.
    const std::string past = "audio_create_buffer_sound: not enough data in buffer to create sound with offset ";
    // A growing buffer cut down to size 0, so it exists but has nothing to play.
    const int empty = (int)Number("buffer_create", {Num(16), Num(1), Num(1)});
    Call("buffer_resize", {Num(empty), Num(0)});
    const struct {
        int buffer, format, offset, length, channels;
        std::string message;
        // True for a bad argument, which is shown as an error; false for the rest, which only
        // write a line to the console.
        bool shown;
    } refused[] = {
        {buffer, 2, 0, 0, 0, "audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", true},
        {buffer, 4, 0, 0, 3, "audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", true},
        {99, 4, 0, 0, 0, "audio_create_buffer_sound: Invalid buffer id: 99\n", false},
        {empty, 4, 0, 0, 0, "audio_create_buffer_sound: not queueing data, buffer " + std::to_string(empty) +
                                " is empty\n", false},
        {buffer, 4, 191999, 2, 0, past + "191999 length 2", false},
        {buffer, 4, 192001, 0, 0, past + "192001 length 0", false},
        {buffer, 4, 2147483632, 32, 0, past + "2147483632 length 32", false},
        {buffer, 4, 0, -2, 0, past + "0 length -2", false},
    };
    // The limit is offset + length against 192000 bytes, so 191999 + 2 is one too many. 2147483632
    // + 32 does not fit a 32-bit int, and a wrapped, negative sum must not pass as small enough.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.message);
        ShownErrors shown;
        ErrorLines lines(dbg_csol);
        EXPECT_EQ(Create(c.buffer, c.format, 48000, c.offset, c.length, c.channels), -1.0);
        if (c.shown) {
            EXPECT_EQ(shown.Count(), 1);
            EXPECT_NE(shown.Text().find(c.message), std::string::npos) << shown.Text();
        } else {
            EXPECT_EQ(lines.Text(), c.message);
        }
    }
    // A refused sound must not keep a hold on the buffer, or the buffer could never be deleted.
    EXPECT_EQ(GetIBuffer(buffer)->m_UseCount, (int)made.size());

    // The byte buffer cannot be deleted while a sound uses it.
    for (size_t i = 0; i < made.size(); ++i) {
        // The delete is tried before each free, so the last attempt is made with one sound left. A
        // single user is enough to block it.
        ShownErrors shown;
        Call("buffer_delete", {Num(buffer)});
        EXPECT_EQ(shown.Count(), 1);
        EXPECT_NE(shown.Text().find("Cannot delete buffer, it's in use"), std::string::npos);
        ASSERT_NE(GetIBuffer(buffer), nullptr);
        EXPECT_EQ(Number("audio_free_buffer_sound", {Num(made[i])}), 1.0);
    }
    EXPECT_EQ(Number("audio_free_buffer_sound", {Num(made[0])}), 0.0) << "already freed";
    EXPECT_EQ(Number("audio_sound_length", {Num(made[0])}), -1.0);
    EXPECT_EQ(GetIBuffer(buffer)->m_UseCount, 0);
    ShownErrors shown;
    Call("buffer_delete", {Num(buffer)});
    EXPECT_EQ(shown.Count(), 0);
    EXPECT_EQ(GetIBuffer(buffer), nullptr);
}

TEST_F(BufferSounds, APlayedBufferSoundIsHeardSampleForSample)
{
    std::vector<int16_t> samples(4 * kBlock);
    // A steady ramp gives neighbouring samples different values, so one that is dropped, doubled
    // or shifted shows at its index.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (int16_t)(1000 + 7 * (int)i);
    const int buffer = SampleBuffer(samples);
    // The rate equals the output frequency chosen in SetUp, so nothing is resampled and the
    // samples can be compared one by one.
    const double sound = Create(buffer, 4, 44100, 0, 0, 0);
    ASSERT_EQ(sound, (double)BUFFER_SOUND_BASE);
    const double handle = Number("audio_play_sound", {Num(sound), Num(1), Num(0)});
    EXPECT_GT(handle, BASE_SOUND_INDEX);
    // The byte buffer may change once the sound is made: the mixer plays its own copy.
    memset(GetIBuffer(buffer)->m_pData, 0, samples.size() * 2);
    // The output is interleaved stereo, so each mono sample comes back as two floats.
    const std::vector<float> heard = DiskSound(m_path, samples.size() * 2);
    ASSERT_GE(heard.size(), samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        // A mono sound is heard on both channels, centred.
        ASSERT_NEAR(heard[2 * i], samples[i] / 32768.0f * 0.70710678f, 1e-5) << "sample " << i;
        ASSERT_EQ(heard[2 * i + 1], heard[2 * i]) << "sample " << i;
    }
    // Freeing the sound stops its voice at once.
    EXPECT_EQ(Number("audio_free_buffer_sound", {Num(sound)}), 1.0);
    EXPECT_EQ(Number("audio_is_playing", {Num(handle)}), 0.0);
}

// Adds a reader for playback events to the buffer sound fixture; the play queue tests compare
// whole event lists, so order and count are checked together.
class PlayQueues : public BufferSounds {
protected:
    // The playback events queued so far as (queue, buffer, shutdown).
    static std::vector<std::array<double, 3>> PlaybackEvents()
    {
        // The events are only read and stay queued, so a later call sees them again along with
        // newer ones.
        std::vector<std::array<double, 3>> events;
        for (const DSMapEventData& e : QueuedMapEvents()) {
            EXPECT_EQ(e.kind, kAsyncAudioPlayback);
            events.push_back({MapNumber(e.map, "queue_id"), MapNumber(e.map, "buffer_id"),
                              MapNumber(e.map, "queue_shutdown")});
        }
        return events;
    }
};

TEST_F(PlayQueues, StretchesPlayWithoutAGapAndEachIsReportedInOrder)
{
    // From here the test asks for each block itself with MixBlock, so what has been mixed at each
    // step does not depend on time.
    ALCdevice_struct* device = TakeOverDevice();
    ASSERT_NE(device, nullptr);
    const double queue = Number("audio_create_play_queue", {Num(4), Num(44100), Num(0)});
    EXPECT_EQ(queue, (double)QUEUE_SOUND_BASE);
    // Three stretches of 300 frames, each of its own value; the last from an offset.
    const int a = SampleBuffer(std::vector<int16_t>(300, 8192));
    const int b = SampleBuffer(std::vector<int16_t>(300, 16384));
    // The first 100 samples are silence. The offset of 200 bytes skips exactly those and the 600
    // bytes that follow are 300 samples, so a wrong offset would be heard as a gap.
    std::vector<int16_t> third(400, 0);
    std::fill(third.begin() + 100, third.end(), 24576);
    const int c = SampleBuffer(third);

    const double handle = Number("audio_queue_sound", {Num(queue), Num(a), Num(0), Num(0)});
    EXPECT_GT(handle, BASE_SOUND_INDEX) << "a new voice for the first stretch";
    EXPECT_EQ(Number("audio_queue_sound", {Num(queue), Num(b), Num(0), Num(0)}), handle);
    EXPECT_EQ(Number("audio_queue_sound", {Num(queue), Num(c), Num(200), Num(600)}), handle) << "the same voice";
    // The queue makes a buffer sound for each stretch, and that sound holds the byte buffer until
    // the stretch is done.
    EXPECT_EQ(GetIBuffer(a)->m_UseCount, 1);
    for (float v : MixBlock(device))
        ASSERT_EQ(v, 0.0f) << "queued, not started";

    // Queueing does not start anything; this play does. Its handle is kept, as the queue must
    // still give it after running dry.
    const double playing = Number("audio_play_sound", {Num(queue), Num(1), Num(0)});
    EXPECT_GT(playing, BASE_SOUND_INDEX);
    const std::vector<float> first = MixBlock(device);
    const std::vector<float> second = MixBlock(device);
    std::vector<float> heard(first);
    heard.insert(heard.end(), second.begin(), second.end());
    // The stretches have 1, 2 and 3 times the value 8192, so frame i is expected at (1 + i / 300)
    // units of about 0.177. Frame 299 is still 1 and frame 300 already 2, which leaves no room for
    // a gap or an overlap.
    const float unit = 8192 / 32768.0f * 0.70710678f;
    for (int i = 0; i < 900; ++i)
        ASSERT_NEAR(heard[2 * (size_t)i], unit * (float)(1 + i / 300), 1e-5) << "frame " << i;
    for (size_t i = 2 * 900; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], 0.0f) << "after the last stretch";
    // Mixing has finished all three stretches, yet no event exists until Frames runs a step.
    EXPECT_TRUE(QueuedMapEvents().empty()) << "reported by the frame step";

    Frames(1);
    using Event = std::array<double, 3>;
    EXPECT_EQ(PlaybackEvents(), (std::vector<Event>{{queue, (double)a, 0}, {queue, (double)b, 0}, {queue, (double)c, 0}}));
    for (int id : {a, b, c})
        EXPECT_EQ(GetIBuffer(id)->m_UseCount, 0) << "each stretch's sound freed";
    // The slots are emptied but the list keeps its length.
    for (const cAudio_Sound* sound : mBufferSounds)
        EXPECT_EQ(sound, nullptr);

    // Queued again after it ran dry: the same voice, started again by a play.
    EXPECT_EQ(Number("audio_queue_sound", {Num(queue), Num(a), Num(0), Num(0)}), playing);
    // Played sources start at the start of the next block, not where the frame step's time falls.
    g_audioTimestamp = 0;
    Number("audio_play_sound", {Num(queue), Num(1), Num(0)});
    // The first frame of the block already has the value of stretch a, so the voice that ran dry
    // did start again.
    EXPECT_NEAR(MixBlock(device)[0], unit, 1e-5);
}

TEST_F(PlayQueues, FreeingAQueueReleasesItsStretchesAsShutDown)
{
    TakeOverDevice();
    const double queue = Number("audio_create_play_queue", {Num(1), Num(22050), Num(1)});
    const int a = ByteBuffer(std::vector<uint8_t>(1000, 0x90));
    const int b = ByteBuffer(std::vector<uint8_t>(1000, 0xA0));
    Number("audio_queue_sound", {Num(queue), Num(a), Num(0), Num(0)});
    Number("audio_queue_sound", {Num(queue), Num(b), Num(0), Num(0)});
    Number("audio_play_sound", {Num(queue), Num(1), Num(0)});
    // Freeing reports both stretches at once, without a frame step, and lets go of their byte
    // buffers. The third value in each event, 1, tells a shutdown from a stretch that was played
    // out.
    EXPECT_EQ(Number("audio_free_play_queue", {Num(queue)}), 1.0);
    using Event = std::array<double, 3>;
    EXPECT_EQ(PlaybackEvents(), (std::vector<Event>{{queue, (double)a, 1}, {queue, (double)b, 1}}));
    EXPECT_EQ(GetIBuffer(a)->m_UseCount + GetIBuffer(b)->m_UseCount, 0);
    // The slot is already empty, so a second free gives 0.
    EXPECT_EQ(Number("audio_free_play_queue", {Num(queue)}), 0.0);
    Frames(1);
    EXPECT_EQ(QueuedMapEvents().size(), 2u) << "nothing more to report";

    // A queue made later in the slot starts with a voice of its own.
    const double again = Number("audio_create_play_queue", {Num(1), Num(22050), Num(0)});
    EXPECT_EQ(again, queue);
    // The next handle to be given out is read beforehand. That the new queue gets exactly this one
    // shows it does not take over the freed queue's voice.
    const int next = g_NoiseHandleIndex;
    EXPECT_EQ(Number("audio_queue_sound", {Num(again), Num(a), Num(0), Num(0)}), (double)next);

    // Refusals.
    ShownErrors shown;
    ErrorLines lines(dbg_csol);
    // Channels may be 0, 1 or 2 and the format 1 or 4, so 3 channels and format 2 are each refused
    // with a shown error.
    EXPECT_EQ(Number("audio_create_play_queue", {Num(1), Num(22050), Num(3)}), -1.0);
    EXPECT_EQ(Number("audio_create_play_queue", {Num(2), Num(22050), Num(0)}), -1.0);
    EXPECT_EQ(shown.Count(), 2);
    EXPECT_NE(shown.Text().find("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d"),
              std::string::npos);
    EXPECT_NE(shown.Text().find("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)"),
              std::string::npos);
    EXPECT_EQ(Number("audio_queue_sound", {Num(QUEUE_SOUND_BASE + 5), Num(a), Num(0), Num(0)}), -1.0);
    // 5000 bytes are asked of a buffer of 1000. The stretch's sound is refused first, and its id
    // of -1 then fails in the queue call, so two messages appear. The first has no line end, which
    // is why they run together in the expected text.
    EXPECT_EQ(Number("audio_queue_sound", {Num(again), Num(a), Num(0), Num(5000)}), -1.0);
    EXPECT_EQ(lines.Text(), "audio_queue_buffer_sound : Invalid queue id: 200005\n"
                            "audio_create_buffer_sound: not enough data in buffer to create sound with offset 0 length "
                            "5000audio_queue_buffer_sound : Invalid buffer sound id: -1\n");
}

} // namespace
