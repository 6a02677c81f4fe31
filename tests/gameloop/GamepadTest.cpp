// Gamepads through an SDL virtual controller: connection events with the pad's slot, the dead
// zone and the threshold as scripts see them through the gamepad functions.
#include "InputGame.h"

#include "core/Errors.h"
#include "core/Functions.h"
#include "gameloop/Event.h"
#include "platform/GamePad.h"

#include <vector>

namespace {

// Button and axis numbers as passed to the gamepad functions. Below they are matched with SDL's A
// button, left trigger and left stick x axis.
constexpr int GP_FACE1 = 32769;
constexpr int GP_SHOULDERLB = 32775;
constexpr int GP_AXISLH = 32785;

// One entry for each system event, the event type and the pad's slot, such as "gamepad discovered
// 0". It outlives a test, so SetUp empties it.
std::vector<std::string> s_system;

class Gamepads : public InputGame {
protected:
    void SetUp() override
    {
        InputGame::SetUp();
        s_system.clear();
        Start(OneObjectGame(LoggingObject("obj_a", {{"other", 75}})));
        g_RoomsHook = [](CInstance*, int type, int sub) {
            // The map is read while the event runs, as g_HTTP_AsyncLoad refers to the current
            // event's map.
            if (type == EVENT_OTHER && sub == 75)
                s_system.push_back(MapEntry(g_HTTP_AsyncLoad, "event_type") + " " +
                                   MapEntry(g_HTTP_AsyncLoad, "pad_index"));
        };
    }
    void TearDown() override
    {
        // Cleans up when a test stops while the pad is still plugged in. After Unplug both members
        // are reset, so nothing is detached or closed twice.
        if (m_device >= 0)
            SDL_JoystickDetachVirtual(m_device);
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
        InputGame::TearDown();
    }

    // Plugs in a virtual controller; true when SDL has it as a game controller.
    bool Plug()
    {
        m_device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                             SDL_CONTROLLER_BUTTON_MAX, 0);
        // The opened joystick is the handle through which Axis and Press feed values; a failed
        // attach gives a negative index and opens nothing.
        m_joystick = m_device >= 0 ? SDL_JoystickOpen(m_device) : nullptr;
        return m_joystick && SDL_IsGameController(m_device);
    }
    void Unplug()
    {
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        SDL_JoystickDetachVirtual(m_device);
        m_device = -1;
    }
    void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }
    void Press(int button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down); }

    // A gamepad function's number.
    static double Call(const char* name, std::vector<double> args)
    {
        int index = -1;
        EXPECT_TRUE(Code_Function_Find(name, &index)) << name;
        std::vector<KZRValue> values;
        for (double a : args)
            values.push_back(Num(a));
        // The pointers are taken only once values is complete, because a growing vector moves its
        // elements and would leave earlier pointers dangling.
        std::vector<KZRValue*> list;
        for (KZRValue& v : values)
            list.push_back(&v);
        KZRValue result;
        KZQSL_CallLegacyFunction(nullptr, nullptr, result, (int)list.size(), index, list.data());
        return REAL_RValue(&result);
    }

    int m_device = -1;
    SDL_Joystick* m_joystick = nullptr;
};

TEST_F(Gamepads, AVirtualControllerIsAPadWithDeadZoneAndThreshold)
{
    ASSERT_TRUE(Plug()) << SDL_GetError();
    EXPECT_EQ(Step(), "obj_a other75 100001");
    EXPECT_EQ(s_system, (std::vector<std::string>{"gamepad discovered 0"}));
    EXPECT_EQ(Call("gamepad_get_device_count", {}), 1);
    EXPECT_EQ(Call("gamepad_is_connected", {0}), 1);
    EXPECT_EQ(Call("gamepad_axis_count", {0}), SDL_CONTROLLER_AXIS_MAX);
    EXPECT_EQ(Call("gamepad_is_connected", {1}), 0);

    // Beyond the dead zone the rest of the range is stretched to 0 to 1: 16384 is 0.5 raw, and
    // (0.5 - 0.25) / 0.75 is 0.3333. -6553 is about -0.2, inside the zone, and gives 0.
    EXPECT_EQ(Call("gamepad_set_axis_deadzone", {0, 0.25}), 0);
    const struct {
        Sint16 raw;
        double value;
    } axes[] = {{16384, 0.3333}, {-6553, 0.0}, {32767, 1.0}, {-32768, -1.0}};
    for (const auto& a : axes) {
        Axis(SDL_CONTROLLER_AXIS_LEFTX, a.raw);
        // A new raw value reaches the gamepad functions only with the next step.
        Step();
        EXPECT_NEAR(Call("gamepad_axis_value", {0, GP_AXISLH}), a.value, 1e-4) << a.raw;
    }

    Press(SDL_CONTROLLER_BUTTON_A, true);
    Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Step();
    EXPECT_EQ(Call("gamepad_button_check_pressed", {0, GP_FACE1}), 1);
    EXPECT_EQ(Call("gamepad_button_check", {0, GP_SHOULDERLB}), 1) << "the trigger as a button";
    // Nothing is released before this step: the button stays down, but counts as pressed only in
    // the first one.
    Step();
    EXPECT_EQ(Call("gamepad_button_check_pressed", {0, GP_FACE1}), 0);
    EXPECT_EQ(Call("gamepad_button_check", {0, GP_FACE1}), 1);

    {
        KZErrorCapture errors;
        Call("gamepad_set_button_threshold", {0, 0.75});
        // 1.5 is refused with the single error, and the 0.75 read back below shows that the
        // refused call left the earlier threshold in place.
        Call("gamepad_set_button_threshold", {0, 1.5});
        EXPECT_STREQ(errors.Text(), "Button threshold is outside the accepted range");
        EXPECT_EQ(errors.Count(), 1);
    }
    EXPECT_EQ(Call("gamepad_get_button_threshold", {0}), 0.75);

    // Button A is still held here, so the final check shows that a lost pad reports no buttons
    // from its last state.
    Unplug();
    EXPECT_EQ(Step(), "obj_a other75 100001");
    EXPECT_EQ(s_system, (std::vector<std::string>{"gamepad discovered 0", "gamepad lost 0"}));
    EXPECT_EQ(Call("gamepad_axis_count", {0}), 0);
    EXPECT_EQ(Call("gamepad_button_check", {0, GP_FACE1}), 0);
}

} // namespace
