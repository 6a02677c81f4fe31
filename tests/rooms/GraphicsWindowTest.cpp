// The window's view table and coordinates: the window colour and caption, slot counting, the
// application surface's letterbox, window points to room points with and without views (the
// higher view winning, rotation past its threshold, cameras in the new format), and empty or
// huge inputs converting nothing or saturating.
#include "gameloop/GameWorld.h"

#include "platform/GLHost.h"
#include "platform/IO.h"
#include "render/Graphics.h"
#include "rooms/Camera.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/RoomView.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// The window size, surface size, mouse position and view table are globals, so the fixture sets
// them before each test and puts them back afterwards; otherwise one test's slots or sizes would
// leak into the next.
class WindowViews : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        INITIALIZE_Graphics_Window();
        g_CM.Clean();
        // Window, application surface and room all measure 640 x 480, so a window point and its
        // room point are equal until a test changes one of the three.
        SetWindow(640, 480, 640, 480, false);
        m_room.m_width = 640;
        m_room.m_height = 480;
    }
    void TearDown() override
    {
        INITIALIZE_Graphics_Window();
        g_CM.Clean();
        SetWindow(0, 0, -1, -1, false);
        g_bUsingAppSurface = true;
        g_isTolvar = false;
        g_MousePosX[0] = g_MousePosY[0] = 0;
        GameWorld::TearDown();
    }

    // The window (client and drawable) and application surface sizes.
    static void SetWindow(int w, int h, int appW, int appH, bool keepAspect)
    {
        g_ClientWidth = g_DeviceWidth = w;
        g_ClientHeight = g_DeviceHeight = h;
        g_ApplicationWidth = appW;
        g_ApplicationHeight = appH;
        g_KeepAspectRatio = keepAspect;
    }
    // Makes room view i visible and defines its slot as room drawing would.
    void ShowView(int i, float px, float py, float pw, float ph, float vx, float vy, float vw, float vh,
                  float angle = 0, int camera = -1)
    {
        // The room's view and the window's slot are separate records. The mouse lookup depends on
        // both: the room side supplies visibility and the surface id, the slot supplies the
        // rectangles, angle and camera.
        m_room.m_enableViews = true;
        CViewWZ* v = m_room.m_views[i];
        v->m_visible = true;
        v->m_cameraId = camera;
        GR_Window_View_Define(i, px, py, pw, ph, vx, vy, vw, vh, angle, -1, camera);
    }
    // The room point under the mouse at (x, y), as mouse_x and mouse_y read it.
    static std::pair<int, int> Mouse(int x, int y)
    {
        // The getters take no coordinates but read the position stored for mouse 0, so it must be
        // written before they are called.
        g_MousePosX[0] = x;
        g_MousePosY[0] = y;
        return {GR_Window_Views_Mouse_Get_X(0), GR_Window_Views_Mouse_Get_Y(0)};
    }
};

using Point = std::pair<int, int>;

TEST_F(WindowViews, TheWindowColourIsKeptOpaque)
{
    // The alpha byte 0x80 is dropped from the colour read back, while the colour used outside the
    // views gets 0xFF in its place.
    GR_Window_Set_Color(0x80123456);
    EXPECT_EQ(GR_Window_Get_Color(), 0x123456u);
    EXPECT_EQ(g_OutsideViewColour, 0xFF123456u);
}

TEST_F(WindowViews, ANullCaptionIsStoredEmpty)
{
    GR_Window_Set_Caption("Room A", false);
    EXPECT_STREQ(GR_Window_Get_Caption(), "Room A");
    // Passing null after a real caption shows that the old text is replaced and not merely left
    // alone.
    GR_Window_Set_Caption(nullptr, false);
    EXPECT_STREQ(GR_Window_Get_Caption(), "");
}

TEST_F(WindowViews, ASlotDefinedTwiceCountsOnce)
{
    GR_Window_View_Define(3, 0, 0, 1, 1, 0, 0, 1, 1, 0, -1, -1);
    GR_Window_View_Define(3, 0, 0, 2, 2, 0, 0, 2, 2, 0, -1, -1);
    // Slot 32 lies past the end of the table, so this call adds nothing and the count stays at the
    // one slot defined above, which holds the second definition's values.
    GR_Window_View_Define(32, 0, 0, 2, 2, 0, 0, 2, 2, 0, -1, -1);
    EXPECT_EQ(GR_Window_Views_Count(), 1);
    EXPECT_FLOAT_EQ(_views[3].portW, 2);
    GR_Window_View_UnDefine(3);
    // Undefining a slot that is already free, or a negative one, must not lower the count again,
    // or it would fall below zero.
    GR_Window_View_UnDefine(3);
    GR_Window_View_UnDefine(-1);
    EXPECT_EQ(GR_Window_Views_Count(), 0);
}

TEST_F(WindowViews, TheApplicationSurfaceIsPillarboxedOrLetterboxed)
{
    struct Case {
        int w, h;
        bool keep, usingSurface;
        int x0, y0, x1, y1;
    };
    // The surface is 4:3. At 720 high it is 960 wide, leaving (1280 - 960) / 2 = 160 on each side;
    // at 640 wide it is 480 high, leaving (720 - 480) / 2 = 120 above and below. With the aspect
    // ratio not kept, or the surface not in use, the whole window is covered.
    const Case cases[] = {
        {1280, 720, true, true, 160, 0, 1120, 720},
        {640, 720, true, true, 0, 120, 640, 600},
        {1280, 720, false, true, 0, 0, 1280, 720},
        {1280, 720, true, false, 0, 0, 1280, 720},
    };
    for (const Case& c : cases) {
        SetWindow(c.w, c.h, 640, 480, c.keep);
        g_bUsingAppSurface = c.usingSurface;
        int x0, y0, x1, y1;
        Get_FullScreenOffset(x0, y0, x1, y1);
        EXPECT_EQ(x0, c.x0) << c.w << " " << c.keep << " " << c.usingSurface;
        EXPECT_EQ(y0, c.y0);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(y1, c.y1);
    }
}

TEST_F(WindowViews, WithoutViewsTheWindowMapsOntoTheRoom)
{
    m_room.m_width = 1280;
    m_room.m_height = 960;
    EXPECT_EQ(Mouse(320, 240), Point(640, 480)) << "the window's middle is the room's middle";
    // The pillarboxed surface spans x 160..1120 of a 1280 x 720 window.
    SetWindow(1280, 720, 640, 480, true);
    // Positions count from the bar's inner edge: x 160 becomes 0, and y 360 of 720 becomes 480 of
    // 960. The right edge, (1120 - 160) / 960 * 1280, gives 1280 itself and is not clamped to the
    // last pixel.
    EXPECT_EQ(Mouse(160, 360), Point(0, 480));
    EXPECT_EQ(Mouse(1120, 0), Point(1280, 0));

    // A mouse number outside the table reads as 0, even though mouse 0 is at x 1120 here.
    EXPECT_EQ(GR_Window_Views_Mouse_Get_X(10), 0);
    EXPECT_EQ(GR_Window_Views_Mouse_Get_Y(-1), 0);
    Run_Room = nullptr;
    EXPECT_EQ(Mouse(7, 9), Point(7, 9)) << "without a room the window position";
}

TEST_F(WindowViews, WhereViewsOverlapTheHigherOneWins)
{
    ShowView(0, 0, 0, 640, 480, 0, 0, 640, 480);
    // View 1 covers the upper left quarter of the window at scale 1, so (100, 100) becomes 1000 +
    // 100 on each axis, while (400, 300) falls outside it and belongs to view 0. A point in no
    // port gives the id -1.
    ShowView(1, 0, 0, 320, 240, 1000, 1000, 320, 240);
    EXPECT_EQ(Mouse(100, 100), Point(1100, 1100));
    EXPECT_EQ(GR_Window_Views_Get_ID(100, 100), 1);
    EXPECT_EQ(Mouse(400, 300), Point(400, 300));
    EXPECT_EQ(GR_Window_Views_Get_ID(400, 300), 0);
    EXPECT_EQ(GR_Window_Views_Get_ID(700, 300), -1);

    m_room.m_views[1]->m_surfaceId = 4;
    EXPECT_EQ(Mouse(100, 100), Point(100, 100)) << "a view drawn into a surface is not under the mouse";
    // The surface is cleared again so that the next check depends on visibility alone.
    m_room.m_views[1]->m_surfaceId = -1;
    m_room.m_views[1]->m_visible = false;
    EXPECT_EQ(GR_Window_Views_Get_ID(100, 100), 0);
}

TEST_F(WindowViews, AViewTurnsPointsOnlyPastItsAngleThreshold)
{
    ShowView(0, 0, 0, 640, 480, 0, 0, 640, 480, 0.00005f);
    EXPECT_EQ(Mouse(100, 50), Point(100, 50));
    ShowView(0, 0, 0, 640, 480, 0, 0, 640, 480, 0.5f);
    // About the centre (320, 240) the point lies at (-220, -190). Half a degree has a sine of
    // about 0.0087, which moves it to about (-218.3, -191.9), so the result rounds to (102, 48).
    EXPECT_EQ(Mouse(100, 50), Point(102, 48));

    // Back into the window: the same turn the other way, about the port's centre.
    int wx, wy;
    GR_Window_View_Convert_World(0, 102, 48, wx, wy);
    EXPECT_EQ(Point(wx, wy), Point(100, 50));
}

TEST_F(WindowViews, NewFormatViewsConvertThroughTheirCameras)
{
    g_isTolvar = true;
    CCamera* camera = g_CM.CreateCamera();
    camera->SetViewX(100);
    camera->SetViewY(200);
    camera->SetViewWidth(320);
    camera->SetViewHeight(240);
    // The camera looks at the centre of its view: 100 + 320 / 2 = 260 and 200 + 240 / 2 = 320.
    camera->Build2DView(260, 320);
    ShowView(0, 0, 0, 640, 480, 100, 200, 320, 240, 0, camera->GetID());
    // Whole pixels stay whole: a single-precision inverse gave (260, 319) and (100, 199).
    EXPECT_EQ(Mouse(320, 240), Point(260, 320));
    EXPECT_EQ(Mouse(0, 0), Point(100, 200));
    // The port is twice the size of the view, so window distances are halved: 100 + 2 / 2 and 200
    // + 6 / 2. Going back doubles them: (260 - 100) * 2 = 320.
    EXPECT_EQ(Mouse(2, 6), Point(101, 203));
    int wx, wy;
    GR_Window_View_Convert_World(0, 260, 320, wx, wy);
    EXPECT_EQ(Point(wx, wy), Point(320, 240));

    // No camera has the id 999. View 1 covers the same port as view 0 and wins, so the result
    // comes from the slot with the missing camera.
    ShowView(1, 0, 0, 640, 480, 0, 0, 640, 480, 0, 999);
    EXPECT_EQ(Mouse(10, 20), Point(10, 20)) << "a slot without a camera gives the point in its port";
}

TEST_F(WindowViews, EmptySizesConvertNothingAndHugeValuesSaturate)
{
    g_MousePosX[0] = 30;
    g_MousePosY[0] = 40;
    // This getter takes a view slot, unlike the one used by Mouse, which takes a mouse number and
    // finds the view itself.
    EXPECT_EQ(GR_Window_View_Mouse_Get_X(5), 30) << "an undefined slot gives the unconverted point";
    EXPECT_EQ(GR_Window_View_Mouse_Get_Y(5), 40);
    ShowView(0, 0, 0, 0, 480, 0, 0, 640, 480);
    EXPECT_EQ(GR_Window_View_Mouse_Get_X(0), 30) << "an empty port";
    ShowView(0, 0, 0, 640, 480, 0, 0, 640, 480);
    SetWindow(0, 0, 640, 480, false);
    EXPECT_EQ(Mouse(30, 40), Point(30, 40)) << "an empty client";

    int wx, wy;
    // A value too large for an int stops at its limit, and NaN becomes 0.
    GR_Window_View_Convert_World(0, 1e30f, NAN, wx, wy);
    EXPECT_EQ(wx, INT_MAX);
    EXPECT_EQ(wy, 0);
    ShowView(0, 0, 0, 640, 480, 0, 0, 0, 480);
    GR_Window_View_Convert_World(0, 12.5f, 13.5f, wx, wy);
    EXPECT_EQ(Point(wx, wy), Point(12, 14)) << "an empty view: the point rounded, halves to even";
}

} // namespace
