// The pointer through the window's view table, end to end: motion pushed as platform events
// between ticks of a builder-made game reaches mouse_x and mouse_y and the instances' mouse
// enter and leave events as room positions: scaled from the window onto the room without views,
// and through the camera of a view once room drawing has defined its slot.
#include "InputGame.h"

#include "core/GameFlags.h"
#include "gameloop/Run.h"
#include "platform/GLHost.h"
#include "rooms/Camera.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/RoomView.h"

namespace {

class PointerViews : public InputGame {
protected:
    void SetUp() override
    {
        InputGame::SetUp();
        INITIALIZE_Graphics_Window();
    }
    void TearDown() override
    {
        INITIALIZE_Graphics_Window();
        g_ClientWidth = g_ClientHeight = 0;
        InputGame::TearDown();
    }

    // mouse_x and mouse_y.
    static std::pair<int, int> Mouse() { return {GR_Window_Views_Mouse_Get_X(0), GR_Window_Views_Mouse_Get_Y(0)}; }
};

using Point = std::pair<int, int>;

// A room 1280 x 960 with a 10 x 10 instance at (640, 480) that logs the pointer entering and
// leaving it; view 0 shows the room's (600, 440, 320, 240) in the whole 640 x 480 window.
const std::string kGame = R"({"header": {"projectName": "Pointer", "newFormat": true},
    "objects": [)" + LoggingObject("obj_a", {{"mouse", 10}, {"mouse", 11}}) +
                          R"(],
    "rooms": [{"name": "room0", "width": 1280, "height": 960, "enableViews": true,
               "views": [{"visible": true, "x": 600, "y": 440, "width": 320, "height": 240}],
               "instances": [{"x": 640, "y": 480, "object": 0}]}]})";

TEST_F(PointerViews, ThePointerReachesTheRoomThroughTheWindowAndItsViews)
{
    Start(kGame, [] {
        GiveSprite(0, 10, 10);
        // The client size of a 640 x 480 window (no window is open here).
        g_ClientWidth = 640;
        g_ClientHeight = 480;
    });
    ASSERT_TRUE(g_isTolvar);

    // No view slot defined before the first drawing: the window is scaled onto the room.
    Move(322, 242);
    EXPECT_EQ(Step(), "obj_a event6.10 100001");
    // The step's drawing defined view 0's slot: the point goes through the view's camera.
    ASSERT_EQ(GR_Window_Views_Count(), 1);
    EXPECT_EQ(Mouse(), Point(761, 561));
    EXPECT_EQ(Step(), "obj_a event6.11 100001");
    Move(90, 90);
    EXPECT_EQ(Step(), "obj_a event6.10 100001");
    EXPECT_EQ(Mouse(), Point(645, 485));
}

} // namespace
