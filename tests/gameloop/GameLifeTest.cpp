// The game's life with a compiled project and data files from the builder: the order of the
// events when a game and a room start, kept persistent rooms, carried persistent instances,
// room end while a change is pending, a restart, and the end of a run (game end, headless).
#include "RunningGame.h"
#include "support/ChildProcess.h"

#include "assets/Sprite.h"
#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/Random.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Command.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/SaveGame.h"
#include "gameloop/StartUp.h"
#include "js/MathRandom.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {

using GameLife = RunningGame;

// Gives every object of the loaded game one 32 x 32 sprite (origin 0, box 0..31).
void GiveObjectsASprite()
{
    // The sprite is added empty and filled by hand, since the tests' objects come without one and
    // would have no box to be found by. The box edges are inclusive, so 0 to 31 covers the full 32
    // pixels.
    int sprite = Sprite_AddEmpty();
    CSprite* s = Sprite_Data(sprite);
    s->m_numb = 1;
    s->m_width = s->m_height = 32;
    s->m_bbox = tagKZRECT{0, 0, 31, 31};
    // Object indexes run from 0 without gaps here, so the first null ends the walk. It must run
    // after Load, when the objects exist.
    for (int i = 0; Object_Data(i); ++i)
        Object_Data(i)->m_spriteindex = sprite;
}

// The first instance of any object whose box the tree finds touching the rectangle, or null.
CInstance* FoundInTree(float x1, float y1, float x2, float y2)
{
    return Command_CollisionRectangle(nullptr, x1, y1, x2, y2, -3, false, false);
}

// Creation goes instance by instance, each create event followed at once by that instance's
// creation code. Game start then runs for all instances, the room's creation code comes once, and
// room start is last. Instance ids follow the order in the room, beginning with 100001.
TEST_F(GameLife, AGameStartsWithCreateAndCreationCodeThenGameStartRoomCodeAndRoomStart)
{
    Load(R"({"header": {"projectName": "Life"},
        "objects": [)" + LoggingObject("obj_a", {{"create", 0}, {"other", 2}, {"other", 4}}) + ", " +
         LoggingObject("obj_b", {{"create", 0}, {"other", 2}, {"other", 4}}) + R"(],
        "rooms": [{"name": "room0", "creationCode": 2,
                   "instances": [{"x": 1, "y": 1, "object": 0, "creationCode": 1},
                                 {"x": 2, "y": 2, "object": 1, "creationCode": 1}]}]})");
    Begin();
    EXPECT_EQ(RoomsLog_Take(), "obj_a create 100001; cc 100001; obj_b create 100002; cc 100002; "
                               "obj_a game_start 100001; obj_b game_start 100002; room_cc; "
                               "obj_a room_start 100001; obj_b room_start 100002");
    EXPECT_EQ(Current_Room, 0);
    EXPECT_TRUE(Instance_Find(100001)->i_created);
}

TEST_F(GameLife, AKeptRoomRunsRoomStartOnlyAndRoomEndRunsDespiteThePendingChange)
{
    Load(R"({"header": {"projectName": "Life"},
        "objects": [)" + LoggingObject("obj_a", {{"create", 0}, {"step", 0}, {"other", 4}, {"other", 5}}) + ", " +
         LoggingObject("obj_b", {{"create", 0}, {"step", 0}, {"other", 4}}) + R"(],
        "rooms": [{"name": "room0", "persistent": true, "creationCode": 2,
                   "instances": [{"x": 1, "y": 1, "object": 0, "creationCode": 1}]},
                  {"name": "room1", "instances": [{"x": 1, "y": 1, "object": 1}]}]})");
    // The step handler asks for the other room by object: obj_a (index 0) leaves for room1, obj_b
    // for room0. New_Room is therefore already set when room end runs for obj_a, which must not
    // suppress that event.
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type == EVENT_STEP)
            New_Room = self->i_objindex == 0 ? 1 : 0;
    };
    Begin();
    EXPECT_EQ(RoomsLog_Take(), "obj_a create 100001; cc 100001; room_cc; obj_a room_start 100001");
    CInstance* kept = Instance_Find(100001);

    Frames(1);
    // One frame holds the whole change: the step in the old room, its room end, then creation and
    // room start in the new one. obj_b has no room end handler, so leaving room1 logs nothing of
    // that kind in the next frame.
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001; obj_a room_end 100001; obj_b create 100002; obj_b room_start 100002");
    EXPECT_EQ(Instance_Find(100001), nullptr) << "a kept room's instances leave the id map";
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_b step 100002; obj_a room_start 100001");
    // The same pointer as before the change: the kept instance is put back, not built anew, which
    // is why no create event is logged.
    EXPECT_EQ(Instance_Find(100001), kept);
    EXPECT_EQ(Instance_Find(100002), nullptr) << "a room that is not persistent is destroyed";
    // Both counts being 1 shows that the return linked the instance once to its object and once to
    // the room.
    EXPECT_EQ(Object_Data(0)->m_Instances.m_count, 1);
    EXPECT_EQ(Run_Room->m_Active.m_Count, 1);
}

TEST_F(GameLife, APersistentInstanceIsCarriedWithoutACreateEvent)
{
    Load(R"({"header": {"projectName": "Life"},
        "objects": [)" + LoggingObject("obj_p", {{"create", 0}, {"step", 0}, {"other", 4}}, R"("persistent": true)") +
         R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]}, {"name": "room1"}]})");
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type == EVENT_STEP) {
            // The move marks the state that has to travel: x goes from 1 to 11 in the first step
            // and to 21 in the second.
            self->SetPosition(self->i_x + 10.0f, self->i_y);
            New_Room = Current_Room == 0 ? 1 : 0;
        }
    };
    Begin();
    EXPECT_EQ(RoomsLog_Take(), "obj_p create 100001; obj_p room_start 100001");
    // Into a room that does not hold it: it joins with its state.
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_p step 100001; obj_p room_start 100001");
    ASSERT_EQ(Run_Room->m_Active.m_Count, 1);
    EXPECT_FLOAT_EQ(Instance_Find(100001)->i_x, 11.0f);
    // Back into the room whose template places it: the template's instance takes the state.
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_p step 100001; obj_p room_start 100001");
    // A count of 1 means that the template's instance and the carried one were merged under id
    // 100001. x is then 21, the carried value, not the 1 of the template.
    ASSERT_EQ(Run_Room->m_Active.m_Count, 1);
    EXPECT_FLOAT_EQ(Instance_Find(100001)->i_x, 21.0f);
    // The carried mark has to be cleared again once the instance has settled in the room.
    EXPECT_FALSE(Instance_Find(100001)->i_roomcarried);
}

TEST_F(GameLife, AKeptRoomsInstancesLeaveTheCollisionTreeUntilTheRoomIsEnteredAgain)
{
    Load(R"({"header": {"projectName": "Life"}, "options": {"fastCollision": true},
        "objects": [)" + LoggingObject("obj_a", {{"step", 0}, {"collision", 1}}) + ", " +
         LoggingObject("obj_b", {{"step", 0}, {"collision", 0}}) + R"(],
        "rooms": [{"name": "room0", "persistent": true, "instances": [{"x": 0, "y": 0, "object": 0}]},
                  {"name": "room1", "instances": [{"x": 0, "y": 0, "object": 1}]}]})");
    GiveObjectsASprite();
    // The hook moves whichever instance steps, but asks for a change only in room 0, so the game
    // stays in room1 after the first frame.
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type != EVENT_STEP)
            return;
        // Each moves a little (so it searches the tree in the collision pass) and room 0 is left.
        self->SetPosition(self->i_x + 1.0f, self->i_y);
        if (Current_Room == 0)
            New_Room = 1;
    };
    Begin();
    Frames(1);
    ASSERT_EQ(Current_Room, 1);
    // Throws away the log of the frame that changed rooms; the next check is about a frame spent
    // entirely in room1.
    RoomsLog_Take();
    // room0's instance stands where room1's does, but it is not in the running room.
    Frames(1);
    // Both objects handle a collision with the other, so finding the kept instance would add a
    // collision entry to this line.
    EXPECT_EQ(RoomsLog_Take(), "obj_b step 100002");
    // With room1's own instance moved far off, only the kept one could still answer at 0 to 10, so
    // null proves that it has left the tree.
    Instance_Find(100002)->SetPosition(300.0f, 300.0f);
    EXPECT_EQ(FoundInTree(0, 0, 10, 10), nullptr) << "a kept room's instance is found from another room";

    // Back in room 0 its instance is found again.
    g_RoomsHook = nullptr;
    Command_GotoRoom(0);
    Frames(1);
    ASSERT_EQ(Current_Room, 0);
    EXPECT_EQ(FoundInTree(0, 0, 10, 10), Instance_Find(100001));
}

TEST_F(GameLife, AfterALoadOnlyTheRunningRoomsInstancesAreInTheCollisionTree)
{
    Load(R"({"header": {"projectName": "Life"}, "options": {"fastCollision": true},
        "objects": [{"name": "obj_a"}, {"name": "obj_b"}],
        "rooms": [{"name": "room0", "persistent": true, "instances": [{"x": 0, "y": 0, "object": 0}]},
                  {"name": "room1", "instances": [{"x": 0, "y": 0, "object": 1}]}]})");
    GiveObjectsASprite();
    Begin();
    // Leaving room 0 first makes the saved state hold a kept room next to the running one.
    Command_GotoRoom(1);
    Frames(1);
    ASSERT_EQ(Current_Room, 1);
    // Saved while room 0 is kept, loaded at the start of the next step.
    const int buffer = CreateBuffer(64, eBuffer_Format_Grow, 1);
    ASSERT_TRUE(Command_SaveGame(buffer));
    // Saving leaves the position behind the written data; the load has to read from the start.
    GetIBuffer(buffer)->Seek(0, 0);
    ASSERT_TRUE(Command_LoadGame(buffer));
    Frames(1);
    // The buffer may go only now, because the load was merely asked for above and is carried out
    // in the frame.
    FreeIBuffer(buffer);
    ASSERT_EQ(Current_Room, 1);
    // Looked up again by id after the load, so that the checks work on the instance that is now in
    // the room.
    CInstance* b = Instance_Find(100002);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(FoundInTree(0, 0, 10, 10), b);
    b->SetPosition(300.0f, 300.0f);
    EXPECT_EQ(FoundInTree(0, 0, 10, 10), nullptr) << "the kept room's loaded instance is found from another room";

    Command_GotoRoom(0);
    Frames(1);
    ASSERT_EQ(Current_Room, 0);
    EXPECT_NE(FoundInTree(0, 0, 10, 10), nullptr);
}

TEST_F(GameLife, TheRoomCreationCodesOwnInstanceLeavesNoPendingChangeBehind)
{
    Load(R"({"header": {"projectName": "Life", "newFormat": false},
        "objects": [{"name": "obj_a"}, {"name": "obj_b"}],
        "rooms": [{"name": "room0", "creationCode": 2}]})");
    // The room places no instances, so the only self the creation code can have is one made for
    // running it. Changing that one to object 1 must not outlive the code.
    g_RoomsHook = [](CInstance* self, int type, int) {
        // instance_change on the room creation code's self: a change relinked after the step.
        if (type == ROOMS_HOOK_ROOM_CC)
            Command_Change(self, 1, false);
    };
    Begin();
    EXPECT_EQ(RoomsLog_Take(), "room_cc");
    // Both lists are checked straight after the start, before a frame has had the chance to work
    // through them.
    EXPECT_EQ(g_InstanceChangeArray.m_count, 0);
    EXPECT_EQ(g_InstanceChangeDepth.m_count, 0);
    // A change left over would be relinked in this frame and show up as an active instance; the
    // count of 0 shows that there was none.
    Frames(1);
    EXPECT_EQ(Run_Room->m_Active.m_Count, 0);
}

TEST_F(GameLife, ARoomChangeAskedForWhileTheFirstRoomStartsIsFollowedOnce)
{
    Load(R"({"header": {"projectName": "Life"},
        "objects": [)" + LoggingObject("obj_a", {{"other", 4}, {"other", 5}}) + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]},
                  {"name": "room1", "instances": [{"x": 1, "y": 1, "object": 0}]}]})");
    // Each room start asks for the other room: 1 - 0 is 1 in room0, 1 - 1 is 0 in room1. Followed
    // without a limit, this would go back and forth forever inside Begin.
    g_RoomsHook = [](CInstance*, int, int sub) {
        if (sub == 4)
            New_Room = 1 - Current_Room;
    };
    Begin();
    // The first request is carried out within Begin, with room0's room end. The start of room1
    // then asks for room0, and that request is still pending when Begin returns.
    EXPECT_EQ(RoomsLog_Take(), "obj_a room_start 100001; obj_a room_end 100001; obj_a room_start 100002");
    EXPECT_EQ(Current_Room, 1);
    EXPECT_EQ(New_Room, 0) << "the second request waits for the end of the frame";
}

TEST_F(GameLife, ARestartStartsAgainReseedsMathRandomOnlyAndCarriesNothing)
{
    Load(R"({"header": {"projectName": "Life"},
        "objects": [)" + LoggingObject("obj_a", {{"create", 0}, {"step", 0}, {"other", 3}, {"other", 5}}) + ", " +
         LoggingObject("obj_p", {{"create", 0}}, R"("persistent": true)") + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}, {"x": 1, "y": 1, "object": 1}]}]})");
    g_RoomsHook = [](CInstance*, int type, int) {
        if (type == EVENT_STEP)
            Command_RestartGame();
    };
    Begin();
    EXPECT_EQ(RoomsLog_Take(), "obj_a create 100001; obj_p create 100002");
    // Moves the script generator away from its starting seed, so that a restart which left it
    // alone would be noticed below.
    JS_Math_SeedRandom(7);
    // A copy of the other generator's 16 words and its index, which the restart must leave as they
    // are.
    uint32_t well[16];
    memcpy(well, state, sizeof well);
    const int index = g_RndIndex;

    Frames(1);
    g_RoomsHook = nullptr;
    // The old run ends with room end before game end, and ids count from 100001 again. obj_p gets
    // a new create event although it is persistent, because a restart carries nothing over.
    EXPECT_EQ(RoomsLog_Take(), "obj_a step 100001; obj_a room_end 100001; obj_a game_end 100001; "
                               "obj_a create 100001; obj_p create 100002");
    // A carried obj_p beside the newly created one would make this 3.
    EXPECT_EQ(Run_Room->m_Active.m_Count, 2);
    // The number drawn after the restart has to equal the first one after seeding with 2101988,
    // which shows that the restart set that seed. The draw comes before the memcmp, so the
    // comparison also covers that drawing does not touch the other generator.
    const int32_t afterRestart = JS_Math_NextRandom();
    JS_Math_SeedRandom(2101988);
    EXPECT_EQ(afterRestart, JS_Math_NextRandom());
    EXPECT_EQ(memcmp(well, state, sizeof well), 0);
    EXPECT_EQ(index, g_RndIndex);
}

TEST_F(GameLife, KeptRoomsAndCarriedInstancesAreRootsOfTheCollector)
{
    Load(R"({"header": {"projectName": "Life"},
        "objects": [{"name": "obj_a"}, {"name": "obj_p", "persistent": true}],
        "rooms": [{"name": "room0", "persistent": true,
                   "instances": [{"x": 1, "y": 1, "object": 0}, {"x": 1, "y": 1, "object": 1}]},
                  {"name": "room1"}]})");
    Begin();
    CInstance* kept = Instance_Find(100001);
    // Ending the room without starting the next holds the game between rooms: the kept instance
    // belongs to no running room and the persistent one waits in persinst.
    EndRoom(false);
    ASSERT_EQ(persnumb, 1);
    // The flag is on only around the two marking calls, so that no collection takes place in the
    // rest of the test.
    g_fJSGarbageCollection = true;
    EXPECT_FALSE(MarkAndSweep(kept)) << "an instance of a kept room is reached";
    EXPECT_FALSE(MarkAndSweep(persinst.m_pData[0])) << "a carried instance is reached";
    g_fJSGarbageCollection = false;
    // Starting room1 takes the waiting instance in. The room places none of its own, hence the
    // count of 1.
    StartRoom(1, false);
    EXPECT_EQ(Run_Room->m_Active.m_Count, 1);
}

TEST_F(GameLife, GameEndAndHeadlessEndTheRunWithExitCode0)
{
    char dir[] = "/tmp/runner-life-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/game.ios";
    std::vector<uint8_t> bytes = BuildGame(R"({"header": {"projectName": "Life"},
        "objects": [)" + LoggingObject("obj_a", {{"create", 0}, {"step", 0}, {"other", 3}, {"other", 4}}) + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 1, "y": 1, "object": 0}]},
                  {"name": "room1", "creationCode": 2, "instances": [{"x": 1, "y": 1, "object": 0}]}]})");
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
    // As the runner's main drives a run; the first step asks for game end (or room1).
    auto run = [&](bool headless, int room) {
        return RunInChild([&] {
            CodeBinding_SetProject(RoomsProject_InitLLVM);
            // The log is kept in the child's memory, so it is echoed to standard output, where the
            // parent can compare it line by line.
            g_RoomsEcho = true;
            g_RoomsHook = [room](CInstance*, int type, int) {
                if (type == EVENT_STEP)
                    room < 0 ? Command_EndGame() : Command_GotoRoom(room);
            };
            const char* args[] = {"runner", "-game", path.c_str(), "-headless"};
            // With a count of 3 the last argument, -headless, is left out of the run.
            g_argc = headless ? 4 : 3;
            g_argv = (char**)args;
            g_PackageBuild = false;
            bool started = Mac_Startup() && BeginToEnd();
            while (started && Run_Running)
                Mac_Process();
            Mac_End();
            // Leaves at once, without running the test program's own exit work in the child. A
            // failed start gives 1, so exit code 0 also proves that the game started.
            _exit(started ? 0 : 1);
        });
    };
    ChildResult ended = run(false, -1);
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_NE(ended.out.find("obj_a create 100001\nobj_a room_start 100001\nobj_a step 100001\nobj_a game_end 100001\n"),
              std::string::npos)
        << ended.out;
    EXPECT_EQ(ended.err, "");

    // Headless: the process ends right after the first room creation code that runs.
    ChildResult headless = run(true, 1);
    EXPECT_EQ(headless.exitCode, 0);
    // room0 has no creation code, so the headless run passes through it and its step leads to
    // room1. There the creation code runs and the process ends before room start, which the next
    // check confirms.
    EXPECT_NE(headless.out.find("obj_a step 100001\nobj_a create 100002\nroom_cc\n"), std::string::npos)
        << headless.out;
    EXPECT_EQ(headless.out.find("room_start 100002"), std::string::npos) << headless.out;
    unlink(path.c_str());
    rmdir(dir);
}

} // namespace
