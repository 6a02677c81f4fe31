// Room and game flow in a running game: room requests and their fatal errors, the room order
// queries, the transition stubs, and saving and loading the game through the save area.
#include "GameplayGame.h"

#include "core/Errors.h"
#include "gameloop/Run.h"
#include "platform/LoadSave.h"
#include "support/TestSaveArea.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using testing::HasSubstr;

// obj_a (100001) in room0 and room1; its step event is hooked.
const char* const kGame = R"({"header": {"projectName": "GameFlow"},
    "objects": [{"name": "obj_a", "sprite": 0, "events": [{"type": "step", "code": 0}]}],
    "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]},
              {"name": "room1", "instances": [{"x": 2, "y": 2, "object": 0}]}]})";

class GameFlow : public GameplayGame {
protected:
    // The log is emptied after the game has begun, so that what the start wrote does not mix with
    // a test's own events.
    void SetUp() override
    {
        LoadGame(kGame);
        Begin();
        RoomsLog_Take();
    }
    // Runs a frame in whose step obj_a calls name with args.
    void CallInStep(const char* name, const std::vector<KZRValue>& args = {})
    {
        // The hook refers to this function's parameters, so it has to be removed before the
        // function returns. Frames runs the step within the call, while they still exist.
        g_RoomsHook = [&](CInstance* self, int type, int) {
            if (type == EVENT_STEP)
                GameCall(self, name, args);
        };
        Frames(1);
        g_RoomsHook = nullptr;
    }
};

TEST_F(GameFlow, RoomOrderQueries)
{
    // -1 answers both for a room at the end of the order and for one that does not exist. Room 7
    // is unknown, and -1 has no next room even though room 0 might seem to follow it.
    const struct {
        const char* name;
        int room;
        double answer;
    } cases[] = {
        {"room_next", 0, 1}, {"room_next", 1, -1}, {"room_next", 7, -1}, {"room_next", -1, -1},
        {"room_previous", 1, 0}, {"room_previous", 0, -1}, {"room_previous", 7, -1},
        {"transition_exists", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameNumber(nullptr, c.name, {Num(c.room)}), c.answer) << c.name << "(" << c.room << ")";
    EXPECT_EQ(GameNumber(nullptr, "transition_define", {Num(1), Num(0)}), -1.0);
}

TEST_F(GameFlow, MissingRoomsEndTheGame)
{
    // The change is complete once the frame has ended. obj_a is in room1 as well, so the second
    // call still has an instance to make it, now from the last room.
    CallInStep("room_goto", {Num(1)});
    EXPECT_EQ(Current_Room, 1);
    EXPECT_TRUE(Run_Running);
    KZErrorCapture errors;
    CallInStep("room_goto_next");
    EXPECT_THAT(errors.Text(), HasSubstr("Moving to next room after the last room.\n"));
    EXPECT_FALSE(Run_Running) << "ended at the end of the frame";
    EXPECT_EQ(New_Room, -400);
}

TEST_F(GameFlow, UnknownRoomIsFatal)
{
    KZErrorCapture errors;
    // Only rooms 0 and 1 exist.
    CallInStep("room_goto", {Num(9)});
    EXPECT_THAT(errors.Text(), HasSubstr("FATAL ERROR"));
    EXPECT_THAT(errors.Text(), HasSubstr("Unexisting room number: 9\n"));
    EXPECT_FALSE(Run_Running);
    EXPECT_EQ(New_Room, -400);
}

TEST_F(GameFlow, SaveNowLoadAtTheNextStep)
{
    const std::string root = UseTestSaveArea("gameplay_");
    // Holds the x of obj_a at the start of each step, so the second entry shows whether the load
    // came before that step's event.
    std::vector<float> seen;
    g_RoomsHook = [&](CInstance* self, int type, int) {
        if (type != EVENT_STEP)
            return;
        seen.push_back(self->i_x);
        // Only the first step saves, moves and loads. Otherwise the second step would queue
        // another load after the restored position had been read.
        if (seen.size() != 1)
            return;
        GameCall(self, "game_save", {Str("g.sav")});
        EXPECT_TRUE(std::filesystem::is_regular_file(root + "g.sav")) << "written at once";
        self->SetPosition(50.0f, self->i_y);
        GameCall(self, "game_load", {Str("g.sav")});
        EXPECT_EQ(self->i_x, 50.0f) << "not before the next step";
        // One load is already waiting, so this one is dropped with the warning that is checked
        // below.
        GameCall(self, "game_load", {Str("g.sav")});
    };
    testing::internal::CaptureStdout();
    Frames(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: Load game being ignored due to load game already queued\n");
    // The frame has ended and the instance is still at 50, so the load does not run at the end of
    // the frame either.
    EXPECT_EQ(Instance_Find(100001)->i_x, 50.0f);
    Frames(1);
    // Stops the test if there was no second step, as seen[1] is read next. The expected 1 is the x
    // from the room, saved before the move to 50.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], 1.0f) << "restored at the start of the next step";

    testing::internal::CaptureStdout();
    // Neither a file that does not exist nor an unknown buffer ends the test with an exception.
    // The text is searched for the buffer's line only, so other output does not matter.
    GameCall(nullptr, "game_load", {Str("missing.sav")});
    GameCall(nullptr, "game_load_buffer", {Num(99)});
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("WARNING: No buffer available for 99\n"));
}

} // namespace
