// The load check of code uses: every code index the data file names must lie in the project's
// code table and name an entry made for that use (the test project: 0 an object event, 1 a
// script, 2 a room creation code).
#include "GameLoader.h"
#include "TestProject.h"

#include "gameloop/CodeRoles.h"

namespace {

// A test may leave a loaded game or a half-finished load behind, so the fixture unloads after each
// one and the next starts from no game.
class CodeRoles : public testing::Test {
protected:
    void TearDown() override { UnloadGame(); }
};

// CodeRole_OfName works on the text alone, so no game is loaded here. qsl_RoomCC_ and qsl_Room_
// share their first eight characters; a match on "qsl_Room" alone would confuse instance creation
// code with room creation code. A name with none of the known prefixes, or a null name, gives
// Other.
TEST(CodeRoleNames, ThePrefixNamesTheRole)
{
    EXPECT_EQ(CodeRole_OfName("qsl_Object_obj_a_Step_0"), ECodeRole::ObjectEvent);
    EXPECT_EQ(CodeRole_OfName("qsl_Script_loadFrame"), ECodeRole::Script);
    EXPECT_EQ(CodeRole_OfName("qsl_RoomCC_room0_4_Create"), ECodeRole::InstanceCreation);
    EXPECT_EQ(CodeRole_OfName("qsl_Room_room0_Create"), ECodeRole::RoomCreation);
    EXPECT_EQ(CodeRole_OfName("qsl_GlobalInit"), ECodeRole::Other);
    EXPECT_EQ(CodeRole_OfName(nullptr), ECodeRole::Other);
}

// Every case holds one wrong index, and the whole output is compared, so the load must stop at
// that first message. Event numbers are printed as type and sub-type: the alarm with sub 2 appears
// as 2,2, and the step without a sub as 3,0.
TEST_F(CodeRoles, AnIndexOutsideTheTableOrOfAnotherRoleFailsTheLoad)
{
    // The room cases place instances of object 0, so that object must exist. Its own create event
    // uses code 0 correctly, which leaves the room's index as the one mistake.
    const std::string object = R"("objects": [{"name": "obj", "events": [{"type": "create", "code": 0}]}])";
    struct Case {
        std::string sections;
        const char* message;
    } cases[] = {
        {R"("objects": [{"name": "obj", "events": [{"type": "step", "code": 7}]}])",
         "ERROR: OBJT chunk: object 0 (obj), event 3,0: code index 7 is not in the code table (3 entries)\n"},
        {R"("objects": [{"name": "obj", "events": [{"type": "alarm", "sub": 2, "code": 1}]}])",
         "ERROR: OBJT chunk: object 0 (obj), event 2,2: code index 1 is qsl_Script_scr_twice, not an object event\n"},
        {R"("timelines": [{"name": "tl", "moments": [{"step": 0, "code": 0}, {"step": 3, "code": 9}]}])",
         "ERROR: TMLN chunk: timeline 0 (tl), moment 3: code index 9 is not in the code table (3 entries)\n"},
        {R"("timelines": [{"name": "tl", "moments": [{"step": 4, "code": 2}]}])",
         "ERROR: TMLN chunk: timeline 0 (tl), moment 4: code index 2 is qsl_Room_room_Create, not an object event\n"},
        {R"("scripts": [{"name": "scr", "code": 0}])",
         "ERROR: SCPT chunk: script 0 (scr): code index 0 is qsl_Object_obj_test_Create_0, not a script\n"},
        {R"("globalScripts": [2, 1])",
         "ERROR: GLOB chunk: global script 1: code index 1 is qsl_Script_scr_twice, not a global initialiser\n"},
        {object + R"(, "rooms": [{"name": "room0", "creationCode": 0}])",
         "ERROR: ROOM chunk: room 0 (room0): code index 0 is qsl_Object_obj_test_Create_0, not a room creation code\n"},
        {object + R"(, "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0, "creationCode": 2}]}])",
         "ERROR: ROOM chunk: room 0 (room0), instance 100001: code index 2 is qsl_Room_room_Create, not an instance "
         "creation code\n"},
        {object + R"(, "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0, "creationCode": 3}]}])",
         "ERROR: ROOM chunk: room 0 (room0), instance 100001: code index 3 is not in the code table (3 entries)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        std::string out;
        EXPECT_FALSE(LoadGameQuietly(BuildGame(R"({"header": {"projectName": "p"}, )" + c.sections + "}"), out,
                                     TestProject_InitLLVM));
        // The project's unresolved function is reported only once a file is accepted.
        EXPECT_EQ(out, c.message);
        // TearDown runs once, after the last case, so each case has to unload for itself.
        UnloadGame();
    }
}

// Code 2, the room creation code, is accepted both as a global script and as the room's creation
// code, while the case above refuses code 1 as a global script.
TEST_F(CodeRoles, EveryUseInItsOwnRoleLoads)
{
    std::string out;
    EXPECT_TRUE(LoadGameQuietly(BuildGame(R"({"header": {"projectName": "p"},
        "scripts": [{"name": "scr", "code": 1}], "globalScripts": [2],
        "timelines": [{"name": "tl", "moments": [{"step": 1, "code": 0}]}],
        "objects": [{"name": "obj", "events": [{"type": "create", "code": 0}]}],
        "rooms": [{"name": "room0", "creationCode": 2, "instances": [{"x": 0, "y": 0, "object": 0}]}]})"),
                                out, TestProject_InitLLVM));
    // This line shows the file was accepted: it comes from binding the test project, not from the
    // role check.
    EXPECT_EQ(out, "ERROR: the game calls function no_such_function, which this runner does not provide\n");
}

} // namespace
