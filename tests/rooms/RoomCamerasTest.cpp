// Cameras of a running builder game in the new format: every view of a room template has a
// camera, the running room's views get clones of them (new ids, the templates' cameras left as
// they were), a view's camera follows its object, and the outside-view events test the area
// the camera shows; a view ends only the camera it began.
#include "LayerFixtures.h"

#include "gameloop/Instance.h"
#include "rooms/Camera.h"
#include "rooms/RoomDraw.h"
#include "rooms/RoomView.h"

namespace {

// A room 2000 wide whose view 0 (640 x 480) follows obj_a, at x 1000; obj_b instances at x 100
// (inside the view at first) and 1500 (outside) report leaving view 0.
const std::string kGame = R"({"header": {"projectName": "Cameras"},
    "scripts": [{"name": "scr_log", "code": 3}],
    "objects": [{"name": "obj_a"}, )" + LoggingObject("obj_b", {{"other", 40}}) + R"(],
    "rooms": [{"name": "room_a", "width": 2000, "height": 480, "enableViews": true,
               "views": [{"visible": true, "follow": 0}, {"x": 50}],
               "instances": [{"x": 1000, "y": 100, "object": 0}, {"x": 100, "y": 100, "object": 1},
                             {"x": 1500, "y": 100, "object": 1}]}]})";

using RoomCameras = LayerGame;

TEST_F(RoomCameras, ARunningViewFollowsThroughACloneOfItsTemplatesCamera)
{
    Load(kGame);
    CRoom* room = Room_Data(0);
    ASSERT_NE(room, nullptr);
    for (int i = 0; i < ROOM_VIEWS; ++i)
        EXPECT_NE(g_CM.GetCamera(room->m_views[i]->m_cameraId), nullptr) << "view " << i;
    CCamera* templateCamera = g_CM.GetCamera(room->m_views[0]->m_cameraId);
    EXPECT_FLOAT_EQ(g_CM.GetCamera(room->m_views[1]->m_cameraId)->GetViewX(), 50);

    Begin();
    EXPECT_EQ(RoomsLog_Take(), "");
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_b other40 100003");
    const int runningId = Run_Room->m_views[0]->m_cameraId;
    EXPECT_NE(runningId, room->m_views[0]->m_cameraId);
    CCamera* camera = g_CM.GetCamera(runningId);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTargetInstance(), 0);

    // Room drawing updates the view cameras every frame.
    camera->CameraUpdate();
    EXPECT_FLOAT_EQ(camera->GetViewX(), 392) << "1000 + 32 - 640";
    EXPECT_FLOAT_EQ(templateCamera->GetViewX(), 0) << "the template's camera is left alone";
    Frames(1);
    EXPECT_EQ(RoomsLog_Take(), "obj_b other40 100002; obj_b other40 100003")
        << "the view now shows 392..1032";

    // Ending the game destroys the running room and its cameras.
    Run_EndGame();
    EXPECT_EQ(g_CM.GetCamera(runningId), nullptr);
    EXPECT_EQ(g_CM.GetCamera(room->m_views[0]->m_cameraId), templateCamera);
}

TEST_F(RoomCameras, CameraScriptsRunOnTheScriptInstanceWithTheCameraAsCurrentObject)
{
    Load(kGame);
    Begin();
    Frames(1);
    RoomsLog_Take();
    CCamera* camera = g_CM.GetCamera(Run_Room->m_views[0]->m_cameraId);
    ASSERT_NE(camera, nullptr);
    const std::string ran = "script " + std::to_string(camera->GetID()) + " self 0";
    camera->SetBeginScript(0);
    const int object = Current_Object;
    camera->Begin();
    camera->End();
    EXPECT_EQ(RoomsLog_Take(), ran);
    EXPECT_EQ(Current_Object, object) << "the current object is put back";

    camera->SetUpdateScript(0);
    camera->SetViewX(0); // the follow logic would take it back to obj_a
    camera->CameraUpdate();
    EXPECT_EQ(RoomsLog_Take(), ran);
    EXPECT_FLOAT_EQ(camera->GetViewX(), 0) << "the update script replaces the follow logic";

    // Outside a room there is no instance to run scripts on.
    CInstance* scriptInstance = g_CM.GetScriptInstance();
    ASSERT_NE(scriptInstance, nullptr);
    g_CM.EndRoom();
    camera->Begin();
    EXPECT_EQ(RoomsLog_Take(), "");
    g_CM.StartRoom();
}

TEST_F(RoomCameras, AViewEndsOnlyTheCameraItBegan)
{
    // One visible view and no instances: the frame's only scripts are the cameras' end scripts.
    Load(R"({"header": {"projectName": "ViewCameras"}, "scripts": [{"name": "scr_log", "code": 3}],
        "rooms": [{"name": "r", "enableViews": true, "views": [{"visible": true}]}]})");
    Begin();
    Frames(1);
    RoomsLog_Take();
    CCamera* before = g_CM.GetCamera(g_DefaultCameraID);
    CViewWZ* view = Run_Room->m_views[0];
    const int own = view->m_cameraId;
    ASSERT_NE(before, nullptr);
    ASSERT_NE(g_CM.GetCamera(own), nullptr);
    before->SetEndScript(0);
    g_CM.GetCamera(own)->SetEndScript(0);
    const struct {
        const char* what;
        int camera;
        std::string log;
    } cases[] = {
        {"a camera id naming no camera", 987654, ""},
        {"no camera", -1, ""},
        {"its own camera", own, "script " + std::to_string(own) + " self 0"},
    };
    for (const auto& c : cases) {
        view->m_cameraId = c.camera;
        Frames(1);
        EXPECT_EQ(RoomsLog_Take(), c.log) << c.what;
        EXPECT_EQ(g_CM.GetActiveCamera(), nullptr) << c.what;
    }
}

} // namespace
