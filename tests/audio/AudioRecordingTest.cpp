// Recording on a builder game of the newer engine with SDL's disk driver, whose input file
// stands for the microphone: a ramp 1, 2, 3, ... at 48000 Hz is delivered at 16000 Hz in new
// byte buffers by recording events; the recorder's checks and messages.
#include "audio/AudioEngine.h"

#include "audio/AudioBuffer.h"
#include "containers/BufferTable.h"
#include "support/WaitUntil.h"

#include <filesystem>
#include <fstream>
#include <list>

namespace {

using namespace audio_engine;

// Prepares the input file and SDL's settings before the game is loaded, so that the disk driver
// finds both when a device is opened. File names carry the test's name, which keeps tests from
// overwriting each other's files.
class Recording : public EngineGameTest {
protected:
    void SetUp() override
    {
        EngineGameTest::SetUp();
        const std::string base = std::string(RUNNER_TEST_DATA_HOME) + "/" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(RUNNER_TEST_DATA_HOME);
        // One second of input: 1, 2, 3, ...
        std::vector<int16_t> ramp(48000);
        // The values run from 1 to 30000 and start again, so they fit in 16 bits and none is 0,
        // which keeps them distinct from silence.
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = (int16_t)(1 + i % 30000);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before anything reads it.
        std::ofstream(base + "-in.raw", std::ios::binary)
            .write((const char*)ramp.data(), (std::streamsize)(ramp.size() * 2));
        m_settings.emplace_back("SDL_AUDIODRIVER", "disk");
        m_settings.emplace_back("SDL_DISKAUDIOFILE", base + "-out.raw");
        m_settings.emplace_back("SDL_DISKAUDIOFILEIN", base + "-in.raw");
        m_settings.emplace_back("SDL_AUDIO_FREQUENCY", "48000");
        Load(EngineGame("[]", "[]"));
    }

    // Runs frame steps until a recording event is queued (the input arrives in real time, a
    // block every 21 ms); the events then queued.
    static std::vector<DSMapEventData> FramesUntilRecorded()
    {
        // The events are left in the queue, so a later query still counts them.
        WaitUntil([] { return !QueuedMapEvents().empty(); }, [] { Frames(1); });
        return QueuedMapEvents();
    }

    // A list does not move its elements as it grows, so each setting stays where it was built
    // until the fixture is destroyed.
    std::list<EnvSetting> m_settings;
};

TEST_F(Recording, TheInputIsDeliveredAtSixteenThousandHertzInNewBuffers)
{
    {
        ErrorLines lines(dbg_csol);
        EXPECT_EQ(Number("audio_start_recording", {Num(0)}), -1.0);
        EXPECT_EQ(lines.Text(), "audio_start_recording: device 0 not available\n") << "before the count";
    }
    // Asking for the count is what makes device 0 available; the same start call failed just
    // before it.
    EXPECT_EQ(Number("audio_get_recorder_count"), 1.0);
    const double info = Number("audio_get_recorder_info", {Num(0)});
    EXPECT_EQ(TextOf(Call("ds_map_find_value", {Num(info), Str("name")})), "default");
    EXPECT_EQ(MapNumber((int)info, "sample_rate"), 16000.0);
    EXPECT_EQ(MapNumber((int)info, "data_format"), 4.0);
    EXPECT_EQ(MapNumber((int)info, "channels"), 0.0);
    EXPECT_EQ(Number("audio_start_recording", {Num(0)}), 0.0);
    {
        ErrorLines lines(dbg_csol);
        EXPECT_EQ(Number("audio_start_recording", {Num(0)}), -1.0);
        EXPECT_EQ(lines.Text(), "audio_start_recording: device 0 already recording\n");
    }

    const std::vector<DSMapEventData> events = FramesUntilRecorded();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, kAsyncAudioRecording);
    const int map = events[0].map;
    const int id = (int)MapNumber(map, "buffer_id");
    EXPECT_EQ(events[0].buffer, id) << "the event frees the buffer after it has run";
    EXPECT_EQ(MapNumber(map, "channel_index"), 0.0);
    const double length = MapNumber(map, "data_len");
    // A tenth of a second at 16000 Hz is 1600 samples of two bytes, or 3200 bytes.
    EXPECT_GT(length, 2.0 * 1600) << "over a tenth of a second";
    const IBuffer* buffer = GetIBuffer(id);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->m_Type, eBuffer_Format_Fast);
    // The used size and the full size both equal the reported length, so the buffer has no spare
    // room at its end.
    EXPECT_EQ((double)buffer->m_UsedSize, length);
    EXPECT_EQ((double)buffer->m_Size, length);
    int16_t first[4];
    memcpy(first, buffer->m_pData, sizeof(first));
    // From the second sample on, the values rise by 3, because 48000 / 16000 = 3 input samples
    // pass for each one delivered.
    EXPECT_EQ(std::vector<int16_t>(first, first + 4), (std::vector<int16_t>{1, 2, 5, 8}));

    EXPECT_EQ(Number("audio_stop_recording", {Num(0)}), 0.0);
    ErrorLines lines(dbg_csol);
    EXPECT_EQ(Number("audio_stop_recording", {Num(0)}), -1.0);
    EXPECT_EQ(lines.Text(), "audio_stop_recording : recorder 0 is not currently recording\n");
    Frames(3);
    // The count is 1 and not 0 because the event delivered earlier is still queued.
    EXPECT_EQ(QueuedMapEvents().size(), 1u) << "a stopped recorder delivers nothing more";

    // With one recorder present, index 1 and index 2 are both refused but with different messages,
    // and a negative index has a third.
    EXPECT_EQ(Number("audio_get_recorder_info", {Num(1)}), -1.0);
    EXPECT_EQ(Number("audio_get_recorder_info", {Num(2)}), -1.0);
    EXPECT_EQ(Number("audio_start_recording", {Num(-1)}), -1.0);
    // The capture was opened before the second stop, so that call's message comes first here.
    EXPECT_EQ(lines.Text(), "audio_stop_recording : recorder 0 is not currently recording\n"
                            "audio_get_recorder_info: device 1 no longer attached\n"
                            "audio_get_recorder_info: device 2 not available\n"
                            "audio_start_recording: device -1 out of range\n");
}

} // namespace
