// Deactivation and activation in a running game: what the searches and counts see in the same
// event and after the list update, the regions, notme, and an instance moved while deactivated
// colliding at its new place.
#include "InstancesGame.h"

#include "gameplay/GameFunctionsActivate.h"

namespace {

class Activation : public InstancesGame {
protected:
    // Puts existence first and the number second into one text, so that a single comparison with
    // "0 0" or "1 3" checks both answers. It has to be called inside InStep to see the state
    // within the event.
    std::string Counts()
    {
        return std::to_string((int)Ask("instance_exists", {Num(OBJ_A)})) + " " +
               std::to_string((int)Ask("instance_number", {Num(OBJ_A)}));
    }
};

TEST_F(Activation, ChangesShowAtOnceCountsAfterTheListUpdate)
{
    Start();
    std::string seen;
    InStep([&] {
        Ask("instance_deactivate_object", {Num(OBJ_A)});
        seen = Counts();
    });
    EXPECT_EQ(seen, "0 0") << "deactivated in the same event";
    InStep([&] {
        Ask("instance_activate_object", {Num(OBJ_A)});
        // One obj_a is enough for the waiting check to hold, while instance_number is still 0.
        seen = Counts() + " " + std::to_string(KZQSL_instance_waiting_for_activation(OBJ_A));
        // Index 2 is the third obj_a, counted from 0, which is 100003.
        seen += " " + std::to_string((int)Ask("instance_find", {Num(OBJ_A), Num(2)}));
    });
    EXPECT_EQ(seen, "1 0 1 100003") << "found through the activation list, counted after the update";
    // InStep has finished its frame here, so the list update has run and the count has gone from 0
    // to 3.
    EXPECT_EQ(Counts(), "1 3");
    EXPECT_FALSE(KZQSL_instance_waiting_for_activation(OBJ_A));

    InStep([&] {
        Ask("instance_deactivate_object", {Num(OBJ_A)});
        Ask("instance_activate_object", {Num(OBJ_A)});
        // There are three obj_a, at indices 0 to 2. Index 3 would hit only if one of them were
        // listed twice, and -4 is the answer for nothing found.
        seen = Counts() + " " + std::to_string((int)Ask("instance_find", {Num(OBJ_A), Num(3)}));
    });
    EXPECT_EQ(seen, "1 3 -4") << "an instance back in the same event is found once";
}

TEST_F(Activation, AllRegionsAndNotme)
{
    Start();
    // The argument 1 is notme. The five instances are the three obj_a, the wall and the calling
    // obj_ctrl, 100004.
    Ask("instance_deactivate_all", {Num(1)});
    EXPECT_EQ(Ask("instance_number", {Num(-3)}), 1.0) << "only the caller stays";
    EXPECT_EQ(Ask("instance_exists", {Num(-1)}), 1.0);
    Ask("instance_activate_all");
    Frames(1);
    EXPECT_EQ(Ask("instance_number", {Num(-3)}), 5.0);

    // The boxes of the first two obj_a overlap x 0 to 150; obj_ctrl has no sprite and is
    // tested by its position.
    Ask("instance_deactivate_region", {Num(0), Num(0), Num(150), Num(40), Num(1), Num(0)});
    EXPECT_EQ(Ask("instance_exists", {Num(100001)}), 0.0);
    EXPECT_EQ(Ask("instance_exists", {Num(100002)}), 0.0);
    EXPECT_EQ(Ask("instance_exists", {Num(100003)}), 1.0);
    EXPECT_EQ(Ask("instance_exists", {Num(100004)}), 1.0);
    Frames(1);
    // The region is given as left, top, width and height, so its right edge is at 90 + 10 = 100.
    Ask("instance_activate_region", {Num(90), Num(0), Num(10), Num(10), Num(1)});
    EXPECT_EQ(Ask("instance_exists", {Num(100001)}), 0.0);
    EXPECT_EQ(Ask("instance_exists", {Num(100002)}), 1.0) << "its left edge is on the region's right edge";
    Ask("instance_activate_object", {Num(100001)});
    EXPECT_EQ(Ask("instance_exists", {Num(100001)}), 1.0);
    Frames(1);

    // The fifth argument of 0 turns the test round to what lies outside the region, and the last
    // one of 1 is notme. Two of the five instances go, which leaves three.
    Ask("instance_deactivate_region", {Num(0), Num(0), Num(150), Num(40), Num(0), Num(1)});
    EXPECT_EQ(Ask("instance_number", {Num(-3)}), 3.0) << "outside: the third obj_a and the wall; notme keeps the caller";
    EXPECT_EQ(Ask("instance_exists", {Num(100004)}), 1.0);
}

TEST_F(Activation, MovedWhileDeactivatedCollidesAtItsNewPlace)
{
    Start(true);
    // The pointer is taken while the instance is active and used to move it after it has been
    // deactivated.
    CInstance* a = Instance_Find(100001);
    InStep([&] {
        Ask("instance_deactivate_object", {Num(100001)});
        a->SetPosition(300.0f, 0.0f);
    });
    EXPECT_EQ(RoomsLog_Take(), "obj_ctrl step 100004") << "no collision while deactivated";
    InStep([&] { Ask("instance_activate_object", {Num(100001)}); });
    // event4.2 is the collision event, type 4, with object 2, the wall.
    EXPECT_EQ(RoomsLog_Take(), "obj_ctrl step 100004; obj_a event4.2 100001") << "on the wall in the same step";
}

} // namespace
