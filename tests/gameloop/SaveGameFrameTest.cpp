// Saved games and asynchronous buffer files in a running game: loads queued from files are
// applied at the start of the next step (or refused without a change), and buffer saves and
// loads complete in the step's async pass with the save-and-load event.
#include "RunningGame.h"

#include "containers/BufferTable.h"
#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/SaveGame.h"
#include "core/MemoryManager.h"
#include "platform/BufferAsync.h"
#include "platform/LoadSave.h"
#include "support/TestSaveArea.h"
#include "support/Values.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using SavedGameFrames = RunningGame;

// The instance starts at x 1, the value a restored save has to bring back. Its step handler drives
// the tests' phases, and sub 72 of the other type is the save-and-load event that reports finished
// buffer requests.
const char* const kGame = R"({"header": {"projectName": "SavedGameFrames"},
    "objects": [{"name": "obj_a", "events": [{"type": "step", "code": 0}, {"type": "other", "sub": 72, "code": 0}]}],
    "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]}]})";

// Writes the first length bytes of the save area's file from into to, with its first word
// replaced by firstWord when that is not 0.
void CopySave(const char* from, const char* to, int length, int32_t firstWord = 0)
{
    int size = 0;
    // ReadSaveFile hands over a block that the caller has to give back with MemoryManager::Free.
    char* data = LoadSave::ReadSaveFile(from, &size);
    ASSERT_NE(data, nullptr);
    ASSERT_LE(length, size);
    // The first word of a save is its version, so 850 here makes an otherwise whole file one that
    // the load refuses.
    if (firstWord != 0)
        memcpy(data, &firstWord, 4);
    ASSERT_TRUE(LoadSave::WriteFile(to, data, length));
    MemoryManager::Free(data);
}

// The hook acts once per step. Frame 1 saves at x 1, moves to 50 and queues good.sav; frame 2
// starts with that load, so its step sees x 1, then moves to 60 and queues old.sav. Frames 3 and 4
// start with the refused old.sav and cut.sav, so both steps still see x 60.
TEST_F(SavedGameFrames, FileLoadsApplyAtTheNextStepAndRefusedOnesChangeNothing)
{
    Load(kGame);
    UseTestSaveArea("savedframes_");
    // Static, so the hook can use it without a capture, and set to 0 apart from its declaration so
    // that a repeated run of the test starts at phase 0 again.
    static int phase;
    phase = 0;
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type != EVENT_STEP)
            return;
        // The hook runs after the handler has logged, which puts this entry behind "obj_a step
        // 100001".
        g_RoomsLog.push_back("x " + std::to_string((int)self->i_x));
        switch (phase++) {
        case 0: {
            ASSERT_TRUE(Command_SaveGame("good.sav"));
            int size = 0;
            // This read is only for the file's size; the data is freed at once.
            MemoryManager::Free(LoadSave::ReadSaveFile("good.sav", &size));
            CopySave("good.sav", "old.sav", size, 850);
            CopySave("good.sav", "cut.sav", size / 2);
            // The move comes after the save, so the file holds x 1 while the live instance stands
            // at 50 and the two can be told apart.
            self->SetPosition(50.0f, self->i_y);
            ASSERT_TRUE(Command_LoadGame("good.sav"));
            EXPECT_FALSE(Command_LoadGame("old.sav")) << "a second file load waits for none";
            break;
        }
        case 1:
            self->SetPosition(60.0f, self->i_y);
            ASSERT_TRUE(Command_LoadGame("old.sav"));
            break;
        case 2:
            ASSERT_TRUE(Command_LoadGame("cut.sav"));
            break;
        default:
            break;
        }
    };
    Begin();
    // Drops what the start of the run logged, so the next comparison sees one frame only.
    RoomsLog_Take();
    testing::internal::CaptureStdout();
    Frames(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: Load game being ignored due to load game already queued\n");
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001; x 1");
    EXPECT_EQ(Instance_Find(100001)->i_x, 50.0f) << "a load waits for the next step";

    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001; x 1") << "the saved state at the step's start";
    // Taken after the successful load. The pointer is compared again below, because a refused load
    // has to leave the very same instance in place and not an equal copy.
    CInstance* loaded = Instance_Find(100001);
    testing::internal::CaptureStdout();
    Frames(2);
    const std::string refused = testing::internal::GetCapturedStdout();
    // Two refusals are printed, one per frame. The first line is compared whole, the second only
    // by its beginning.
    EXPECT_EQ(refused.substr(0, refused.find('\n') + 1),
              "Game load failed: it holds another version of the saved state; nothing was changed\n");
    EXPECT_NE(refused.find("\nGame load failed: its "), std::string::npos) << refused;
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001; x 60; obj_a step 100001; x 60")
        << "another version and a cut file change nothing";
    EXPECT_EQ(Instance_Find(100001), loaded);
    // The version reported is that of the last file tried: cut.sav came after old.sav and still
    // begins with 851.
    EXPECT_EQ(Get_SaveGameVersion(), 851);
    EXPECT_EQ(g_loadGameStateBuffer, nullptr);
    for (int i = 0; i < g_BufferCount; ++i)
        EXPECT_EQ(GetIBuffer(i), nullptr) << "the file loads' buffers are freed";
}

// What the save-and-load event saw in async_load.
std::string AsyncLoadText()
{
    std::string s;
    // The map is there only while the event runs, so this is called from the hook. A result reads
    // like "id=4 status=1 error=0", with "?" for a key that is absent.
    CDS_Map* map = GetDsMap(g_HTTP_AsyncLoad);
    if (!map)
        return "no map";
    for (const char* key : {"id", "status", "error"}) {
        KZRValue k = Str(key);
        MapStore* e = map->Find(&k);
        s += std::string(s.empty() ? "" : " ") + key + "=" + (e ? std::to_string((int)e->m_value.val) : "?");
    }
    return s;
}

// Frame 1 saves three bytes from source, frame 2 loads them into target and frame 3 asks for
// nothing. The async event follows the step within a frame, so each request's id is already stored
// when its event compares it.
TEST_F(SavedGameFrames, AsyncBufferFilesCompleteInTheStepsAsyncPass)
{
    Load(kGame);
    const std::string root = UseTestSaveArea("savedframes_");
    static int source, target, request;
    source = CreateBuffer(3, eBuffer_Format_Fixed, 1);
    memcpy(GetIBuffer(source)->m_pData, "abc", 3);
    // One byte long on purpose: three bytes loaded at offset 1 need 1 + 3 = 4, so the buffer has
    // to grow.
    target = CreateBuffer(1, eBuffer_Format_Fixed, 1);
    static int phase;
    phase = 0;
    g_RoomsHook = [](CInstance*, int type, int sub) {
        if (type == EVENT_OTHER && sub == 72) {
            // This returns before the switch, since the event would otherwise use up a phase meant
            // for a step.
            g_RoomsLog.push_back(AsyncLoadText() + (request == -1 ? "" : " (request " + std::to_string(request) + ")"));
            return;
        }
        switch (phase++) {
        case 0:
            request = BufferAsync_Save(GetIBuffer(source), "a.bin", 0, -1);
            break;
        case 1:
            testing::internal::CaptureStdout();
            request = BufferAsync_Load(GetIBuffer(target), "a.bin", 1, -1);
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(GetIBuffer(target)->m_UseCount, 1) << "held until its file is read";
            break;
        default:
            // With no request open, an event that came again would be logged without the request
            // suffix.
            request = -1;
            break;
        }
    };
    Begin();
    RoomsLog_Take();
    Frames(1);
    std::string first = RoomsLog_Take();
    EXPECT_EQ(first, "obj_a step 100001; obj_a other72 100001; id=" + std::to_string(request) +
                         " status=1 error=0 (request " + std::to_string(request) + ")")
        << "the request made in the step completes in the same step's async pass";
    // The save area puts the file in its "default" folder, although the request named only a.bin.
    EXPECT_TRUE(std::filesystem::exists(root + "default/a.bin"));

    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001; obj_a other72 100001; id=" + std::to_string(request) +
                                   " status=1 error=0 (request " + std::to_string(request) + ")");
    IBuffer* t = GetIBuffer(target);
    EXPECT_EQ(t->m_UseCount, 0);
    ASSERT_EQ(t->m_Size, 4) << "grown to take the file at offset 1";
    EXPECT_EQ(std::string((const char*)t->m_pData + 1, 3), "abc");
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001") << "each request raises its event once";
    FreeIBuffer(source);
    FreeIBuffer(target);
}

} // namespace
