// The pad object's answers: the dead zone, inverted axes, axes used as buttons, the threshold
// across two updates, and a lost pad.
#include "platform/GamePad.h"

#include "platform/HttpRequest.h"

#include <gtest/gtest.h>

namespace {

// Feeds button and axis values straight into a pad object and checks its answers, so no hardware
// is needed. Pad installs a new pad in slot 0, connects it and runs one update; Feed runs further
// updates, which the press and release checks need because they compare two of them. Connection
// changes queue records on the global g_pHttpHead list, so TearDown empties it after destroying
// the pads, leaving nothing for the next test.
class GamePad : public testing::Test {
protected:
    void TearDown() override
    {
        WZGamePad::DestroyAll();
        // The connection events queued by the pads.
        while (HTTP_REQ_CONTEXT* r = g_pHttpHead) {
            // The head moves on first, because m_pNext is gone once the record is deleted.
            g_pHttpHead = r->m_pNext;
            if (r->m_pCleanupCallback)
                r->m_pCleanupCallback(r);
            delete r;
        }
    }
    // A pad of 2 buttons and 2 axes, connected in slot 0, with one update of values.
    WZGamePad* Pad(float b0, float b1, float a0, float a1)
    {
        WZGamePad::SetGamePadCount(1);
        WZGamePad* pad = WZGamePad::ms_ppGamePads[0] = new WZGamePad(2, 2);
        pad->SetConnected(true);
        Feed(pad, b0, b1, a0, a1);
        return pad;
    }
    static void Feed(WZGamePad* pad, float b0, float b1, float a0, float a1)
    {
        const float buttons[] = {b0, b1}, axes[] = {a0, a1};
        pad->Update(buttons, axes);
    }
};

TEST_F(GamePad, TheDeadZoneIsCutOutAndTheRestRescaled)
{
    // What lies outside the dead zone is stretched back to the full range: (0.5 - 0.25) / (1 -
    // 0.25) = 0.3333. A dead zone of 1 would make that divisor zero, yet full deflection must
    // still give 1.
    const struct {
        float deadzone, value, expected;
        int code;
    } cases[] = {
        {0.25f, 0.5f, 0.3333f, 0},  {0.25f, -0.2f, 0.0f, 0}, {0.25f, 1.0f, 1.0f, 0},
        {1.0f, 0.99f, 0.0f, 0},     {1.0f, 1.0f, 1.0f, 0},   {0.0f, -0.4f, -0.4f, 0},
        {0.0f, 0.4f, -0.4f, 0x8000}, // inverted
        {0.0f, 0.4f, 0.0f, 2},       // beyond the axes
        {0.0f, 0.4f, 0.0f, -1},
    };
    for (const auto& c : cases) {
        WZGamePad* pad = Pad(0, 0, c.value, 0);
        pad->m_axisDeadzone = c.deadzone;
        EXPECT_NEAR(pad->AxisValue(c.code), c.expected, 1e-4) << c.deadzone << " " << c.value << " " << c.code;
        // Pad overwrites slot 0 without freeing what was there, so each round destroys its own
        // pad.
        WZGamePad::DestroyAll();
    }
}

TEST_F(GamePad, PressAndReleaseCompareTheLastTwoUpdatesAgainstTheThreshold)
{
    WZGamePad* pad = Pad(0.4f, 0, 0, 0);
    Feed(pad, 0.6f, 0, 0, 0);
    EXPECT_TRUE(pad->ButtonPressed(0));
    EXPECT_TRUE(pad->ButtonDown(0));
    // Repeating 0.6 puts both remembered updates above the threshold: the button is still down but
    // no longer newly pressed.
    Feed(pad, 0.6f, 0, 0, 0);
    EXPECT_FALSE(pad->ButtonPressed(0));
    EXPECT_TRUE(pad->ButtonDown(0));
    Feed(pad, 0.4f, 0, 0, 0);
    EXPECT_TRUE(pad->ButtonReleased(0));
    EXPECT_FALSE(pad->ButtonDown(0));
    EXPECT_FALSE(pad->ButtonDown(2)) << "no such button";
    EXPECT_FALSE(pad->ButtonDown(-5));
}

TEST_F(GamePad, AnAxisUsedAsAButtonHasTwoDirections)
{
    // Axis 1 at -0.7 counts as a button held in the negative direction, with the positive
    // magnitude 0.7 as its value.
    WZGamePad* pad = Pad(0, 0, 0, -0.7f);
    EXPECT_TRUE(pad->ButtonDown(GAMEPAD_AXIS_AS_BUTTON | GAMEPAD_AXIS_NEGATIVE | 1));
    EXPECT_FLOAT_EQ(pad->ButtonValue(GAMEPAD_AXIS_AS_BUTTON | GAMEPAD_AXIS_NEGATIVE | 1), 0.7f);
    EXPECT_FALSE(pad->ButtonDown(GAMEPAD_AXIS_AS_BUTTON | 1));
    EXPECT_FALSE(pad->ButtonDown(GAMEPAD_AXIS_AS_BUTTON | 5)) << "no such axis";
}

TEST_F(GamePad, ALostPadHasNoCountsAndNoValues)
{
    WZGamePad* pad = Pad(1, 1, 1, 1);
    EXPECT_EQ(pad->ButtonCount(), 2);
    pad->SetConnected(false);
    EXPECT_EQ(pad->ButtonCount(), 0);
    EXPECT_EQ(pad->AxisCount(), 0);
    EXPECT_FALSE(pad->ButtonDown(0));
    EXPECT_FLOAT_EQ(pad->AxisValue(0), 0.0f);
    // Speeds are clamped to the range 0 to 1, and they are stored even while the pad is
    // disconnected.
    pad->SetMotorSpeeds(1.5f, -1);
    EXPECT_FLOAT_EQ(pad->m_motorSpeeds[0], 1.0f);
    EXPECT_FLOAT_EQ(pad->m_motorSpeeds[1], 0.0f);
    // One event per change: discovered, then lost.
    int events = 0;
    for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r; r = r->m_pNext)
        ++events;
    EXPECT_EQ(events, 2);
}

} // namespace
