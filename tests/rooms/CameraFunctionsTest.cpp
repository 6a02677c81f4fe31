// The camera and view script functions: cameras made with and without their optional
// settings, counts refused with each function's message, matrices set and read as 16-entry
// arrays, unknown ids, the default and active camera, and the views of the running room.
#include "LayerCall.h"

#include "drawing/functions/ArrayResult.h"
#include "rooms/RoomDraw.h"
#include "rooms/RoomView.h"

#include <vector>

namespace {

using CameraFunctions = LayerScript;

// Makes a script array of n numbers counting up from first: ArrayOf(16, 2) holds 2 to 17.
// Different values in each entry let a test see a shifted or partly copied matrix.
KZRValue ArrayOf(int n, double first)
{
    std::vector<double> values((size_t)n, 0.0);
    for (int i = 0; i < n; ++i)
        values[(size_t)i] = first + i;
    KZRValue v;
    CreateArrayOf(v, values.data(), n);
    return v;
}

TEST_F(CameraFunctions, CreateViewTakesItsOptionalSettingsOnlyWhenGiven)
{
    // A refused creation reports its error, returns -1 and leaves the camera count at 0, so a
    // script can tell it from a real id, which is 0 or more.
    const SCallSeen refused = Seen("camera_create", {Num(1)});
    EXPECT_EQ(refused.error, "camera_create() - doesn't take any arguments");
    EXPECT_EQ(N(refused.result), -1);
    EXPECT_EQ(g_CM.GetCameraCount(), 0);
    const SCallSeen short3 = Seen("camera_create_view", {Num(0), Num(0), Num(640)});
    EXPECT_EQ(short3.error, "camera_create_view() - must have at least 4 arguments");
    EXPECT_EQ(N(short3.result), -1);

    // Four arguments are the minimum: x, y, width and height. The table below lists what the
    // remaining settings hold when they are left out; -1 stands for no target, no speed limit and
    // no script.
    const double id = N(Call("camera_create_view", {Num(0), Num(0), Num(640), Num(480)}));
    ASSERT_GE(id, 0);
    const struct {
        const char* getter;
        double value;
    } plain[] = {
        {"camera_get_view_angle", 0},    {"camera_get_view_target", -1},  {"camera_get_view_speed_x", -1},
        {"camera_get_view_speed_y", -1}, {"camera_get_view_border_x", 0}, {"camera_get_view_border_y", 0},
        {"camera_get_view_width", 640},  {"camera_get_view_height", 480}, {"camera_get_update_script", -1},
    };
    for (const auto& c : plain)
        EXPECT_EQ(N(Call(c.getter, {Num(id)})), c.value) << c.getter;
    // The camera sits over the middle of its rectangle, 0 + 640 / 2 = 320 and 0 + 480 / 2 = 240.
    // The clean flag shows that creation has already built the view.
    const kzVector3 eye = g_CM.GetCamera((int)id)->GetCamPos();
    EXPECT_FLOAT_EQ(eye.x, 320);
    EXPECT_FLOAT_EQ(eye.y, 240);
    EXPECT_FALSE(g_CM.GetCamera((int)id)->IsViewDirty());

    // The order is x, y, width, height, angle, target, then the speed pair and the border pair.
    // All ten values differ, so two swapped arguments would show up in the getters.
    const double full = N(Call("camera_create_view",
                               {Num(1), Num(2), Num(3), Num(4), Num(5), Num(100001), Num(6), Num(7), Num(8), Num(9)}));
    const struct {
        const char* getter;
        double value;
    } given[] = {
        {"camera_get_view_x", 1},        {"camera_get_view_angle", 5},   {"camera_get_view_target", 100001},
        {"camera_get_view_speed_x", 6},  {"camera_get_view_speed_y", 7}, {"camera_get_view_border_x", 8},
        {"camera_get_view_border_y", 9},
    };
    for (const auto& c : given)
        EXPECT_EQ(N(Call(c.getter, {Num(full)})), c.value) << c.getter;
}

TEST_F(CameraFunctions, MatricesAreSixteenEntryArraysAndBadOnesChangeNothing)
{
    const double id = N(Call("camera_create", {}));
    // A new camera's view matrix is the identity, the baseline for the unchanged checks further
    // down.
    EXPECT_EQ(Row(Call("camera_get_view_mat", {Num(id)})),
              (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    // Arrays one entry short and one entry long sit either side of the required 16, and a number
    // and a string stand for values that are no array. The two kinds of mistake have separate
    // messages.
    const struct {
        const char* name;
        KZRValue array;
        const char* error;
    } cases[] = {
        {"camera_set_view_mat", ArrayOf(15, 1), "camera_set_view_mat() - must be 16 entries in array"},
        {"camera_set_view_mat", Num(3), "camera_set_view_mat() - array invalid (has it been created properly?)"},
        {"camera_set_proj_mat", ArrayOf(17, 1), "camera_set_proj_mat() - must be 16 entries in array"},
        {"camera_set_proj_mat", Str("m"), "camera_set_proj_mat() - array invalid (has it been created properly?)"},
    };
    for (const auto& c : cases) {
        const SCallSeen seen = Seen(c.name, {Num(id), c.array});
        // Searched for rather than compared whole, so text around the message does not matter.
        EXPECT_NE(seen.error.find(c.error), std::string::npos) << seen.error;
    }
    EXPECT_EQ(Row(Call("camera_get_proj_mat", {Num(id)}))[0], 1) << "unchanged";
    // Entry 1 of the refused 15-entry array is 2, while the identity has 0 there, so a partial
    // copy would be noticed.
    EXPECT_EQ(Row(Call("camera_get_view_mat", {Num(id)}))[1], 0) << "unchanged";

    Call("camera_set_proj_mat", {Num(id), ArrayOf(16, 2)});
    // The array comes back in the order it was given: 2 in the first entry and 2 + 15 = 17 in the
    // last.
    const std::vector<double> proj = Row(Call("camera_get_proj_mat", {Num(id)}));
    ASSERT_EQ(proj.size(), 16u);
    EXPECT_EQ(proj[0], 2);
    EXPECT_EQ(proj[15], 17);
}

TEST_F(CameraFunctions, UnknownCamerasAnswerMinusOneAndChangeNothing)
{
    const double id = N(Call("camera_create", {}));
    const struct {
        const char* name;
        std::vector<KZRValue> args;
    } cases[] = {
        {"camera_get_view_x", {Num(77)}},
        {"camera_set_view_pos", {Num(77), Num(1), Num(2)}},
        {"camera_get_view_mat", {Num(77)}},
        {"camera_destroy", {Num(77)}},
    };
    for (const auto& c : cases) {
        const SCallSeen seen = Seen(c.name, c.args);
        EXPECT_EQ(N(seen.result), -1) << c.name;
        // An unknown id is answered quietly: -1 is the only sign, with nothing in the error text
        // or on the console.
        EXPECT_EQ(seen.error + seen.console, "") << c.name;
    }
    // A wrong argument count is reported even though the camera exists, unlike an unknown id.
    EXPECT_EQ(Seen("camera_set_view_pos", {Num(id), Num(1)}).error,
              "camera_set_view_pos() - wrong number of arguments");

    // Moving the view stores the new position and marks the view dirty; the mark is what makes a
    // later update rebuild a camera that has no target.
    Call("camera_set_view_pos", {Num(id), Num(10), Num(20)});
    EXPECT_EQ(N(Call("camera_get_view_y", {Num(id)})), 20);
    EXPECT_TRUE(g_CM.GetCamera((int)id)->IsViewDirty());

    // The default stays when the new one does not exist.
    Call("camera_set_default", {Num(id)});
    Call("camera_set_default", {Num(77)});
    EXPECT_EQ(N(Call("camera_get_default", {})), id);
    g_CM.SetActiveCamera((int)id);
    EXPECT_EQ(N(Call("camera_get_active", {})), id);
    // This camera is both active and default, so destroying it must make both getters answer -1
    // instead of a dead id.
    Call("camera_destroy", {Num(id)});
    EXPECT_EQ(N(Call("camera_get_active", {})), -1);
    EXPECT_EQ(N(Call("camera_get_default", {})), -1);
    // The default is a global that outlives the test, so it is put back to none by hand.
    g_DefaultCameraID = -1;
}

TEST_F(CameraFunctions, SetViewTakesElevenArguments)
{
    const double id = N(Call("camera_create", {}));
    // After the id, each value equals its position, so a getter's answer names the argument it
    // came from. Here angle and target are the last two, 9 and 10, whereas camera_create_view
    // takes them right after the size.
    std::vector<KZRValue> args{Num(id)};
    for (int i = 1; i <= 10; ++i)
        args.push_back(Num(i));
    KZRValue result;
    F_CameraSetView(result, nullptr, nullptr, (int)args.size(), args.data());
    EXPECT_EQ(N(Call("camera_get_view_height", {Num(id)})), 4);
    EXPECT_EQ(N(Call("camera_get_view_angle", {Num(id)})), 9);
    EXPECT_EQ(N(Call("camera_get_view_target", {Num(id)})), 10);
    KZErrorCapture errors;
    // The same array with a count of 10 drops only the last argument, which is enough to be
    // refused.
    F_CameraSetView(result, nullptr, nullptr, 10, args.data());
    EXPECT_STREQ(errors.Text(), "camera_set_view() - wrong number of arguments");
}

TEST_F(CameraFunctions, ViewsOutsideZeroToSevenReadViewZeroAndSettersRoundHalvesToEven)
{
    // View 0 gets a value of its own so that reads of views 9 and -1 can be recognised as falling
    // back to it.
    m_room.m_views[0]->m_xport = 11;
    EXPECT_EQ(N(Call("view_get_xport", {Num(9)})), 11);
    EXPECT_EQ(N(Call("view_get_xport", {Num(-1)})), 11);
    // Each row names the field it should change through a member pointer. The halves go to the
    // even neighbour, 2.5 to 2 and 3.5 to 4, and the write to view 8 lands in view 0 like the
    // reads do.
    const struct {
        const char* name;
        double view, value;
        int32_t CViewWZ::*field;
        int32_t stored;
    } cases[] = {
        {"view_set_xport", 0, 2.5, &CViewWZ::m_xport, 2},          {"view_set_yport", 1, 3.5, &CViewWZ::m_yport, 4},
        {"view_set_wport", 8, 100.4, &CViewWZ::m_wport, 100},      {"view_set_camera", 3, 5, &CViewWZ::m_cameraId, 5},
        {"view_set_surface_id", 7, -1, &CViewWZ::m_surfaceId, -1},
    };
    for (const auto& c : cases) {
        const KZRValue result = Call(c.name, {Num(c.view), Num(c.value)});
        EXPECT_EQ(m_room.m_views[c.view < 8 ? (int)c.view : 0]->*c.field, c.stored) << c.name;
        EXPECT_EQ(RV_Kind(&result), (uint32_t)KIND_UNDEFINED) << "the setters write no result";
    }
    // Visibility is a number cut at about one half: 0.6 turns the view on and 0.4 turns it off.
    // Turning it on first makes the second check a real change.
    Call("view_set_visible", {Num(2), Num(0.6)});
    EXPECT_TRUE(m_room.m_views[2]->m_visible);
    EXPECT_EQ(N(Call("view_get_visible", {Num(2)})), 1);
    Call("view_set_visible", {Num(2), Num(0.4)});
    EXPECT_FALSE(m_room.m_views[2]->m_visible);
}

} // namespace
