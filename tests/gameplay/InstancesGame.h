// The world of the collision, instance and activation tests: three obj_a at x 0, 100 and 200
// (ids 100001 to 100003), obj_ctrl (100004, no sprite; its step event may be hooked), obj_wall
// (100005, at x 300), with which obj_a has a collision event, and obj_b, which logs its destroy
// and clean-up events. Every object but obj_ctrl draws the 32x32 sprite 0.
#pragma once

#include "GameplayGame.h"

#include "gameloop/Options.h"

#include <functional>

class InstancesGame : public GameplayGame {
protected:
    static constexpr int OBJ_A = 0, OBJ_CTRL = 1, OBJ_WALL = 2, OBJ_B = 3;

    // Loads and starts the game, with fast collision or not.
    void Start(bool fastCollision = false)
    {
        const std::string game = R"({"header": {"projectName": "Instances", "newFormat": false},
            "options": {"fastCollision": )" + std::string(fastCollision ? "true" : "false") + R"(},
            "objects": [)" + LoggingObject("obj_a", {{"collision", OBJ_WALL}}, "\"sprite\": 0") + ", " +
                                 LoggingObject("obj_ctrl", {{"step", 0}}) + ", " +
                                 LoggingObject("obj_wall", {}, "\"sprite\": 0") + ", " +
                                 LoggingObject("obj_b", {{"destroy", 0}, {"cleanup", 0}}, "\"sprite\": 0") + R"(],
            "rooms": [{"name": "room0", "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 100, "y": 0, "object": 0},
                {"x": 200, "y": 0, "object": 0}, {"x": 500, "y": 400, "object": 1}, {"x": 300, "y": 0, "object": 2}]}]})";
        LoadGame(game);
        ASSERT_EQ(option_use_fast_collision, fastCollision);
        Begin();
        RoomsLog_Take();
        m_ctrl = Instance_Find(100004);
        ASSERT_NE(m_ctrl, nullptr);
    }
    // The number name answers when obj_ctrl calls it.
    double Ask(const char* name, const std::vector<KZRValue>& args = {}) { return GameNumber(m_ctrl, name, args); }
    // Runs body in obj_ctrl's step event of the next frame.
    void InStep(std::function<void()> body)
    {
        g_RoomsHook = [&body](CInstance* self, int type, int) {
            if (type == EVENT_STEP && self->i_objindex == OBJ_CTRL)
                body();
        };
        Frames(1);
        g_RoomsHook = nullptr;
    }

    CInstance* m_ctrl = nullptr;
};
