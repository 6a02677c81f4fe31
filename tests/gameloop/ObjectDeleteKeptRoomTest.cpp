// object_delete while instances of the object wait in a kept persistent room that is not
// running (active or deactivated there): re-entering the room treats them as the live instances
// of a deleted object are treated (they stay, keep their object index, belong to no object and
// run no event of it), and nothing reaches the freed object (the sanitizer build sees every
// access). The same rows with the object deleted while its room runs give the outcome to match.
// And a load whose clean-up events delete an object the loaded instances were read with, and a
// room's end whose clean-up events delete the object of a persistent instance carried out of it.
#include "RunningGame.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "core/Errors.h"
#include "core/Functions.h"
#include "gameloop/Command.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/SaveGame.h"

#include <string>
#include <vector>

namespace {

using ObjectDeleteKeptRoom = RunningGame;

// Calls a built-in as compiled code does, with an instance of obj_b as self.
void Call(const char* name, std::vector<KZRValue> args)
{
    int index = -1;
    ASSERT_TRUE(Code_Function_Find(name, &index)) << name;
    std::vector<KZRValue*> list;
    for (KZRValue& v : args)
        list.push_back(&v);
    KZRValue result;
    CInstance* self = Instance_Find(100003);
    ASSERT_NE(self, nullptr);
    KZQSL_CallLegacyFunction(self, self, result, (int)list.size(), index, list.data());
}

struct SKeptCase {
    const char* label;
    bool deactivated;   // obj_a's instances are deactivated before room 0 is left
    bool whileLeft;     // deleted while room 1 runs (else while room 0 runs, before it is left)
};

const SKeptCase kCases[] = {
    {"active, deleted while its room runs", false, false},
    {"active, deleted while its room is left", false, true},
    {"deactivated, deleted while its room runs", true, false},
    {"deactivated, deleted while its room is left", true, true},
};

TEST_F(ObjectDeleteKeptRoom, ReEnteringTheRoomTreatsItsInstancesAsLiveOnes)
{
    for (const SKeptCase& c : kCases) {
        SCOPED_TRACE(c.label);
        // obj_c, a child of obj_a, loses its parent; its instance goes on stepping.
        Load(R"({"header": {"projectName": "Kept"},
            "objects": [)" + LoggingObject("obj_a", {{"step", 0}}) + ", " + LoggingObject("obj_b", {{"step", 0}}) +
             ", " + LoggingObject("obj_c", {{"step", 0}}, R"("parent": 0)") + R"(],
            "rooms": [{"name": "room0", "persistent": true,
                       "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 8, "y": 0, "object": 0},
                                     {"x": 0, "y": 8, "object": 1}, {"x": 8, "y": 8, "object": 2}]},
                      {"name": "room1", "instances": [{"x": 0, "y": 0, "object": 1}]}]})");
        Begin();
        KZErrorCapture errors;
        ASSERT_EQ(Frames(1), 1);
        if (c.deactivated) {
            Call("instance_deactivate_object", {KZRValue(0.0)});
            ASSERT_EQ(Frames(1), 1);
        }
        if (!c.whileLeft) {
            ASSERT_TRUE(Object_Delete(0));
            ASSERT_EQ(Frames(1), 1); // freed at the end of this step
        }
        Command_GotoRoom(1);
        ASSERT_EQ(Frames(1), 1);
        ASSERT_EQ(Current_Room, 1);
        if (c.whileLeft) {
            ASSERT_TRUE(Object_Delete(0));
            ASSERT_EQ(Frames(1), 1);
        }
        Command_GotoRoom(0);
        ASSERT_EQ(Frames(1), 1);
        ASSERT_EQ(Current_Room, 0);
        if (c.deactivated)
            Call("instance_activate_all", {});
        RoomsLog_Take();
        ASSERT_EQ(Frames(2), 2);
        EXPECT_EQ(RoomsLog_Take(), "obj_b step 100003; obj_c step 100004; obj_b step 100003; obj_c step 100004");
        for (int id : {100001, 100002}) {
            CInstance* inst = Instance_Find(id);
            ASSERT_NE(inst, nullptr) << id;
            EXPECT_EQ(inst->i_object, nullptr) << id;
            EXPECT_EQ(inst->i_oldobject, nullptr) << id;
            EXPECT_EQ(inst->i_objindex, 0) << id;
            EXPECT_FALSE(inst->i_deactivated) << id;
        }
        CInstance* child = Instance_Find(100004);
        ASSERT_NE(child, nullptr);
        ASSERT_NE(child->i_object, nullptr);
        EXPECT_EQ(child->i_object->m_pParent, nullptr);
        EXPECT_FALSE(Object_Exists(0));
        EXPECT_STREQ(errors.Text(), "");
        // Destroying them after the object is gone touches none of its memory either.
        Call("instance_destroy", {KZRValue(100001.0)});
        ASSERT_EQ(Frames(1), 1);
        EXPECT_EQ(Instance_Find(100001), nullptr);
        End();
    }
}

// Loading a saved game destroys the kept rooms, running their instances' clean-up events; one
// deletes obj_b, whose instances the load has already read (one in the room that runs, one in
// a kept room). They forget it as live instances do, in both rooms.
TEST_F(ObjectDeleteKeptRoom, ALoadsCleanUpEventDeletesAnObjectItsInstancesWereReadWith)
{
    Load(R"({"header": {"projectName": "Kept"},
        "objects": [)" + LoggingObject("obj_a", {{"cleanup", 0}}) + ", " + LoggingObject("obj_b", {{"step", 0}, {"draw", 0}}) +
         R"(],
        "rooms": [{"name": "room0", "persistent": true,
                   "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 8, "y": 0, "object": 1}]},
                  {"name": "room1", "instances": [{"x": 0, "y": 0, "object": 1}]}]})");
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type == EVENT_CLEANUP && self->i_objindex == 0 && Object_Exists(1))
            Object_Delete(1);
    };
    Begin();
    KZErrorCapture errors;
    ASSERT_EQ(Frames(1), 1);
    Command_GotoRoom(1);
    ASSERT_EQ(Frames(1), 1);
    ASSERT_EQ(Current_Room, 1);
    const int buffer = CreateBuffer(64, eBuffer_Format_Grow, 1);
    ASSERT_TRUE(Command_SaveGame(buffer));
    GetIBuffer(buffer)->Seek(0, 0);
    ASSERT_TRUE(Command_LoadGame(buffer));
    ASSERT_EQ(Frames(1), 1); // loaded at the start of the step; obj_b is freed at its end
    FreeIBuffer(buffer);
    ASSERT_FALSE(Object_Exists(1)) << "the clean-up event did not run";
    CInstance* running = Instance_Find(100003);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->i_object, nullptr);
    RoomsLog_Take();
    ASSERT_EQ(Frames(2), 2);
    EXPECT_EQ(RoomsLog_Take(), "");
    Command_GotoRoom(0);
    ASSERT_EQ(Frames(2), 2);
    ASSERT_EQ(Current_Room, 0);
    EXPECT_EQ(RoomsLog_Take(), "");
    EXPECT_EQ(Instance_Find(100003), nullptr) << "room 1 is not kept";
    CInstance* kept = Instance_Find(100002);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->i_object, nullptr);
    EXPECT_EQ(kept->i_objindex, 1);
    EXPECT_STREQ(errors.Text(), "");
}

// A room that is not kept is destroyed once its persistent instances are carried out of it; a
// clean-up event then deletes the carried instance's object. In the next room the instance
// belongs to no object, as a live one would.
TEST_F(ObjectDeleteKeptRoom, ARoomEndsCleanUpEventDeletesTheObjectOfACarriedInstance)
{
    Load(R"({"header": {"projectName": "Kept"},
        "objects": [)" + LoggingObject("obj_a", {{"cleanup", 0}}) + ", " +
         LoggingObject("obj_p", {{"step", 0}, {"draw", 0}}, R"("persistent": true)") + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 8, "y": 0, "object": 1}]},
                  {"name": "room1"}]})");
    g_RoomsHook = [](CInstance* self, int type, int) {
        if (type == EVENT_CLEANUP && self->i_objindex == 0 && Object_Exists(1))
            Object_Delete(1);
    };
    Begin();
    KZErrorCapture errors;
    ASSERT_EQ(Frames(1), 1);
    Command_GotoRoom(1);
    ASSERT_EQ(Frames(1), 1);
    ASSERT_EQ(Current_Room, 1);
    ASSERT_FALSE(Object_Exists(1)) << "the clean-up event did not run";
    RoomsLog_Take();
    ASSERT_EQ(Frames(2), 2); // the object is freed at the end of the first
    EXPECT_EQ(RoomsLog_Take(), "");
    CInstance* carried = Instance_Find(100002);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->i_object, nullptr);
    EXPECT_EQ(carried->i_objindex, 1);
    EXPECT_STREQ(errors.Text(), "");
}

} // namespace
