// Deactivation and activation in a running game: what the searches and counts see in the same
// event and after the list update, the regions, notme, and an instance moved while deactivated
// colliding at its new place.
#include "GameplayGame.h"

#include "gameloop/Options.h"
#include "gameplay/GameFunctionsActivate.h"

namespace {

constexpr int OBJ_A = 0;

// Three obj_a at x 0, 100 and 200 (100001 to 100003) and obj_ctrl (100004), whose step event
// the tests hook; obj_a collides with obj_wall (100005, at x 300).
std::string Game(bool fastCollision)
{
    return R"({"header": {"projectName": "Activation"},
        "options": {"fastCollision": )" +
           std::string(fastCollision ? "true" : "false") + R"(},
        "objects": [)" +
           LoggingObject("obj_a", {{"collision", 2}}, "\"sprite\": 0") + ", " +
           LoggingObject("obj_ctrl", {{"step", 0}}) + ", " + LoggingObject("obj_wall", {}, "\"sprite\": 0") + R"(],
        "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 100, "y": 0, "object": 0},
            {"x": 200, "y": 0, "object": 0}, {"x": 500, "y": 400, "object": 1}, {"x": 300, "y": 0, "object": 2}]}]})";
}

class Activation : public GameplayGame {
protected:
    void Start(bool fastCollision = false)
    {
        LoadGame(Game(fastCollision));
        ASSERT_EQ(option_use_fast_collision, fastCollision);
        Begin();
        RoomsLog_Take();
        m_ctrl = Instance_Find(100004);
        ASSERT_NE(m_ctrl, nullptr);
    }
    double Call(const char* name, const std::vector<KZRValue>& args = {}) { return GameNumber(m_ctrl, name, args); }
    // Runs body in obj_ctrl's step event of the next frame.
    void InStep(std::function<void()> body)
    {
        g_RoomsHook = [&body](CInstance*, int type, int) {
            if (type == EVENT_STEP)
                body();
        };
        Frames(1);
        g_RoomsHook = nullptr;
    }
    std::string Counts()
    {
        return std::to_string((int)Call("instance_exists", {Num(OBJ_A)})) + " " +
               std::to_string((int)Call("instance_number", {Num(OBJ_A)}));
    }

    CInstance* m_ctrl = nullptr;
};

TEST_F(Activation, ChangesShowAtOnceCountsAfterTheListUpdate)
{
    Start();
    std::string seen;
    InStep([&] {
        Call("instance_deactivate_object", {Num(OBJ_A)});
        seen = Counts();
    });
    EXPECT_EQ(seen, "0 0") << "deactivated in the same event";
    InStep([&] {
        Call("instance_activate_object", {Num(OBJ_A)});
        seen = Counts() + " " + std::to_string(KZQSL_instance_waiting_for_activation(OBJ_A));
        seen += " " + std::to_string((int)Call("instance_find", {Num(OBJ_A), Num(2)}));
    });
    EXPECT_EQ(seen, "1 0 1 100003") << "found through the activation list, counted after the update";
    EXPECT_EQ(Counts(), "1 3");
    EXPECT_FALSE(KZQSL_instance_waiting_for_activation(OBJ_A));

    InStep([&] {
        Call("instance_deactivate_object", {Num(OBJ_A)});
        Call("instance_activate_object", {Num(OBJ_A)});
        seen = Counts() + " " + std::to_string((int)Call("instance_find", {Num(OBJ_A), Num(3)}));
    });
    EXPECT_EQ(seen, "1 3 -4") << "an instance back in the same event is found once";
}

TEST_F(Activation, AllRegionsAndNotme)
{
    Start();
    Call("instance_deactivate_all", {Num(1)});
    EXPECT_EQ(Call("instance_number", {Num(-3)}), 1.0) << "only the caller stays";
    EXPECT_EQ(Call("instance_exists", {Num(-1)}), 1.0);
    Call("instance_activate_all");
    Frames(1);
    EXPECT_EQ(Call("instance_number", {Num(-3)}), 5.0);

    // The boxes of the first two obj_a overlap x 0 to 150; obj_ctrl has no sprite and is
    // tested by its position.
    Call("instance_deactivate_region", {Num(0), Num(0), Num(150), Num(40), Num(1), Num(0)});
    EXPECT_EQ(Call("instance_exists", {Num(100001)}), 0.0);
    EXPECT_EQ(Call("instance_exists", {Num(100002)}), 0.0);
    EXPECT_EQ(Call("instance_exists", {Num(100003)}), 1.0);
    EXPECT_EQ(Call("instance_exists", {Num(100004)}), 1.0);
    Frames(1);
    Call("instance_activate_region", {Num(90), Num(0), Num(10), Num(10), Num(1)});
    EXPECT_EQ(Call("instance_exists", {Num(100001)}), 0.0);
    EXPECT_EQ(Call("instance_exists", {Num(100002)}), 1.0) << "its left edge is on the region's right edge";
    Call("instance_activate_object", {Num(100001)});
    EXPECT_EQ(Call("instance_exists", {Num(100001)}), 1.0);
    Frames(1);

    Call("instance_deactivate_region", {Num(0), Num(0), Num(150), Num(40), Num(0), Num(1)});
    EXPECT_EQ(Call("instance_number", {Num(-3)}), 3.0) << "outside: the third obj_a and the wall; notme keeps the caller";
    EXPECT_EQ(Call("instance_exists", {Num(100004)}), 1.0);
}

TEST_F(Activation, MovedWhileDeactivatedCollidesAtItsNewPlace)
{
    Start(true);
    CInstance* a = Instance_Find(100001);
    InStep([&] {
        Call("instance_deactivate_object", {Num(100001)});
        a->SetPosition(300.0f, 0.0f);
    });
    EXPECT_EQ(RoomsLog_Take(), "obj_ctrl step 100004") << "no collision while deactivated";
    InStep([&] { Call("instance_activate_object", {Num(100001)}); });
    EXPECT_EQ(RoomsLog_Take(), "obj_ctrl step 100004; obj_a event4.2 100001") << "on the wall in the same step";
}

} // namespace
