/*
 * Drives the instance commands directly, outside a running game, and compares the instance fields,
 * the error text and the pending room they leave behind. The geometric tests place 32 by 32
 * instances in a bare room and walk through small tables of start values and expected results. The
 * event test gives its objects one shared handler that appends to a log, so the order of events
 * can be compared as a string. The error and room tests read the captured messages and New_Room, a
 * global that has to be put back to -1 between commands.
 */
#include "core/Errors.h"
#include "gameloop/Command.h"
#include "CollisionWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using testing::HasSubstr;

namespace {

// A global because the handler is a plain function with no access to the fixture; SetUp empties it
// so that no test sees another's entries.
std::string s_log;
// Writes the event type and then the object the instance has at that moment, so "12:0 " is event
// 12 run while the instance was still of object 0.
void qsl_Note(CInstance* self, CInstance*)
{
    s_log += std::to_string(Current_Event_Type) + ":" + std::to_string(self->i_objindex) + " ";
}

class InstanceCommands : public CollisionWorld {
protected:
    void SetUp() override
    {
        // The base has to set up its world first, since MakeSprite adds to it.
        CollisionWorld::SetUp();
        s_log.clear();
        m_sprite = MakeSprite(0, 0, 32, 32);
    }
    int m_sprite = -1;
};

// The coordinate is divided by the grid size, rounded and multiplied back: 23.9 / 16 is 1.49,
// giving 16, while 24 / 16 is exactly 1.5 and goes to the even 2, giving 32. A grid size of zero
// or less leaves that axis alone.
TEST_F(InstanceCommands, SnapRoundsToTheGridTiesToEven)
{
    CInstance* inst = m_room.AddInstance(0, 0, MakeSpriteObject(m_sprite));
    struct {
        float x, h, result;
    } cases[] = {{23.9f, 16, 16}, {24, 16, 32}, {8, 16, 0}, {-8, 16, -0.0f}, {23.9f, 0, 23.9f}, {23.9f, -4, 23.9f}};
    for (const auto& c : cases) {
        inst->SetPosition(c.x, 5);
        Command_Snap(inst, c.h, 4);
        EXPECT_EQ(inst->i_x, c.result) << c.x << " on " << c.h;
        // The vertical grid stays at 4 in every row, so 5 / 4 = 1.25 gives 4 even where the
        // horizontal grid is switched off.
        EXPECT_EQ(inst->i_y, 4.0f);
    }
}

// A wrap shifts by the room's size plus the sprite's, and only when the speed on that axis points
// away from the room: y = -1 moving up becomes 480 + 32 - 1 = 511. The two flags switch the axes
// separately.
TEST_F(InstanceCommands, WrapMovesAMovingInstanceAroundTheRoom)
{
    CInstance* inst = m_room.AddInstance(0, 0, MakeSpriteObject(m_sprite));
    struct {
        float x, y, hspeed, vspeed;
        bool horizontal, vertical;
        float rx, ry;
    } cases[] = {
        {-5, 10, -2, 0, true, true, 667, 10},   // 640 + 32 - 5
        {-5, 10, 0, 0, true, true, -5, 10},     // standing still: never wrapped
        {-5, 10, 2, 0, true, true, -5, 10},     // moving back in
        {640, 10, 2, 0, true, true, -32, 10},
        {10, -1, 0, -3, true, true, 10, 511},
        {10, -1, 0, -3, true, false, 10, -1},
        {10, 480, 0, 3, false, true, 10, -32},
    };
    for (const auto& c : cases) {
        inst->SetPosition(c.x, c.y);
        inst->SetHspeed(c.hspeed);
        inst->SetVspeed(c.vspeed);
        Command_Wrap(inst, c.horizontal, c.vertical);
        EXPECT_EQ(inst->i_x, c.rx) << c.x << "," << c.y;
        EXPECT_EQ(inst->i_y, c.ry) << c.x << "," << c.y;
    }
}

// A distance of zero or less means the limit of 1000 steps. Other distances are rounded to whole
// steps with ties to even, so 2.5 gives 2 and 3.5 gives 4.
TEST_F(InstanceCommands, MoveContactAndOutsideStepOnePixelAtATime)
{
    CInstance* mover = m_room.AddInstance(0, 0, MakeSpriteObject(m_sprite));
    struct {
        float maxDistance;
        float x;
    } free[] = {{-1, 1000}, {0, 1000}, {0.4f, 0}, {2.5f, 2}, {3.5f, 4}};
    for (const auto& c : free) {
        mover->SetPosition(0, 0);
        Command_MoveContact(mover, 0, c.maxDistance, false);
        EXPECT_FLOAT_EQ(mover->i_x, c.x) << c.maxDistance;
        EXPECT_FLOAT_EQ(mover->i_y, 0);
    }

    // A solid wall at 100 stops it just before contact; non-solid instances count with all.
    m_room.AddInstance(100, 0, MakeSpriteObject(m_sprite, true));
    m_room.AddInstance(-100, 0, MakeSpriteObject(m_sprite));
    mover->SetPosition(0, 0);
    Command_MoveContact(mover, 0, -1, false);
    EXPECT_FLOAT_EQ(mover->i_x, 68); // box 68..99
    mover->SetPosition(0, 0);
    Command_MoveContact(mover, 180, -1, false);
    // The instance at -100 is not solid and the last argument is false, so the mover passes
    // through it and uses up all 1000 steps.
    EXPECT_FLOAT_EQ(mover->i_x, -1000);
    mover->SetPosition(0, 0);
    Command_MoveContact(mover, 180, -1, true);
    // With all instances counted it stops at box -68..-37, right beside the other's -100..-69.
    EXPECT_FLOAT_EQ(mover->i_x, -68);
    // Already in contact: nowhere.
    mover->SetPosition(90, 0);
    Command_MoveContact(mover, 0, -1, false);
    EXPECT_FLOAT_EQ(mover->i_x, 90);

    // Out of contact: from 90 to the left until the box clears the wall; nowhere when clear.
    Command_MoveOutside(mover, 180, -1, false);
    // At 69 the box 69..100 still touches the wall's first column; 68 is the first clear position.
    EXPECT_FLOAT_EQ(mover->i_x, 68);
    Command_MoveOutside(mover, 180, -1, false);
    EXPECT_FLOAT_EQ(mover->i_x, 68);
    mover->SetPosition(90, 0);
    Command_MoveOutside(mover, 180, 5, false); // not far enough
    EXPECT_FLOAT_EQ(mover->i_x, 85);
}

TEST_F(InstanceCommands, BounceReversesTheBlockedComponents)
{
    CInstance* ball = m_room.AddInstance(0, 0, MakeSpriteObject(m_sprite));
    m_room.AddInstance(34, 0, MakeSpriteObject(m_sprite, true)); // a wall 2 pixels to the right
    ball->SetHspeed(4);
    ball->SetVspeed(3);
    // Each axis is tried alone: 4 pixels to the right the box is 4..35 and overlaps the wall at
    // 34, while 3 pixels down it stays 0..31 and is free.
    Command_Bounce(ball, false, false); // H blocked, V free
    EXPECT_FLOAT_EQ(ball->i_hspeed, -4);
    EXPECT_FLOAT_EQ(ball->i_vspeed, 3);

    // Precise: heading straight at the wall, the free directions on both sides are 60
    // degrees off; the new direction mirrors the motion about that gap.
    ball->SetSpeed(0);
    // Replaces the motion left by the first bounce with 4 pixels straight to the right, so the
    // expected mirror image is exactly 180.
    ball->SetDirection(0);
    ball->SetSpeed(4);
    Command_Bounce(ball, true, false);
    EXPECT_FLOAT_EQ(ball->i_direction, 180);

    // Nothing in the way: nothing changes.
    ball->SetPosition(0, 200);
    ball->SetDirection(43);
    Command_Bounce(ball, true, false);
    EXPECT_FLOAT_EQ(ball->i_direction, 43);
    ball->SetHspeed(4);
    Command_Bounce(ball, false, false);
    EXPECT_FLOAT_EQ(ball->i_hspeed, 4);
}

TEST_F(InstanceCommands, CreateDestroyAndChangeRunTheirEvents)
{
    int a = MakeSpriteObject(m_sprite), b = MakeSpriteObject(m_sprite);
    // Objects a and b are 0 and 1, so obj * 3 plus 0 to 2 gives each of the six handlers its own
    // number, 0 to 5.
    for (int obj : {a, b}) {
        AddHandler(obj, EVENT_CREATE, 0, obj * 3 + 0, qsl_Note);
        AddHandler(obj, EVENT_DESTROY, 0, obj * 3 + 1, qsl_Note);
        AddHandler(obj, EVENT_CLEANUP, 0, obj * 3 + 2, qsl_Note);
    }
    CInstance* inst = Command_Create(a, 10, 20);
    ASSERT_NE(inst, nullptr);
    EXPECT_TRUE(inst->i_created);
    EXPECT_EQ(inst->i_x, 10.0f);
    CInstance* deep = Command_Create_Depth(b, 0, 0, -7);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->i_depth, -7.0f);
    EXPECT_EQ(s_log, "0:0 0:1 ");

    // The same object: nothing, even with the events.
    s_log.clear();
    Command_Change(inst, a, true);
    EXPECT_EQ(s_log, "");
    Command_Change(inst, b, true);
    // The destroy and clean-up events run while the instance is still of the old object, and the
    // create event runs after the switch to the new one.
    EXPECT_EQ(s_log, "1:0 12:0 0:1 ");
    EXPECT_EQ(inst->i_objindex, b);
    s_log.clear();
    Command_Change(inst, a, false);
    EXPECT_EQ(s_log, "");
    EXPECT_EQ(inst->i_objindex, a);

    s_log.clear();
    // Counting starts from zero here so that the second Command_Destroy can be shown to add
    // neither a mark nor events.
    CInstance::ms_markedCount = 0;
    Command_Destroy(inst);
    Command_Destroy(inst);
    EXPECT_EQ(s_log, "1:0 12:0 ");
    EXPECT_TRUE(inst->i_marked);
    EXPECT_EQ(CInstance::ms_markedCount, 1);
    m_room.RemoveMarked();

    int sprite = MakeSprite(0, 0, 8, 8);
    Command_SetSprite(deep, sprite);
    EXPECT_EQ(deep->i_spriteindex, sprite);
}

TEST_F(InstanceCommands, MissingObjectsSpritesAndLayersAreReported)
{
    int a = MakeSpriteObject(m_sprite);
    CInstance* inst = m_room.AddInstance(0, 0, a);
    KZErrorCapture errors;
    EXPECT_EQ(Command_Create(7, 0, 0), nullptr);
    EXPECT_THAT(errors.Text(), HasSubstr("Creating instance for non-existing object: 7\n"));
    EXPECT_EQ(Command_Create_Depth(-1, 0, 0, 3), nullptr);
    EXPECT_THAT(errors.Text(), HasSubstr("Creating instance for non-existing object: -1\n"));
    Command_Change(inst, 9, true);
    EXPECT_THAT(errors.Text(), HasSubstr("Asking to change into non-existing object: 9\n"));
    EXPECT_EQ(inst->i_objindex, a);
    Command_SetSprite(inst, 55);
    EXPECT_THAT(errors.Text(), HasSubstr("Setting instance to non-existing sprite: 55\n"));
    EXPECT_EQ(inst->i_spriteindex, m_sprite);
    Command_ScreenShot("");
    EXPECT_THAT(errors.Text(), HasSubstr("Trying to save screen to empty image file name.\n"));
    // One error for each of the five commands above; the capture keeps collecting, so the count
    // also shows that none reported twice.
    EXPECT_EQ(errors.Count(), 5);
    EXPECT_EQ(New_Room, -1); // none of these ends the game

    EXPECT_EQ(Command_Create_Layer(a, 0, 0, 12345), nullptr); // logged only
    EXPECT_EQ(errors.Count(), 5);
    EXPECT_EQ(Command_Create_Layer(a, 0, 0, "Nowhere"), nullptr);
    EXPECT_THAT(errors.Text(), HasSubstr("instance_create_layer :: specified layer \"Nowhere\" does not exist"));
    // Only the instance added at the start is there, so the failed creations left nothing behind.
    EXPECT_EQ(Command_InstanceNumber(a), 1);
}

TEST_F(InstanceCommands, RoomRequestsSetThePendingRoom)
{
    Command_EndGame();
    EXPECT_EQ(New_Room, -100);
    Command_RestartGame();
    EXPECT_EQ(New_Room, -200);
    // Removes the restart request so that it cannot be mistaken for the result of a later command.
    New_Room = -1;

    struct {
        // The commands take an int, and the lambda captures nothing, so it converts to the same
        // function pointer type and ignores its argument.
        void (*command)(int);
        int current;
        const char* message;
    } cases[] = {
        {Command_NextRoom, Room_Last(), "Moving to next room after the last room."},
        {Command_PreviousRoom, Room_First(), "Moving to previous room before the first room."},
        {[](int) { Command_GotoRoom(9999); }, 0, "Unexisting room number: 9999"},
    };
    const int current = Current_Room;
    for (const auto& c : cases) {
        // A fresh capture for each row keeps one row's message from satisfying the next row's
        // check.
        KZErrorCapture errors;
        Current_Room = c.current;
        New_Room = -1;
        c.command(0);
        EXPECT_THAT(errors.Text(), HasSubstr(std::string("FATAL ERROR")));
        EXPECT_THAT(errors.Text(), HasSubstr(std::string(c.message) + "\n"));
        EXPECT_EQ(New_Room, -400);
    }
    // Current_Room is a global that the rows overwrite, so its first value is put back for
    // whatever runs next.
    Current_Room = current;
}

} // namespace
