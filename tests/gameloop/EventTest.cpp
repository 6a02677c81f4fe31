/*
 * Checks how events find and run their handlers: inheritance through parents, nesting, pending
 * room changes, timelines, and the names used in messages. Handlers append a line to s_log with
 * the instances and the current event globals they saw, and the tests compare that text exactly. A
 * match therefore proves which handler ran, in what order and in what context. Instance ids in the
 * expected text count up from 100001 and object numbers from 0, so the order in which a test makes
 * its objects and instances is part of its expectation.
 */
#include "core/Code.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "core/Script.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "gameloop/TimeLine.h"
#include "GameWorld.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// What the handlers saw: "<handler>:<self id>/<other id>@<Current_Object>,<type>,<number> ".
std::string s_log;

// A null instance is written as id 0. The event globals are read while the handler runs, since
// Perform_Event puts the old values back afterwards.
void Note(const char* name, CInstance* self, CInstance* other)
{
    s_log += std::string(name) + ":" + std::to_string(self ? self->i_id : 0) + "/" +
             std::to_string(other ? other->i_id : 0) + "@" + std::to_string(Current_Object) + "," +
             std::to_string(Current_Event_Type) + "," + std::to_string(Current_Event_Number) + " ";
}

// The three handlers differ only in their letter, which tells the log which of several candidates
// was chosen.
void qsl_A(CInstance* self, CInstance* other) { Note("A", self, other); }
void qsl_B(CInstance* self, CInstance* other) { Note("B", self, other); }
void qsl_C(CInstance* self, CInstance* other) { Note("C", self, other); }
// Notes the relative flag the handler runs with.
void qsl_Relative(CInstance* self, CInstance* other) { Note(Argument_Relative ? "relative" : "R", self, other); }

// The runs of qsl_Recurse now active, and the most that were active at once.
int s_depth = 0;
int s_deepest = 0;
// A user event that raises itself again.
void qsl_Recurse(CInstance* self, CInstance* other)
{
    ++s_depth;
    if (s_depth > s_deepest)
        s_deepest = s_depth;
    // This bound of 40 lies above the 32 runs the test expects, so it never hides the engine's own
    // limit, yet the recursion still ends if that limit fails.
    if (s_depth < 40)
        Perform_Event(self, other, EVENT_OTHER, EVENT_OTHER_USER0);
    --s_depth;
}

class Events : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        s_log.clear();
        s_depth = s_deepest = 0;
        // Known starting values, so a test can tell that an event restored them.
        Current_Object = Current_Event_Type = Current_Event_Number = 0;
    }
};

TEST_F(Events, ParentHandlerRunsWithTheParentAsCurrentObject)
{
    int parent = MakeObject();
    int child = MakeObject(parent);
    AddHandler(parent, EVENT_STEP, EVENT_STEP_NORMAL, 0, qsl_A);
    CInstance* inst = m_room.AddInstance(0, 0, child);

    Current_Object = 7; // restored afterwards
    Perform_Event(inst, inst, EVENT_STEP, EVENT_STEP_NORMAL);
    // Self and other are the child instance, but the object is 0, the parent that owns the
    // handler. The 3 is the step event and the last 0 its normal variant.
    EXPECT_EQ(s_log, "A:100001/100001@0,3,0 ");
    EXPECT_EQ(Current_Object, 7);
    EXPECT_EQ(Current_Event_Type, 0);
    // The nesting count must return to 0, or later events would reach the limit early.
    EXPECT_EQ(g_EventNesting, 0);

    // The child's own handler wins over the parent's.
    AddHandler(child, EVENT_STEP, EVENT_STEP_NORMAL, 1, qsl_B);
    s_log.clear();
    Perform_Event(inst, inst, EVENT_STEP, EVENT_STEP_NORMAL);
    EXPECT_EQ(s_log, "B:100001/100001@1,3,0 ");
    // No handler anywhere: nothing, silently.
    s_log.clear();
    Perform_Event(inst, inst, EVENT_STEP, EVENT_STEP_END);
    // This event does have handlers on both objects, so it is the null instance alone that keeps
    // them from running.
    Perform_Event(nullptr, inst, EVENT_STEP, EVENT_STEP_NORMAL);
    EXPECT_EQ(s_log, "");
}

TEST_F(Events, AHandlerFoundOnceRunsAsPerformEventRunsIt)
{
    int parent = MakeObject();
    int child = MakeObject(parent);
    AddHandler(parent, EVENT_STEP, EVENT_STEP_NORMAL, 0, qsl_Relative);
    CInstance* inst = m_room.AddInstance(0, 0, child);
    // The lookup is done once, and the result can then be run on an instance without walking the
    // parents again.
    const SFoundEvent found = Find_Event_Once(child, EVENT_STEP, EVENT_STEP_NORMAL);

    // The parent's object as the current one, the relative flag cleared, both restored after.
    Current_Object = 7;
    // The handler logs "relative" if it still sees this flag set, so the "R" below proves that it
    // was cleared for the run.
    Argument_Relative = true;
    Perform_Event_Found(found, inst);
    EXPECT_EQ(s_log, "R:100001/100001@0,3,0 ");
    EXPECT_EQ(Current_Object, 7);
    EXPECT_TRUE(Argument_Relative);
    Argument_Relative = false;

    // Under the same nesting bound.
    s_log.clear();
    // Setting the counter to its limit by hand makes the next run the one too many, without real
    // recursion. The refused run must leave the counter as it found it.
    g_EventNesting = EVENT_MAX_NESTING;
    {
        KZErrorCapture errors;
        Perform_Event_Found(found, inst);
        EXPECT_EQ(errors.Count(), 1);
    }
    EXPECT_EQ(g_EventNesting, EVENT_MAX_NESTING);
    g_EventNesting = 0;
    EXPECT_EQ(s_log, "");
}

// For a collision the event number is the other object's number. The objects are made in the order
// x 0, xChild 1, xGrandchild 2, self 3, and a handler registered for x also answers for its
// descendants.
TEST_F(Events, CollisionHandlerServesDescendantsButAnExactOneWins)
{
    int x = MakeObject();
    int xChild = MakeObject(x);
    int xGrandchild = MakeObject(xChild);
    int self = MakeObject();
    AddHandler(self, EVENT_COLLISION, x, 0, qsl_A);
    CInstance* me = m_room.AddInstance(0, 0, self);
    CInstance* other = m_room.AddInstance(0, 0, xGrandchild);

    Perform_Event(me, other, EVENT_COLLISION, xGrandchild);
    // The log keeps number 2, the object really hit, although the handler was registered for
    // object 0.
    EXPECT_EQ(s_log, "A:100001/100002@3,4,2 ");
    int found = -1;
    EXPECT_NE(Find_Event(self, EVENT_COLLISION, xChild, &found), nullptr);
    // The object reported is the one that owns the handler, not the ancestor of the other object
    // through which it matched.
    EXPECT_EQ(found, self);

    // A handler for the nearer ancestor, then one for the exact object, take precedence.
    AddHandler(self, EVENT_COLLISION, xChild, 1, qsl_B);
    s_log.clear();
    Perform_Event(me, other, EVENT_COLLISION, xGrandchild);
    EXPECT_EQ(s_log, "B:100001/100002@3,4,2 ");
    AddHandler(self, EVENT_COLLISION, xGrandchild, 2, qsl_C);
    s_log.clear();
    Perform_Event(me, other, EVENT_COLLISION, xGrandchild);
    EXPECT_EQ(s_log, "C:100001/100002@3,4,2 ");
    // The rule is for collisions only.
    EXPECT_EQ(Find_Event(self, EVENT_ALARM, xGrandchild, &found), nullptr);
}

// Each run raises the event again from inside its handler. Runs 1 to 32 start, the 33rd is refused
// with one fatal error, and then all 32 unwind, which brings both counters back to 0.
TEST_F(Events, ThirtyThirdNestedRunIsRefusedAsFatal)
{
    int obj = MakeObject();
    AddHandler(obj, EVENT_OTHER, EVENT_OTHER_USER0, 0, qsl_Recurse);
    CInstance* inst = m_room.AddInstance(0, 0, obj);
    // Captures the fatal error so that the test can read its text and go on.
    KZErrorCapture errors;
    Perform_Event(inst, inst, EVENT_OTHER, EVENT_OTHER_USER0);
    EXPECT_EQ(s_deepest, 32);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_NE(strstr(errors.Text(), "FATAL ERROR in\naction number 1\nof Other Event: User Defined 0\nfor object "
                                    "__newobject0:\n\n\nPerformEvent recursion depth failure - check for infinite "
                                    "loops, check objects for parenting"),
              nullptr)
        << errors.Text();
    EXPECT_EQ(g_EventNesting, 0);
    EXPECT_EQ(s_depth, 0);
}

TEST_F(Events, PendingRoomChangeLetsOnlyPersistentLifeEventsRun)
{
    int obj = MakeObject();
    // One handler for each event type, all logging "A", so the type number in the log tells which
    // events got through.
    for (int type : {EVENT_CREATE, EVENT_DESTROY, EVENT_ALARM, EVENT_STEP, EVENT_OTHER, EVENT_DRAW, EVENT_CLEANUP})
        AddHandler(obj, type, 0, type, qsl_A);
    CInstance* plain = m_room.AddInstance(0, 0, obj);
    CInstance* kept = m_room.AddInstance(0, 0, obj);
    kept->i_persistent = true;
    // Raises the seven events in a fixed order and returns what ran, starting from an empty log
    // each time.
    auto runAll = [&](CInstance* inst) {
        s_log.clear();
        for (int type : {EVENT_CREATE, EVENT_DESTROY, EVENT_ALARM, EVENT_STEP, EVENT_OTHER, EVENT_DRAW, EVENT_CLEANUP})
            Perform_Event(inst, inst, type, 0);
        return s_log;
    };
    // A value other than -1 means that a room change is pending. The plain instance then gets only
    // its clean-up, type 12, while the persistent one also gets create 0, destroy 1, alarm 2 and
    // other 7. Step 3 and draw 8 run for neither.
    New_Room = 3;
    EXPECT_EQ(runAll(plain), "A:100001/100001@0,12,0 ");
    EXPECT_EQ(runAll(kept), "A:100002/100002@0,0,0 A:100002/100002@0,1,0 A:100002/100002@0,2,0 "
                            "A:100002/100002@0,7,0 A:100002/100002@0,12,0 ");
    m_room.m_persistent = true;
    // In a persistent room the plain instance is treated like the persistent one. The logs differ
    // in their ids, so only the lengths are compared; both ids have six digits, which makes the
    // lengths comparable.
    EXPECT_EQ(runAll(plain).size(), runAll(kept).size());
    // The asynchronous variant has no gate.
    m_room.m_persistent = false;
    s_log.clear();
    Perform_Event_Object_ASync(plain, plain, obj, EVENT_STEP, 0);
    EXPECT_EQ(s_log, "A:100001/100001@0,3,0 ");
    // All instances: nothing while the change is pending.
    s_log.clear();
    Perform_Event_All(EVENT_STEP, 0);
    EXPECT_EQ(s_log, "");
    // The change is withdrawn here, so the script error is the only thing left that can stop the
    // clean-up below.
    New_Room = -1;
    // No clean-up after a script error.
    s_log.clear();
    Code_Error_Occured = true;
    Perform_Event(plain, plain, EVENT_CLEANUP, 0);
    EXPECT_EQ(s_log, "");
    // The flag is global and would hold back clean-up events in later tests.
    Code_Error_Occured = false;
}

TEST_F(Events, AllInstancesSkipsMarkedAndDeactivatedAndSurvivesRemoval)
{
    int obj = MakeObject();
    AddHandler(obj, EVENT_STEP, 0, 0, qsl_A);
    m_room.AddInstance(0, 0, obj);
    m_room.AddInstance(0, 0, obj)->i_marked = true;
    m_room.AddInstance(0, 0, obj)->i_deactivated = true;
    m_room.AddInstance(0, 0, obj);
    Perform_Event_All(EVENT_STEP, 0);
    // Of ids 100001 to 100004, the second is marked and the third deactivated, so the first and
    // last remain, in the order they were added.
    EXPECT_EQ(s_log, "A:100001/100001@0,3,0 A:100004/100004@0,3,0 ");
    // Without a current room there are no instances to walk, and the call must return quietly.
    Run_Room = nullptr;
    s_log.clear();
    Perform_Event_All(EVENT_STEP, 0);
    EXPECT_EQ(s_log, "");
}

// Has the signature of a compiled script: it ignores the arguments and hands back the caller's
// result unchanged.
KZRValue& qsl_Script_moment(CInstance* self, CInstance* other, KZRValue& result, int, KZRValue**)
{
    Note("S", self, other);
    return result;
}

TEST_F(Events, TimelineMomentsRunScriptsAndEventsAsPseudoEvent)
{
    // Script 0 is bound to code entry 3.
    m_code[3] = {"qsl_Script_moment", (PFUNC_KZCEvent)(void (*)())qsl_Script_moment};
    // The script table is built by hand with one entry. Script_Free at the end of the test takes
    // it down again, so that later tests do not find the script.
    Script_Main_number = Script_Main_items = 1;
    Script_Main_scripts = (CScript**)MemoryManager::Alloc(sizeof(CScript*), __FILE__, __LINE__, true);
    Script_Main_names = (char**)MemoryManager::Alloc(sizeof(char*), __FILE__, __LINE__, true);
    Script_Main_names[0] = KZStrDup("moment");
    Script_Main_scripts[0] = new CScript(Script_Main_names[0]);
    Script_Main_scripts[0]->m_codeIndex = 3;
    ASSERT_TRUE(Script_Main_scripts[0]->Compile());

    int obj = MakeObject();
    CInstance* inst = m_room.AddInstance(0, 0, obj);
    int tl = TimeLine_Add();
    CTimeLine* t = TimeLine_Data(tl);
    // Moment 0 is at time 4 and holds an event; moment 1 is at time 9 and runs script 0.
    // Perform_Event_TimeLine takes the index of the moment, not its time.
    t->AddMoment(4);
    t->AddMomentScript(9, 0);
    STimeLineEntry e = t->GetEvent(0);
    ASSERT_EQ(e.m_kind, STimeLineEntry::EVENT);
    // The moment's event gets its code directly: entry 1 is bound to qsl_B, and the event is
    // marked as defined.
    m_code[1].function = qsl_B;
    e.m_pEvent->m_pCode = new CCode(1, false);
    e.m_pEvent->m_defined = true;
    Current_Object = 9;
    Perform_Event_TimeLine(inst, inst, tl, 0);
    Perform_Event_TimeLine(inst, inst, tl, 1);
    // Both moments report the pseudo event type 100000 with the time of the moment as number, 4
    // and then 9. The object is the instance's own, 0, and the earlier 9 is restored afterwards.
    EXPECT_EQ(s_log, "B:100001/100001@0,100000,4 S:100001/100001@0,100000,9 ");
    EXPECT_EQ(Current_Object, 9);
    // Out of range and missing timelines run nothing, nor does anything while a room change
    // is pending.
    s_log.clear();
    Perform_Event_TimeLine(inst, inst, tl, 2);
    Perform_Event_TimeLine(inst, inst, tl + 1, 0);
    New_Room = 2;
    // This call ran qsl_B above, so only the pending room change can stop it now.
    Perform_Event_TimeLine(inst, inst, tl, 0);
    EXPECT_EQ(s_log, "");
    Script_Free();
}

TEST_F(Events, InvalidEventArgumentIsFatal)
{
    int obj = MakeObject();
    KZErrorCapture errors;
    // The first call has a type out of range, the second a valid type with a negative number. Both
    // must return null instead of reading outside the table.
    EXPECT_EQ(Object_Data(obj)->GetEventDirect(14, 0), nullptr);
    EXPECT_EQ(Object_Data(obj)->GetEventDirect(3, -1), nullptr);
    EXPECT_EQ(errors.Count(), 1); // the first ends the game; later ones are not shown
    EXPECT_NE(strstr(errors.Text(), "FATAL ERROR"), nullptr);
    EXPECT_NE(strstr(errors.Text(), "Invalid event argument"), nullptr);
}

TEST(EventNames, LongShortAndKeyNames)
{
    // This test has no fixture, so it empties the object table itself, before and after. With a
    // single object added, number 0 has a name and number 5 is undefined.
    Object_Init();
    Object_Add();
    struct {
        int type, sub;
        const char* name;
    } cases[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 11, "Alarm Event for alarm 11"},
        {3, 2, " Step Event2"},
        {4, 0, "Collision Event with __newobject0"},
        {4, 5, "Collision Event with <undefined>"},
        {5, 112, "Keyboard Event for F1 Key"},
        {6, 61, "Mouse Event for Mouse Wheel Down"},
        {6, 62, "Mouse Event for <unknown>"},
        {7, 62, "Async Event: HTTP"},
        {7, 66, "Async Event: <unknown>"},
        {7, 59, "Other Event: <unknown>"},
        {7, 25, "Other Event: User Defined 15"},
        {7, 58, "Other Event: Animation Update"},
        {8, 64, "Draw Event"},
        {9, 65, "Key Press Event for A-key Key"},
        {10, 13, "Key Release Event for <Enter> Key"},
        {11, 0, "<Unknown Event>"},
        {12, 0, "<Unknown Event>"},
    };
    // Type 7 is split by its number: 25 is user event 15, since user events start at 10, while 62
    // and 66 are named as asynchronous events even where the number is unknown. Types 11 and 12
    // have no name of their own.
    for (const auto& c : cases)
        EXPECT_STREQ(Get_Event_Name(c.type, c.sub), c.name) << c.type << "," << c.sub;
    // The values sit at the edges of the key ranges: 112 and 123 are F1 and F12, and 124 is
    // already unknown, as are the gap at 108 and a negative key.
    struct {
        int key;
        const char* name;
    } keys[] = {{0, "<no key>"}, {1, "<any key>"}, {48, "0-key"}, {90, "Z-key"}, {96, "Keypad-0"}, {100, "Keypad-4"},
                {106, "Keypad *"}, {108, "<unknown>"}, {111, "Keypad /"}, {112, "F1"}, {123, "F12"}, {124, "<unknown>"},
                {-1, "<unknown>"}, {46, "<Delete>"}};
    for (const auto& k : keys)
        EXPECT_STREQ(KeyToStr(k.key), k.name) << k.key;
    // The short forms drop the word "Event"; a collision is reduced to the name of the other
    // object, and key events get "press" or "release" in front.
    EXPECT_STREQ(Get_Event_Name_Short(3, 1), "BeginStep");
    EXPECT_STREQ(Get_Event_Name_Short(3, 2), "EndStep");
    EXPECT_STREQ(Get_Event_Name_Short(3, 0), "Step");
    EXPECT_STREQ(Get_Event_Name_Short(2, 3), "Alarm 3");
    EXPECT_STREQ(Get_Event_Name_Short(4, 0), "__newobject0");
    EXPECT_STREQ(Get_Event_Name_Short(9, 32), "press <Space>");
    EXPECT_STREQ(Get_Event_Name_Short(10, 112), "release F1");
    EXPECT_STREQ(Get_Event_Name_Short(7, 75), "System Event");
    EXPECT_STREQ(Get_Event_Name_Short(13, 0), "<Unknown Event>");
    EXPECT_STREQ(StepToStr(1), "Begin");
    EXPECT_STREQ(StepToStr(0), "");
    EXPECT_STREQ(MouseToStr(12), "<unknown>");
    EXPECT_STREQ(MouseToStr(50), "Glob Left Button");
    EXPECT_STREQ(OtherToStr(30), "Close Button");
    EXPECT_STREQ(WebToStr(59), "<unknown>");
    Object_Init();
}

} // namespace
