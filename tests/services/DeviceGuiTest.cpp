// The device mouse functions, the GUI layer size, the application surface switches, the
// release-mode switch and the orientation and power-save functions.
#include "ServicesCall.h"

#include "core/GameFlags.h"
#include "core/ValueArray.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/GLHost.h"
#include "platform/IO.h"
#include "platform/Shell.h"
#include "render/Display.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/RoomDraw.h"
#include "support/Values.h"

#include <cmath>
#include <cstring>

namespace {

// These tests call the mouse, GUI-size, surface and release-mode script functions by name through
// CallBuiltin, then check both the returned value and the globals behind them. Because those
// globals belong to the whole process, the fixture saves the transform and device size before each
// test and puts them back afterwards. The GUI, surface and debug settings go back to fixed values
// instead.
class DeviceGui : public ServicesFamily {
protected:
    void SetUp() override
    {
        ServicesFamily::SetUp();
        m_transform = g_ScreenToGUITransform;
        m_deviceWidth = g_DeviceWidth;
        m_deviceHeight = g_DeviceHeight;
        IO_Clear();
    }
    void TearDown() override
    {
        g_ScreenToGUITransform = m_transform;
        g_DeviceWidth = m_deviceWidth;
        g_DeviceHeight = m_deviceHeight;
        g_GUI_Width = g_GUI_Height = -1;
        g_GUI_Maximise = false;
        g_AppSurfaceEnabled = true;
        g_Application_Surface_Autodraw = true;
        SetDebugMode(false);
        memset(g_MousePosX, 0, sizeof g_MousePosX);
        memset(g_MousePosY, 0, sizeof g_MousePosY);
        IO_Clear();
        ServicesFamily::TearDown();
    }
    kzMatrix m_transform;
    int m_deviceWidth = 0, m_deviceHeight = 0;
};

} // namespace

TEST_F(DeviceGui, DeviceMiceReadTheirOwnPointerAndTheGuiTransform)
{
    // Two different nonzero values in slot 3 make a swapped axis or a read from another device's
    // slot show up.
    g_MousePosX[3] = 7;
    g_MousePosY[3] = 9;
    // Elements 0 and 5 scale x and y, and element 13 is added to y alone. The pointer (7, 9)
    // therefore becomes (7 * 0.5, 9 * 0.5 + 0.25), and the fraction is dropped after the
    // transform.
    kzMatrix half = {};
    half.m[0] = half.m[5] = 0.5f;
    half.m[10] = half.m[15] = 1.0f;
    half.m[13] = 0.25f;
    g_ScreenToGUITransform = half;
    const struct {
        const char* name;
        double device;
        double expected; // NaN: undefined
    } cases[] = {
        {"device_mouse_raw_x", 3, 7},  {"device_mouse_raw_y", 3, 9},  {"Zumo_MouseXRaw", 10, 0},
        {"device_mouse_raw_x", -1, 0}, {"device_mouse_x_to_gui", 3, 3}, // 3.5 rounded down
        {"device_mouse_y_to_gui", 3, 4},                               // 4.75
        {"device_mouse_x_to_gui", 10, NAN}, {"device_mouse_y_to_gui", -1, NAN}, {"device_mouse_x", 10, 0},
    };
    // NaN compares unequal even to itself, so it needs its own branch. For a device number out of
    // range, such as -1 or 10, the raw and plain readers answer 0 while the to_gui readers answer
    // undefined.
    for (const auto& c : cases) {
        KZRValue r = CallBuiltin(c.name, {Num(c.device)});
        if (std::isnan(c.expected))
            EXPECT_TRUE(IsUndefined(r)) << c.name << " " << c.device;
        else
            EXPECT_EQ(NumberOf(r), c.expected) << c.name << " " << c.device;
    }

    // Buttons are read per device.
    _IO_ButtonDown[1 * IO_MAX_BUTTONS + 0] = 1; // device 1, left
    // The button table is flat, with IO_MAX_BUTTONS entries for each device. Button -1 also
    // answers 1 while the left button is held, and device 12, which is out of range, answers 0.
    // The pressed query stays 0 because only the held-down table was written.
    EXPECT_EQ(NumberOf(CallBuiltin("device_mouse_check_button", {Num(1), Num(1)})), 1.0);
    EXPECT_EQ(NumberOf(CallBuiltin("device_mouse_check_button", {Num(1), Num(-1)})), 1.0);
    EXPECT_EQ(NumberOf(CallBuiltin("device_mouse_check_button", {Num(0), Num(1)})), 0.0);
    EXPECT_EQ(NumberOf(CallBuiltin("device_mouse_check_button", {Num(12), Num(1)})), 0.0);
    EXPECT_EQ(NumberOf(CallBuiltin("device_mouse_check_button_pressed", {Num(1), Num(1)})), 0.0);
}

TEST_F(DeviceGui, GuiSizeIsSetOrFollowsTheWindow)
{
    // The window size differs from the GUI size set below, so the getters show which of the two
    // they use.
    g_DeviceWidth = 800;
    g_DeviceHeight = 600;
    EXPECT_EQ(NumberOf(CallBuiltin("display_set_gui_size", {Num(640), Num(480)})), 0.0);
    EXPECT_EQ(NumberOf(CallBuiltin("display_get_gui_width", {})), 640.0);
    EXPECT_EQ(NumberOf(CallBuiltin("display_get_gui_height", {})), 480.0);
    EXPECT_FALSE(g_GUI_Maximise);

    // Without arguments both scales become 1 and both offsets 2147483648. That is 2 to the power
    // 31, which a float holds exactly, so the comparisons need no tolerance.
    EXPECT_TRUE(IsUndefined(CallBuiltin("display_set_gui_maximise", {})));
    EXPECT_EQ(NumberOf(CallBuiltin("display_get_gui_width", {})), 800.0);
    EXPECT_EQ(NumberOf(CallBuiltin("display_get_gui_height", {})), 600.0);
    EXPECT_TRUE(g_GUI_Maximise);
    EXPECT_EQ(g_GUI_X_Scale, 1.0f);
    EXPECT_EQ(g_GUI_Y_Scale, 1.0f);
    EXPECT_EQ(g_GUI_Xoffset, 2147483648.0f);
    EXPECT_EQ(g_GUI_Yoffset, 2147483648.0f);

    // Up to four arguments are read, though two are registered.
    CallBuiltin("display_set_gui_maximise", {Num(2), Num(3), Num(4), Num(5)});
    EXPECT_EQ(g_GUI_X_Scale, 2.0f);
    EXPECT_EQ(g_GUI_Y_Scale, 3.0f);
    EXPECT_EQ(g_GUI_Xoffset, 4.0f);
    EXPECT_EQ(g_GUI_Yoffset, 5.0f);
    // Setting a fixed size also discards the scales and offsets of the previous call: 2 goes back
    // to 1, and 4 back to 2147483648.
    CallBuiltin("display_set_gui_size", {Num(10), Num(20)});
    EXPECT_EQ(g_GUI_X_Scale, 1.0f);
    EXPECT_EQ(g_GUI_Xoffset, 2147483648.0f);
}

TEST_F(DeviceGui, GuiMaximiseRefusesScalesTheTransformCannotDivideBy)
{
    g_DeviceWidth = 800;
    g_DeviceHeight = 600;
    // An accepted call first leaves known values, so each refusal below can be shown to change
    // nothing.
    CallBuiltin("display_set_gui_maximise", {Num(2), Num(3), Num(4), Num(5)});
    const double nan = NAN, inf = INFINITY;
    // Zero, negative zero, NaN and infinity are refused as scales, and NaN or infinity as offsets.
    // The two-argument rows leave the offsets out, so there the scales alone cause the refusal.
    const std::vector<std::vector<KZRValue>> refused = {
        {Num(0), Num(0), Num(0), Num(0)}, {Num(nan), Num(1)}, {Num(1), Num(nan)}, {Num(inf), Num(1)},
        {Num(1), Num(-0.0)},              {Num(1), Num(1), Num(nan), Num(0)},     {Num(1), Num(1), Num(0), Num(-inf)},
    };
    KZErrorCapture errors;
    for (const auto& args : refused) {
        errors.Clear();
        CallBuiltin("display_set_gui_maximise", args);
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_NE(std::string(errors.Text()).find("display_set_gui_maximise: the scales"), std::string::npos);
        EXPECT_EQ(g_GUI_X_Scale, 2.0f);
        EXPECT_EQ(g_GUI_Y_Scale, 3.0f);
        EXPECT_EQ(g_GUI_Xoffset, 4.0f);
    }

    // Finite scales as small as a float holds, and far offsets: the visible edges saturate.
    errors.Clear();
    // 1e-30 stays nonzero as a float and 3e38 is still below the largest float, so both pass the
    // check. Dividing by such a scale gives edges far beyond the int range: a window height of 600
    // becomes about 6e32, so the bottom must clamp to INT32_MAX instead of overflowing in the
    // conversion.
    CallBuiltin("display_set_gui_maximise", {Num(1e-30), Num(1e-30), Num(3e38), Num(0)});
    EXPECT_EQ(errors.Count(), 0);
    // Calc_GUI_Scale overwrites the room extents, which TearDown does not restore, so they are
    // saved here.
    const tagKZRECT saved = g_roomExtents;
    Calc_GUI_Scale();
    EXPECT_EQ(g_roomExtents.left, INT32_MIN);
    EXPECT_EQ(g_roomExtents.right, INT32_MIN);
    EXPECT_EQ(g_roomExtents.top, 0) << "an offset of 0 puts the top at the middle of the window";
    EXPECT_EQ(g_roomExtents.bottom, INT32_MAX);
    g_roomExtents = saved;
}

TEST_F(DeviceGui, SurfaceAndReleaseSwitchesTestAboveOneHalf)
{
    g_AppSurfaceEnabled = true;
    g_ApplicationWidth = 320;
    g_ApplicationHeight = 240;
    // Exactly 0.5 still counts as off. Switching off copies the current 320 by 240 size into the
    // old-size globals.
    CallBuiltin("application_surface_enable", {Num(0.5)});
    EXPECT_FALSE(g_AppSurfaceEnabled);
    EXPECT_EQ(g_OldApplicationWidth, 320);
    EXPECT_EQ(g_OldApplicationHeight, 240);
    EXPECT_EQ(NumberOf(CallBuiltin("application_surface_is_enabled", {})), 0.0);
    // A changed width shows whether switching on copies the size again. It does not, so the old
    // width stays 320.
    g_ApplicationWidth = 1;
    CallBuiltin("application_surface_enable", {Num(0.51)});
    EXPECT_TRUE(g_AppSurfaceEnabled);
    EXPECT_EQ(g_OldApplicationWidth, 320) << "kept while the surface was off";
    EXPECT_EQ(NumberOf(CallBuiltin("application_surface_is_enabled", {})), 1.0);

    CallBuiltin("application_surface_draw_enable", {Num(0.5)});
    EXPECT_FALSE(g_Application_Surface_Autodraw);
    CallBuiltin("application_surface_draw_enable", {Num(1)});
    EXPECT_TRUE(g_Application_Surface_Autodraw);

    // The value is inverted here, since release mode means debug off. The boundary also differs
    // from the surface switches: 0.5 already counts as release, and only a lower value such as
    // 0.49 turns debug on.
    CallBuiltin("qsl_release_mode", {Num(0.49)});
    EXPECT_TRUE(g_DebugMode);
    CallBuiltin("qsl_release_mode", {Num(0.5)});
    EXPECT_FALSE(g_DebugMode);

    // The array holds the left and top edges followed by width and height, not the second corner.
    // Corners (100, 0) and (900, 600) would give 100, 0, 800, 600. The expected values come from
    // Get_FullScreenOffset, so the test does not depend on one window size.
    KZRValue position = CallBuiltin("application_get_position", {});
    ASSERT_EQ(RV_Kind(&position), (uint32_t)KIND_ARRAY);
    int x0, y0, x1, y1;
    Get_FullScreenOffset(x0, y0, x1, y1);
    const double expected[] = {(double)x0, (double)y0, (double)(x1 - x0), (double)(y1 - y0)};
    // These assertions stop the test before the loop could index a missing row or item.
    ASSERT_EQ(position.pRefArray->m_rowCount, 1);
    ASSERT_EQ(position.pRefArray->m_pRows[0].length, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Real(position.pRefArray->m_pRows[0].items[i]), expected[i]) << i;
}

TEST_F(DeviceGui, OrientationAndPowerSavingAreAcceptedAndIgnored)
{
    // Only the results are checked: locking returns the number 0 for either argument, while power
    // saving returns undefined.
    EXPECT_EQ(NumberOf(CallBuiltin("os_lock_orientation", {Num(1)})), 0.0);
    EXPECT_EQ(NumberOf(CallBuiltin("os_lock_orientation", {Num(0)})), 0.0);
    EXPECT_TRUE(IsUndefined(CallBuiltin("os_powersave_enable", {Num(1)})));
    // The expected answer follows g_FirstRun as it stands, so this check does not depend on which
    // tests ran earlier.
    EXPECT_EQ(NumberOf(CallBuiltin("kzg_player_restarted", {})), g_FirstRun ? 0.0 : 1.0);
    EXPECT_EQ(TextResult(CallBuiltin("kzg_player_launch_args", {})), "");
}
