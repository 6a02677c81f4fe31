// The file functions in a running game: a data file in the bundle folder, started as the shell
// does, whose compiled step event calls the file built-ins.
#include "FileLayer.h"
#include "FileProject.h"

#include "core/Console.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "databuilder/DataBuilder.h"
#include "gameloop/ChunkDispatch.h"
#include "gameloop/CodeBinding.h"
#include "gameloop/CommandLine.h"
#include "platform/DataFile.h"
#include "gameloop/GameFile.h"
#include "gameloop/MainLoop.h"
#include "gameloop/PrepareGame.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/LoadSave.h"
#include "platform/functions/FileFunctions.h"
#include "support/Values.h"

namespace {

// Boots the runner on a one-object, one-room game built from this JSON, then checks the file
// built-ins from inside its step event. A test calls Start, puts its body in g_FileProjectStep and
// calls Step, which makes one pass of the main loop. The files are compared afterwards in m_save
// and m_bundle, and TearDown ends the game and resets the globals that Start and the run changed.
const char* const kGame = R"({"header": {"projectName": "FileGame"},
    "objects": [{"name": "obj", "events": [{"type": "step", "code": 0}]}],
    "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0}]}]})";

class FileGame : public FileLayer {
protected:
    // Writes the game into the bundle folder and starts it from there.
    void Start()
    {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(DataBuilder_Build(kGame, ".", bytes, error)) << error;
        Put(m_bundle + "game.ios", std::string(bytes.begin(), bytes.end()));
        // The old name is freed first because g_pGameName owns its string; KZStrDup gives it a new
        // one to own.
        MemoryManager::Free(g_pGameName);
        g_pGameName = KZStrDup((m_bundle + "game.ios").c_str());
        testing::internal::CaptureStdout();
        Init();
        CodeBinding_SetProject(FileProject_InitLLVM);
        // Set before the first check that can fail after Init, so TearDown still shuts the runner
        // down when loading fails.
        m_started = true;
        // The order matters: GetResolution reads the buffer that RunnerLoadGame has to fill, and
        // && stops at the first failure.
        const bool loaded = RunnerLoadGame() && GetResolution(g_pGameFileBuffer, g_GameFileLength) && RunnerLoadWad();
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded) << out;
        ASSERT_TRUE(PrepareGame());
        // The header named the game's save area; each test keeps its own.
        m_save = UseTestSaveArea("file_");
        g_bRoomSpeedSync = false;
        Run_Start();
    }
    void TearDown() override
    {
        // Dropped first, since a test's lambda may hold this and must not be called while the game
        // ends.
        g_FileProjectStep = nullptr;
        if (m_started) {
            Run_EndGame();
            Run_Running = false;
            Quit();
            FINALIZE_Run_Global();
            CodeBinding_SetProject(nullptr);
            Console_SetInitOutput(false);
            g_isTolvar = g_fJSGarbageCollection = g_subFunctionsOption = false;
            g_bRoomSpeedSync = true;
            New_Room = -1;
        }
        // The base goes last, so the bundle root and working directory stay in place while the
        // game shuts down.
        FileLayer::TearDown();
    }
    void Step() { MainLoop_Process(); }

    bool m_started = false;
};

// A result of another kind becomes -999, which no check here expects, so it fails the comparison.
double Number(const KZRValue& v) { return (v.kind & KIND_MASK) == KIND_NUMBER ? v.val : -999.0; }
std::string Text(const KZRValue& v) { return RV_Text(&v) ? RV_Text(&v) : "<not a string>"; }

} // namespace

TEST_F(FileGame, FilesOpenedWrittenAndReadFromTheGame)
{
    Start();
    Put(m_bundle + "shipped.bin", "AB");
    g_FileProjectStep = [this](CInstance* self) {
        auto call = [self](const char* name, std::vector<KZRValue> args) { return FileProject_Call(self, name, args); };
        // 31 binary files at once; the 32nd is refused.
        KZErrorCapture errors;
        // Slots are numbered from 1 in order of opening, so the i-th open returns i.
        for (int i = 1; i <= 31; ++i)
            EXPECT_EQ(Number(call("file_bin_open", {Str(("f" + std::to_string(i) + ".bin").c_str()), Num(1)})), i);
        EXPECT_EQ(Number(call("file_bin_open", {Str("f32.bin"), Num(1)})), -1);
        EXPECT_NE(std::string(errors.Text()).find("Cannot open another file (maximum exceeded)."), std::string::npos);
        // Frees every slot, otherwise the opens below would be refused too.
        for (int i = 1; i <= 31; ++i)
            call("file_bin_close", {Num(i)});

        // A file of the bundle, changed, lands in the save area.
        const double slot = Number(call("file_bin_open", {Str("Shipped.bin"), Num(2)}));
        ASSERT_GE(slot, 1);
        EXPECT_EQ(Number(call("file_bin_read_byte", {Num(slot)})), 'A');
        // After one read the position is 1; without the seek to 2, the end of "AB", the write
        // would replace the B.
        call("file_bin_seek", {Num(slot), Num(2)});
        // Only the low byte is stored: 0x143 becomes 0x43, 'C', giving "ABC".
        call("file_bin_write_byte", {Num(slot), Num(0x143)});
        call("file_bin_close", {Num(slot)});

        const double text = Number(call("file_text_open_write", {Str("notes/out.txt")}));
        call("file_text_write_real", {Num(text), Num(0.5)});
        // The "\n" reaches the file as "\r\n", and a space separates the number from the text.
        call("file_text_write_string", {Num(text), Str("line\n")});
        call("file_text_close", {Num(text)});
        const double in = Number(call("file_text_open_read", {Str("notes/out.txt")}));
        EXPECT_EQ(Text(call("file_text_readln", {Num(in)})), "0.5 line\r\n");
        // Reading on at the end of the file gives an empty string and raises no error, as the
        // count below confirms.
        EXPECT_EQ(Text(call("file_text_readln", {Num(in)})), "");
        call("file_text_close", {Num(in)});

        // The extension is replaced together with its dot, and none is added: "a.b" with "png"
        // gives "apng".
        EXPECT_EQ(Text(call("filename_change_ext", {Str("a.b"), Str("png")})), "apng");
        // The one error is the refused 32nd open.
        EXPECT_EQ(errors.Count(), 1);
    };
    testing::internal::CaptureStdout();
    Step();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Get(m_save + "shipped.bin"), "ABC");
    EXPECT_EQ(Get(m_bundle + "shipped.bin"), "AB");
    // Opened and closed without a write, the file exists but is empty; a file never created would
    // read "<missing>".
    EXPECT_EQ(Get(m_save + "f1.bin"), "");
    EXPECT_EQ(Get(m_save + "notes/out.txt"), "0.5 line\r\n");
}

TEST_F(FileGame, FilesLeftOpenAreWrittenWhenTheGameEnds)
{
    Start();
    // None of the three files is closed here, so their contents depend on what happens at
    // shutdown.
    g_FileProjectStep = [](CInstance* self) {
        const double slot = Number(FileProject_Call(self, "file_text_open_write", {Str("left.txt")}));
        FileProject_Call(self, "file_text_write_string", {Num(slot), Str("kept")});
        const double bin = Number(FileProject_Call(self, "file_bin_open", {Str("left.bin"), Num(1)}));
        FileProject_Call(self, "file_bin_write_byte", {Num(bin), Num('b')});
        FileProject_Call(self, "ini_open", {Str("left.ini")});
        FileProject_Call(self, "ini_write_real", {Str("s"), Str("k"), Num(1)});
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Step();
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    g_FileProjectStep = nullptr;
    // Called here rather than left to TearDown, because the checks below need the pending contents
    // on disk.
    FINALIZE_Function_File();
    EXPECT_EQ(Get(m_save + "left.txt"), "kept");
    EXPECT_EQ(Get(m_save + "left.bin"), "b");
    // The real 1 is stored as quoted text with six decimals.
    EXPECT_EQ(Get(m_save + "left.ini"), "[s]\r\nk=\"1.000000\"\r\n");
}
