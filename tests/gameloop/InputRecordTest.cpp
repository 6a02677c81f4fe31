// Record and playback of a run's input: one 3,034-byte record per step with the fields at their
// offsets, a replay that gives the same events, and playback winning over recording.
#include "InputGame.h"

#include "core/MemoryManager.h"
#include "gameloop/CommandLine.h"
#include "platform/GLHost.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace {

class InputRecord : public InputGame {
protected:
    void TearDown() override
    {
        InputGame::TearDown();
        g_IO_Record = g_IO_Playback = false;
        MemoryManager::Free(g_pIO_RecordFileName);
        g_pIO_RecordFileName = nullptr;
        remove(m_path.c_str());
    }

    // Runs the game with the record options; pushes the scripted input when live. The log of
    // the three steps.
    std::string Run(bool record, bool playback, bool live)
    {
        g_IO_Record = record;
        g_IO_Playback = playback;
        MemoryManager::Free(g_pIO_RecordFileName);
        g_pIO_RecordFileName = KZStrDup(m_path.c_str());
        Start(OneObjectGame(
            LoggingObject("obj_a", {{"keyboard", 65}, {"keyrelease", 65}, {"mouse", 53}, {"mouse", 60}})));
        std::string log;
        if (live)
            Key(SDL_SCANCODE_A, true);
        log += Step() + " | ";
        if (live)
            Button(SDL_BUTTON_LEFT, true, 7, 9);
        log += Step() + " | ";
        EXPECT_EQ(g_MousePosX[0], 7) << "the replayed pointer is the game's pointer";
        EXPECT_EQ(g_MousePosY[0], 9);
        if (live) {
            Key(SDL_SCANCODE_A, false);
            Wheel(1);
        }
        log += Step();
        End();
        IO_Quit();
        return log;
    }

    std::vector<uint8_t> File() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    static int32_t Word(const std::vector<uint8_t>& b, size_t at)
    {
        return (int32_t)(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24);
    }

    // One file per test: the tests of this suite run side by side.
    std::string m_path = testing::TempDir() + "input_record_" +
                         testing::UnitTest::GetInstance()->current_test_info()->name() + ".bin";
};

constexpr const char* LOG = "obj_a event5.65 100001 | obj_a event5.65 100001; obj_a event6.53 100001 | "
                            "obj_a event10.65 100001; obj_a event6.60 100001";

TEST_F(InputRecord, ARecordingHasOneRecordPerStepAndReplaysTheSameEvents)
{
    EXPECT_EQ(Run(true, false, true), LOG);
    const std::vector<uint8_t> file = File();
    ASSERT_EQ(file.size(), 3u * IO_RECORD_SIZE);
    const uint8_t* first = file.data();
    const uint8_t* second = first + IO_RECORD_SIZE;
    const uint8_t* third = second + IO_RECORD_SIZE;
    EXPECT_EQ(first[2060 + 65], 1) << "_IO_KeyDown of A";
    EXPECT_EQ(third[2316 + 65], 1) << "_IO_KeyReleased of A";
    EXPECT_EQ(second[2968], 1) << "_IO_ButtonPressed of the left button";
    EXPECT_EQ(third[2998], 1) << "_IO_WheelUp of device 0";
    EXPECT_EQ(Word(file, IO_RECORD_SIZE + 3026), 7) << "g_MouseX";
    EXPECT_EQ(Word(file, IO_RECORD_SIZE + 3030), 9) << "g_MouseY";
    EXPECT_EQ(Word(file, IO_RECORD_SIZE + 2052), 65) << "_IO_LastKey";

    EXPECT_EQ(Run(false, true, false), LOG);
}

TEST_F(InputRecord, WithBothOptionsPlaybackWinsAndNothingIsWritten)
{
    Run(true, false, true);
    const std::vector<uint8_t> recorded = File();
    EXPECT_EQ(Run(true, true, false), LOG);
    EXPECT_FALSE(g_IO_Record);
    EXPECT_EQ(File(), recorded);
}

TEST_F(InputRecord, AReplayedTextIsTerminatedAndTheLastStateStaysAfterTheEnd)
{
    // A record whose typed text fills all 1,025 units.
    std::vector<uint8_t> record(IO_RECORD_SIZE, 0);
    for (int i = 0; i < IO_STRING_UNITS; ++i)
        record[2 + 2 * i] = 'x';
    record[2060 + 66] = 1; // B held
    record[2572 + 66] = 1; // B pressed
    {
        std::ofstream out(m_path, std::ios::binary);
        out.write((const char*)record.data(), (std::streamsize)record.size());
        out.write((const char*)record.data(), 100); // a short last record
    }
    g_IO_Playback = true;
    g_pIO_RecordFileName = KZStrDup(m_path.c_str());
    Start(OneObjectGame(LoggingObject("obj_a", {{"keypress", 66}, {"keyboard", 66}})));
    EXPECT_EQ(Step(), "obj_a event5.66 100001; obj_a event9.66 100001");
    EXPECT_EQ(std::string(IO_String_Get()), std::string(1024, 'x'));
    // The short record replaces its first fields only, then the file has ended: the held key
    // stays, its press lasted one step.
    EXPECT_EQ(Step(), "obj_a event5.66 100001");
    EXPECT_EQ(Step(), "obj_a event5.66 100001");
}

// A playback file is outside input: six records of a held button whose pointer jumps between
// -2,000,000,000 and +2,000,000,000 replay with the pointer kept to the window, and the
// gestures of the held button see no overflowing differences.
TEST_F(InputRecord, PointerPositionsFarOutsideTheWindowAreKeptToIt)
{
    const std::string game = OneObjectGame(LoggingObject("obj_a", {{"gesture", 2}, {"gesture", 3}}));
    g_IO_Record = true;
    g_pIO_RecordFileName = KZStrDup(m_path.c_str());
    Start(game);
    Button(SDL_BUTTON_LEFT, true, 7, 9);
    for (int i = 0; i < 6; ++i)
        Step();
    End();
    IO_Quit();
    g_IO_Record = false;
    std::vector<uint8_t> file = File();
    ASSERT_EQ(file.size(), 6u * IO_RECORD_SIZE);
    for (size_t i = 0; i < 6; ++i) {
        const int32_t far = i % 2 ? 2000000000 : -2000000000;
        for (size_t b = 0; b < 4; ++b) {
            file[i * IO_RECORD_SIZE + 3026 + b] = (uint8_t)((uint32_t)far >> (8 * b));
            file[i * IO_RECORD_SIZE + 3030 + b] = (uint8_t)((uint32_t)-far >> (8 * b));
        }
    }
    std::ofstream(m_path, std::ios::binary).write((const char*)file.data(), (std::streamsize)file.size());

    g_IO_Playback = true;
    Start(game);
    for (int i = 0; i < 6; ++i) {
        Step();
        // The window's edges (the room's before a window is made).
        const bool window = g_ClientWidth > 0 && g_ClientHeight > 0;
        const int right = (window ? g_ClientWidth : Run_Room->m_width) - 1;
        const int bottom = (window ? g_ClientHeight : Run_Room->m_height) - 1;
        EXPECT_EQ(g_MousePosX[0], i % 2 ? right : 0) << "step " << i;
        EXPECT_EQ(g_MousePosY[0], i % 2 ? 0 : bottom) << "step " << i;
    }
}

} // namespace
