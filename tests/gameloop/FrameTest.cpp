// The frame and the step with a compiled project and data files from the builder: the order of
// the step passes, alarms, instances created during a pass, image animation without a sprite,
// a room change that stops the step, room speed 0, and moving through the room order.
#include "RunningGame.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "core/Errors.h"
#include "gameloop/Command.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/SaveGame.h"
#include "support/TestSaveArea.h"

#include <chrono>
#include <ctime>

namespace {

using Frame = RunningGame;

TEST_F(Frame, StepPassesRunInOrderAndAlarmsCountDown)
{
    Load(R"({"header": {"projectName": "Frame"},
        "objects": [)" + LoggingObject("obj_a", {{"create", 0}, {"step", 1}, {"alarm", 0}, {"alarm", 1}, {"step", 0}, {"step", 2}}) +
         R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]}]})");
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type == EVENT_CREATE) {
            self->SetTimer(0, 1);
            self->SetTimer(1, 0);
        }
    };
    Begin();
    RoomsLog_Take();
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_a begin_step 100001; obj_a alarm0 100001; obj_a step 100001; obj_a end_step 100001");
    CInstance* inst = Instance_Find(100001);
    EXPECT_EQ(inst->GetTimer(0), 0);
    EXPECT_EQ(inst->GetTimer(1), -1) << "an alarm set to 0 runs out without its event";
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_a begin_step 100001; obj_a step 100001; obj_a end_step 100001");
    EXPECT_EQ(inst->GetTimer(0), -1);
}

// The draw pass walks the room from its deepest instance. An instance made by a draw event in
// the middle of the walk is met later in the same walk where the links place it (here nearest,
// so last), and the next frames walk the new list in the same order.
TEST_F(Frame, AnInstanceMadeByADrawEventIsMetWhereTheLinksPlaceIt)
{
    Load(R"({"header": {"projectName": "Frame"},
        "objects": [)" + LoggingObject("obj_a", {{"draw", 0}}) + ", " +
         LoggingObject("obj_b", {{"draw", 0}}, R"("depth": -10)") + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}, {"x": 2, "y": 1, "object": 0},
                                                   {"x": 3, "y": 1, "object": 0}]}]})");
    static bool s_made;
    s_made = false;
    g_RoomsHook = [](CInstance*, int type, int) {
        if (type == EVENT_DRAW && !s_made) {
            s_made = true;
            Run_Room->AddInstance(4, 1, 1);
        }
    };
    Begin();
    for (int frame = 0; frame < 3; ++frame) {
        RoomsLog_Take();
        Frames(1);
        EXPECT_EQ(RoomsLog_Take(), "obj_a event8.0 100003; obj_a event8.0 100002; obj_a event8.0 100001; "
                                   "obj_b event8.0 100004")
            << "frame " << frame;
    }
    g_RoomsHook = nullptr;
}

// After its first walk the step pass goes through each object's instances by an order array. An
// instance made by a step event in the middle of such a walk is passed over by its stamp while
// the rest of the walk follows the links, and the next frames step it where the links place it.
TEST_F(Frame, AnInstanceMadeInTheMiddleOfAStepWalkIsSteppedFromTheNextFrame)
{
    Load(R"({"header": {"projectName": "Frame"},
        "objects": [)" + LoggingObject("obj_a", {{"step", 0}}) + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}, {"x": 2, "y": 1, "object": 0},
                                                   {"x": 3, "y": 1, "object": 0}]}]})");
    static int s_frame;
    s_frame = 0;
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type == EVENT_STEP && s_frame == 1 && self->i_id == 100002)
            Run_Room->AddInstance(4, 1, 0);
    };
    Begin();
    const std::string three = "obj_a step 100001; obj_a step 100002; obj_a step 100003";
    for (; s_frame < 4; ++s_frame) {
        RoomsLog_Take();
        Frames(1);
        EXPECT_EQ(RoomsLog_Take(), s_frame < 2 ? three : three + "; obj_a step 100004") << "frame " << s_frame;
    }
    g_RoomsHook = nullptr;
}

TEST_F(Frame, AlarmsOfCarriedAndLoadedInstancesStillCountDown)
{
    Load(R"({"header": {"projectName": "Frame"},
        "objects": [)" + LoggingObject("obj_p", {{"create", 0}, {"alarm", 0}, {"step", 0}}, R"("persistent": true)") +
         R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]}, {"name": "room1"}]})");
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type == EVENT_CREATE)
            self->SetTimer(0, 3);
        if (type == EVENT_STEP && Current_Room == 0)
            New_Room = 1;
    };
    Begin();
    // Carried into room 1 as a copy; the original is removed with room 0.
    Frames(3);
    EXPECT_EQ(RoomsLog_Take(), "obj_p create 100001; obj_p step 100001; obj_p step 100001; obj_p alarm0 100001; "
                               "obj_p step 100001");

    // A saved game restores a set alarm on an instance whose alarm is off.
    UseTestSaveArea("frame_alarms_");
    Instance_Find(100001)->SetTimer(0, 2);
    ASSERT_TRUE(Command_SaveGame("alarm.sav"));
    Instance_Find(100001)->SetTimer(0, -1);
    ASSERT_TRUE(Command_LoadGame("alarm.sav"));
    Frames(2);
    EXPECT_EQ(RoomsLog_Take(), "obj_p step 100001; obj_p alarm0 100001; obj_p step 100001");
}

TEST_F(Frame, AnInstanceCreatedDuringAPassIsSkippedByThatPassOnly)
{
    Load(R"({"header": {"projectName": "Frame"},
        "objects": [)" + LoggingObject("obj_a", {{"step", 0}, {"step", 2}}) + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]}]})");
    g_RoomsHook = [](CInstance*, int type, int sub) {
        if (type == EVENT_STEP && sub == EVENT_STEP_NORMAL && Run_Room->m_Active.m_Count == 1)
            Run_Room->AddInstance(5.0f, 5.0f, 0);
    };
    Begin();
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001; obj_a end_step 100001; obj_a end_step 100002");
}

TEST_F(Frame, AnInstanceWithoutASpriteEndsItsAnimationEveryStep)
{
    Load(R"({"header": {"projectName": "Frame"},
        "objects": [)" + LoggingObject("obj_a", {{"other", 7}}) + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]}]})");
    Begin();
    Frames(3);
    EXPECT_EQ(RoomsLog_Take(), "obj_a animation_end 100001; obj_a animation_end 100001; obj_a animation_end 100001");
    EXPECT_FLOAT_EQ(Instance_Find(100001)->i_imageindex, 3.0f);
}

TEST_F(Frame, ARoomChangeStopsTheStepAndTheRoomSpeedIsAtLeastOne)
{
    // The room's speed paces the legacy format; the new format paces by the game timer.
    Load(R"({"header": {"projectName": "Frame", "newFormat": false},
        "objects": [)" + LoggingObject("obj_a", {{"step", 1}, {"step", 0}, {"step", 2}, {"other", 4}}) + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]},
                  {"name": "room1", "speed": 0, "instances": [{"x": 1, "y": 1, "object": 0}]}]})");
    g_RoomsHook = [](CInstance*, int type, int sub) {
        if (type == EVENT_STEP && sub == EVENT_STEP_BEGIN && Current_Room == 0)
            New_Room = 1;
    };
    Begin();
    RoomsLog_Take();
    const int cursorImage = Cursor_Subimage;
    EXPECT_EQ(MainLoop_Process(), 1) << "room 1's speed 0 paces as 1";
    EXPECT_EQ(RoomsLog_Take(), "obj_a begin_step 100001; obj_a room_start 100002");
    EXPECT_EQ(Cursor_Subimage, cursorImage) << "the step stopped before drawing";
    EXPECT_EQ(Run_Room->m_speed, 1);
    EXPECT_EQ(New_Room, -1);
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_a begin_step 100002; obj_a step 100002; obj_a end_step 100002");
    EXPECT_EQ(Cursor_Subimage, cursorImage + 1);
}

TEST_F(Frame, PacingWaitsOutTheFrameMostlyAsleep)
{
    Load(R"({"header": {"projectName": "Frame", "newFormat": false},
        "rooms": [{"name": "room0", "speed": 20}]})");
    Begin();
    g_bRoomSpeedSync = true;
    const auto wall = std::chrono::steady_clock::now();
    const std::clock_t cpu = std::clock();
    Frames(4);
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    const double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    // Each frame waits out what is left of 1/20 s since the previous one.
    EXPECT_GE(wallSeconds, 0.15);
    EXPECT_LT(cpuSeconds, wallSeconds / 2) << "the wait sleeps; it spins only through its last millisecond";
}

TEST_F(Frame, TheRunMovesThroughTheRoomOrderAndNotPastItsEnd)
{
    std::string room = R"({"name": "r", "instances": [{"x": 1, "y": 1, "object": 0}]})";
    Load(R"({"header": {"projectName": "Frame", "roomOrder": [3, 1, 2]},
        "objects": [)" + LoggingObject("obj_a", {{"step", 0}, {"other", 4}}) + R"(],
        "rooms": [)" + room + ", " + room + ", " + room + ", " + room + "]}");
    g_RoomsHook = [](CInstance*, int type, int) {
        if (type == EVENT_STEP)
            Command_NextRoom();
    };
    Begin();
    EXPECT_EQ(Current_Room, 3);
    Frames(2);
    EXPECT_EQ(RoomsLog_Take(), "obj_a room_start 100004; obj_a step 100004; obj_a room_start 100002; "
                               "obj_a step 100002; obj_a room_start 100003");
    KZErrorCapture capture;
    EXPECT_EQ(Frames(5), 1);
    EXPECT_FALSE(Run_Running);
    EXPECT_NE(strstr(capture.Text(), "Moving to next room after the last room."), nullptr) << capture.Text();
}

TEST_F(Frame, AQueuedLoadIsAppliedAtTheStartOfTheNextStep)
{
    Load(R"({"header": {"projectName": "Frame"},
        "objects": [)" + LoggingObject("obj_a", {{"step", 0}}) + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]}]})");
    static int buffer;
    buffer = CreateBuffer(64, eBuffer_Format_Grow, 1);
    g_RoomsHook = [](CInstance* self, int, int) {
        g_RoomsLog.push_back("x " + std::to_string((int)self->i_x));
        if (self->i_x != 1.0f)
            return;
        ASSERT_TRUE(Command_SaveGame(buffer));
        self->SetPosition(50.0f, self->i_y);
        GetIBuffer(buffer)->Seek(0, 0);
        ASSERT_TRUE(Command_LoadGame(buffer));
    };
    Begin();
    Frames(2);
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001; x 1; obj_a step 100001; x 1")
        << "the second step starts from the saved state";
    g_RoomsHook = nullptr;
    FreeIBuffer(buffer);
}

} // namespace
