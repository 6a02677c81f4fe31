// The view's record: pointer positions in device pixels, the control-click, the scancode table,
// and the copy into the step's arrays.
#include "platform/IO.h"
#include "platform/OpenGLView.h"
#include "platform/sdl2/SDLInput.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The view, the button arrays and the edge masks are globals, so they are reset both before and
// after each case.
class View : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        // With zero sizes positions pass through unscaled, which the pointer record case relies
        // on: a press at x = 3 is recorded as 3.
        g_GLView.setPointerSpace(0, 0, 0, 0);
        g_GLView.clearKeys();
        memset(g_DoMouseButton, 0, sizeof g_DoMouseButton);
        g_DoMouseButton_Last = 0;
        g_mac_buttonsDownEdge = g_mac_buttonsUpEdge = 0;
        IO_Clear();
    }
};

TEST_F(View, PointsBecomeDevicePixelsWithoutClamping)
{
    // A 400 x 300 point view over a 800 x 600 pixel surface.
    g_GLView.setPointerSpace(400, 300, 800, 600);
    // The scale is 2 each way and the result is cut toward zero, not rounded down: 100.4 gives
    // 200.8 and so 200, -10.9 gives -21.8 and so -21, and -0.3 gives 0.
    const struct {
        float x, y;
        int px, py;
    } cases[] = {{0, 0, 0, 0}, {100.4f, 50.7f, 200, 101}, {400, 300, 800, 600}, {-10.9f, -0.3f, -21, 0}};
    for (const auto& c : cases) {
        g_GLView.mouseMoved(c.x, c.y);
        EXPECT_EQ(g_MouseX, c.px) << c.x;
        EXPECT_EQ(g_MouseY, c.py) << c.y;
    }
}

TEST_F(View, AControlClickReleasedWithoutControlLeavesTheRightButtonDown)
{
    // With control held the press sets bit 1 (value 2, right) instead of bit 0 (left). The release
    // without control clears bit 0, which was never set, so 2 stays until rightMouseUp.
    g_GLView.mouseDown(1, 1, true);
    EXPECT_EQ(g_DoMouseButton[0], 2);
    g_GLView.mouseUp(1, 1, false);
    EXPECT_EQ(g_DoMouseButton[0], 2) << "the release clears the left bit only";
    IO_UpdateM();
    EXPECT_TRUE(IO_Button_Down(2, 0));
    EXPECT_TRUE(IO_Button_Pressed(2, 0));
    g_GLView.rightMouseUp(1, 1);
    EXPECT_EQ(g_DoMouseButton[0], 0);
}

TEST_F(View, ThePointerRecordShowsANewPressOnce)
{
    g_GLView.mouseDown(3, 4, false);
    g_GLView.updateEvents();
    EXPECT_EQ(g_InputEvents[0].kind, 0x80000003u);
    EXPECT_EQ(g_InputEvents[0].x, 3);
    // No event comes between the two updates, so the lowest bit, set for a new press, drops out
    // while the button still counts as held.
    g_GLView.updateEvents();
    EXPECT_EQ(g_InputEvents[0].kind, 0x80000002u);
    g_GLView.mouseUp(3, 4, false);
    g_GLView.updateEvents();
    EXPECT_EQ(g_InputEvents[0].kind, 0u);
}

TEST_F(View, ScancodesGiveTheEngineKeyValues)
{
    // F11 and F12 do not continue the run from F1 = 112, and a key with no value, such as F13,
    // gives 0.
    const struct {
        SDL_Scancode scancode;
        int key;
    } cases[] = {{SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_DELETE, 46}, {SDL_SCANCODE_F11, 128},
                 {SDL_SCANCODE_F12, 129},     {SDL_SCANCODE_A, 65},       {SDL_SCANCODE_0, 48},
                 {SDL_SCANCODE_1, 49},        {SDL_SCANCODE_KP_0, 96},    {SDL_SCANCODE_KP_9, 105},
                 {SDL_SCANCODE_F1, 112},      {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_LALT, 164},
                 {SDL_SCANCODE_KP_ENTER, 13}, {SDL_SCANCODE_MINUS, 189},  {SDL_SCANCODE_F13, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SDLInput_KeyValue(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    // One past the last scancode must give 0 too, not a read beyond the table.
    EXPECT_EQ(SDLInput_KeyValue((SDL_Scancode)SDL_NUM_SCANCODES), 0);
}

TEST_F(View, SimulatedKeysFollowTheKeymapAndStayInsideTheArrays)
{
    IO_Keymap_Set(65, 66);
    FakeKeyDown(65);
    EXPECT_EQ(g_mac_keysDown[66], 1);
    EXPECT_EQ(g_mac_curkey, 66);
    FakeKeyUp(65);
    EXPECT_EQ(g_mac_keysUpEdge[66], 1);
    EXPECT_EQ(g_mac_curkey, 66) << "a simulated release keeps the current key";
    // A key mapped to 256 and a negative key are both ignored, so the current key stays 66.
    IO_Keymap_Set(65, 256);
    FakeKeyDown(65);
    FakeKeyDown(-3);
    EXPECT_EQ(g_mac_curkey, 66);
    IO_Keymap_Clear();
}

} // namespace
