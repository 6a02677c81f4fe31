// The collision and instance functions in a running game: finding, counting, creating, copying
// and destroying instances, and position_meeting with fast collision on and off.
#include "InstancesGame.h"

#include "core/Errors.h"
#include "core/GameFlags.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

using InstanceFunctions = InstancesGame;

TEST_F(InstanceFunctions, FindCountsLiveInstancesOnly)
{
    Start();
    // Destroying only marks the instance; it is not removed until the frame ends, so the lookups
    // below have to skip it.
    GameCall(m_ctrl, "instance_destroy", {Num(100001)});
    EXPECT_EQ(Ask("instance_find", {Num(OBJ_A), Num(0)}), 100002.0) << "the first listed one is destroyed";
    EXPECT_EQ(Ask("instance_find", {Num(OBJ_A), Num(1)}), 100003.0);
    EXPECT_EQ(Ask("instance_find", {Num(OBJ_A), Num(2)}), -4.0) << "n at the live count";
    EXPECT_EQ(Ask("instance_find", {Num(OBJ_A), Num(-1)}), -4.0) << "not the destroyed one";
    EXPECT_EQ(Ask("instance_number", {Num(OBJ_A)}), 2.0);
    // -3 stands for all instances. With 100001 skipped, the live ones are 100002, 100003 and
    // 100004, so n = 2 gives 100004.
    EXPECT_EQ(Ask("instance_find", {Num(-3), Num(2)}), 100004.0);
    EXPECT_EQ(Ask("instance_find", {Num(-1), Num(0)}), 100004.0) << "self";
    EXPECT_EQ(Ask("instance_find", {Num(-2), Num(0)}), -4.0) << "no other";

    // Instance_Find still returns the marked instance, so it can serve as self. The pointer must
    // not be used once the frame below has removed the instance.
    CInstance* destroyed = Instance_Find(100001);
    EXPECT_EQ(GameNumber(destroyed, "instance_number", {Num(-1)}), 0.0) << "self after destroying itself";
    EXPECT_EQ(GameNumber(destroyed, "instance_exists", {Num(-1)}), 0.0);
    EXPECT_EQ(Ask("instance_exists", {Num(100001)}), 0.0);
    EXPECT_EQ(Ask("instance_exists", {Num(100002)}), 1.0);
    EXPECT_EQ(Ask("instance_exists", {Num(-4)}), 0.0);

    // This flag turns the result from an id into the instance itself, and from -4 into null when
    // there is none. It is global, so it is switched off before anything is checked.
    g_fJSGarbageCollection = true;
    KZRValue found = GameCall(m_ctrl, "instance_find", {Num(OBJ_A), Num(0)});
    KZRValue none = GameCall(m_ctrl, "instance_find", {Num(OBJ_A), Num(5)});
    g_fJSGarbageCollection = false;
    EXPECT_EQ(found.kind & KIND_MASK, (uint32_t)KIND_OBJECT) << "object mode: the instance itself";
    EXPECT_EQ(found.pObj, Instance_Find(100002));
    EXPECT_EQ(none.kind & KIND_MASK, (uint32_t)KIND_NULL);

    Frames(1);
    EXPECT_EQ(Instance_Find(100001), nullptr) << "removed at the end of the step";
    // With 100001 gone the room's list closes up: index 0 is now 100002, and the four remaining
    // instances end at index 3.
    EXPECT_EQ(Ask("instance_id_get", {Num(0)}), 100002.0);
    EXPECT_EQ(Ask("instance_id_get", {Num(2)}), 100004.0);
    EXPECT_EQ(Ask("instance_id_get", {Num(3)}), 100005.0);
    EXPECT_EQ(Ask("instance_id_get", {Num(4)}), -4.0) << "the room's count";
    EXPECT_EQ(Ask("instance_id_get", {Num(-1)}), -4.0);
}

TEST_F(InstanceFunctions, CreateReportsMissingObjectsAndLayers)
{
    Start();
    {
        KZErrorCapture errors;
        // A missing object is reported as an error and answers -1, whereas the missing layer below
        // is printed to standard output and answers -4.
        EXPECT_EQ(Ask("instance_create", {Num(0), Num(0), Num(7)}), -1.0);
        EXPECT_THAT(errors.Text(), HasSubstr("Creating instance for non-existing object: 7"));
        EXPECT_EQ(Ask("instance_create_depth", {Num(0), Num(0), Num(0), Num(7)}), -1.0);
        EXPECT_EQ(errors.Count(), 2);
    }
    testing::internal::CaptureStdout();
    const double layered = Ask("instance_create_layer", {Num(0), Num(0), Num(12345), Num(OBJ_A)});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Specified layer does not exist\n");
    EXPECT_EQ(layered, -4.0);
    EXPECT_EQ(Ask("instance_number", {Num(OBJ_A)}), 3.0) << "nothing was made";

    const double made = Ask("instance_create", {Num(40), Num(50), Num(OBJ_B)});
    // The room's instances took 100001 to 100005, so getting 100006 shows that the three failed
    // calls used up no id.
    EXPECT_EQ(made, 100006.0);
    EXPECT_EQ(Instance_Find(100006)->i_x, 40.0f);
    const double deep = Ask("instance_create_depth", {Num(1), Num(2), Num(-7), Num(OBJ_B)});
    EXPECT_EQ(Instance_Find((int)deep)->i_depth, -7.0f);
    EXPECT_EQ(RoomsLog_Take(), "") << "obj_b has no create event";
}

TEST_F(InstanceFunctions, DestroyRunsTheEventsOnce)
{
    Start();
    CInstance* b = Instance_Find((int)Ask("instance_create", {Num(300), Num(0), Num(OBJ_B)}));
    CInstance* quiet = Instance_Find((int)Ask("instance_create", {Num(300), Num(100), Num(OBJ_B)}));
    // Each clean-up event destroys its instance again without the destroy event.
    g_RoomsHook = [](CInstance* self, int type, int) {
        // This destroys the instance again from inside its own destruction. If instances already
        // being destroyed were not turned away, the clean-up event would call itself without end.
        if (type == EVENT_CLEANUP)
            GameCall(self, "instance_destroy", {Num(self->i_id), Num(0)});
    };
    GameCall(b, "instance_destroy");
    EXPECT_EQ(RoomsLog_Take(), "obj_b destroy 100006; obj_b cleanup 100006") << "no argument: self";
    GameCall(m_ctrl, "instance_destroy", {Num(quiet->i_id), Num(0)});
    EXPECT_EQ(RoomsLog_Take(), "obj_b cleanup 100007") << "only the clean-up event, once";
    EXPECT_EQ(Ask("instance_number", {Num(OBJ_B)}), 0.0);
    GameCall(m_ctrl, "instance_destroy", {Num(OBJ_B)});
    EXPECT_EQ(RoomsLog_Take(), "") << "both are marked already";
    // Both stay marked until a frame ends, and the repeated calls have not counted either of them
    // twice.
    EXPECT_EQ(CInstance::ms_markedCount, 2);
}

TEST_F(InstanceFunctions, CopyIsFoundWhereItsBoxIs)
{
    Start(true);
    CInstance* a = Instance_Find(100001);
    a->SetImageScaleX(2.0f);
    a->SetImageScaleY(2.0f);
    // At scale 1 the box would end at 32 and miss the point (50, 50); at scale 2 it reaches 64 and
    // holds it.
    EXPECT_EQ(GameNumber(a, "position_meeting", {Num(50), Num(50), Num(-3)}), 1.0) << "its box is 64x64";
    const double copy = GameNumber(a, "instance_copy", {Num(0)});
    EXPECT_EQ(copy, 100006.0);
    // With the original destroyed and the next obj_a starting at x 100, only the copy can cover
    // the point.
    GameCall(m_ctrl, "instance_destroy", {Num(100001)});
    EXPECT_EQ(Ask("position_meeting", {Num(50), Num(50), Num(-3)}), 1.0) << "the copy's tree entry has its box";
    EXPECT_EQ(Ask("instance_position", {Num(50), Num(50), Num(OBJ_A)}), copy);
    EXPECT_EQ(Instance_Find((int)copy)->i_id, (int)copy);
    EXPECT_EQ(Ask("instance_number", {Num(OBJ_A)}), 3.0);
}

// The parameter is the fast collision setting; both ways of searching must give the same answers.
class PositionMeeting : public InstanceFunctions, public testing::WithParamInterface<bool> {};

TEST_P(PositionMeeting, FindsInstancesUnderThePoint)
{
    Start(GetParam());
    CInstance* middle = Instance_Find(100002);
    // The middle obj_a covers x 100 to 132 and y 0 to 32. Its left and top edges count as inside
    // but its right one does not: 100 hits, 131.5 still hits, 132 misses. Target -1 tests self
    // alone, so a point on 100001 is a miss for middle; -2 has no other to test, and 77 is no
    // object.
    const struct {
        float x, y;
        int target;
        CInstance* self;
        bool meeting;
    } cases[] = {
        {100.0f, 0.0f, -3, m_ctrl, true},   {131.5f, 31.9f, -3, m_ctrl, true}, {132.0f, 0.0f, -3, m_ctrl, false},
        {99.9f, 10.0f, -3, m_ctrl, false},  {110.0f, 10.0f, OBJ_A, m_ctrl, true}, {110.0f, 10.0f, OBJ_CTRL, m_ctrl, false},
        {110.0f, 10.0f, 100002, m_ctrl, true}, {110.0f, 10.0f, 100001, m_ctrl, false},
        {110.0f, 10.0f, -4, m_ctrl, false}, {110.0f, 10.0f, -1, middle, true}, {10.0f, 10.0f, -1, middle, false},
        {110.0f, 10.0f, -2, middle, false}, {110.0f, 10.0f, 77, m_ctrl, false},
    };
    for (const auto& c : cases) {
        KZRValue r = GameCall(c.self, "position_meeting", {Num(c.x), Num(c.y), Num(c.target)});
        EXPECT_EQ(r.kind & KIND_MASK, (uint32_t)KIND_BOOL);
        EXPECT_EQ(r.val, c.meeting ? 1.0 : 0.0) << c.x << "," << c.y << " target " << c.target;
    }
    GameCall(m_ctrl, "instance_destroy", {Num(100002)});
    // No frame has run since the destroy, so the instance is only marked and both ways of
    // searching have to pass over it.
    EXPECT_EQ(Ask("position_meeting", {Num(110), Num(10), Num(-3)}), 0.0) << "a destroyed instance";
    EXPECT_EQ(Ask("position_empty", {Num(110), Num(10)}), 1.0);
    EXPECT_EQ(Ask("position_empty", {Num(10), Num(10)}), 0.0);
}

INSTANTIATE_TEST_SUITE_P(FastCollision, PositionMeeting, testing::Bool());

} // namespace
