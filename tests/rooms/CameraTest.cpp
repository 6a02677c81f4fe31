// Cameras: the follow rule (borders, speeds, the room's edges), the view rebuilt only when a
// script changed it, the active camera, lookups after destruction, the matrices handed to the
// renderer, and the saved camera list (ids kept, later ids above them, bad lists refused).
#include "SavedBytes.h"
#include "gameloop/GameWorld.h"
#include "support/FakeGL.h"
#include "support/RenderCore.h"
#include "support/Values.h"

#include "containers/Buffer.h"
#include "render/Display.h"
#include "rooms/Camera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The cameras live in the global manager g_CM, so it is emptied on both sides of a test. Cleaning
// also restarts the numbering, which lets tests count on the first camera having id 0.
class Cameras : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        g_CM.Clean();
    }
    void TearDown() override
    {
        g_CM.Clean();
        GameWorld::TearDown();
    }

    // A 2D camera over (x, y, w, h).
    static CCamera* MakeCamera(float x, float y, float w, float h)
    {
        // The setters only store the rectangle and do not touch the matrices. The view therefore
        // has to be built last, around the centre of the rectangle, or the camera position would
        // not match.
        CCamera* c = g_CM.CreateCamera();
        c->SetViewX(x);
        c->SetViewY(y);
        c->SetViewWidth(w);
        c->SetViewHeight(h);
        c->Build2DView(x + w * 0.5f, y + h * 0.5f);
        return c;
    }
};

TEST_F(Cameras, FollowKeepsTheInstanceInsideTheBorderWithinSpeedAndRoom)
{
    // Each case changes one thing against the first. The limits apply in the order shown by the
    // results: the border gives the wanted x, the speed shortens the step, and the room's edge has
    // the last word.
    struct Case {
        float border, speed;
        int roomWidth;
        float x;
    };
    // A 640-wide camera at x 0 following an instance at x 1000.
    const Case cases[] = {
        {32, -1, 2000, 392},  // 1000 + 32 - 640
        {32, 8, 2000, 8},     // at most 8 pixels a step
        {400, -1, 2000, 680}, // a border past half the view centres the instance
        {32, -1, 300, -340},  // the room's far edge wins: a view wider than the room starts left of it
    };
    const int object = MakeObject();
    // The fraction is there on purpose: the expected 392 comes from 1000, so the instance's
    // position counts in whole pixels.
    CInstance* inst = m_room.AddInstance(1000.75f, 100, object);
    for (const Case& c : cases) {
        m_room.m_width = c.roomWidth;
        m_room.m_height = 1000;
        // A new camera for each case, so every follow starts from x 0 and the 8-pixel step is not
        // added to an earlier one.
        CCamera* camera = MakeCamera(0, 0, 640, 480);
        camera->SetViewBorderX(c.border);
        camera->SetViewSpeedX(c.speed);
        // A speed of -1 means no limit, so the camera may jump all the way in one update.
        camera->SetViewSpeedY(-1);
        camera->SetTargetInstance(inst->i_id);
        camera->CameraUpdate();
        EXPECT_FLOAT_EQ(camera->GetViewX(), c.x) << c.border << " " << c.speed << " " << c.roomWidth;
        EXPECT_FLOAT_EQ(camera->GetCamPos().x, c.x + 320) << "the view is rebuilt around the new rectangle";
    }
}

TEST_F(Cameras, AnObjectTargetFollowsItsFirstLiveInstance)
{
    const int object = MakeObject();
    // The room is far wider than the positions used, so its edges cannot change the result.
    m_room.m_width = m_room.m_height = 5000;
    CInstance* first = m_room.AddInstance(2000, 0, object);
    m_room.AddInstance(3000, 0, object);
    // The deactivated instance comes first and would give 2000 - 100 = 1900. Skipping it leaves
    // the one at 3000, and 3000 + 0 - 100 = 2900.
    first->i_deactivated = true;
    CCamera* camera = MakeCamera(0, 0, 100, 100);
    camera->SetViewSpeedX(-1);
    camera->SetViewBorderX(0);
    // The target may be an object index as well as an instance id; the other follow test passes an
    // instance id.
    camera->SetTargetInstance(object);
    camera->CameraUpdate();
    EXPECT_FLOAT_EQ(camera->GetViewX(), 2900);

    CCamera* gone = MakeCamera(7, 0, 100, 100);
    gone->SetTargetInstance(123456);
    gone->CameraUpdate();
    EXPECT_FLOAT_EQ(gone->GetViewX(), 7) << "a missing target leaves the camera where it is";
}

TEST_F(Cameras, WithoutATargetOnlyAChangedViewIsRebuilt)
{
    CCamera* camera = MakeCamera(0, 0, 100, 100);
    // Setting x directly does not mark the view dirty, so the update leaves the eye at 0 + 50.
    // Only after the flag is set does it move to 500 + 50.
    camera->SetViewX(500);
    camera->CameraUpdate();
    EXPECT_FLOAT_EQ(camera->GetCamPos().x, 50) << "a clean view stays as built";
    camera->SetViewDirty(true);
    camera->CameraUpdate();
    EXPECT_FLOAT_EQ(camera->GetCamPos().x, 550);
}

TEST_F(Cameras, TheActiveCameraAndLookupsById)
{
    CCamera* a = g_CM.CreateCamera();
    CCamera* b = g_CM.CreateCamera();
    CCamera* c = g_CM.CreateCamera();
    EXPECT_EQ(a->GetID(), 0);
    EXPECT_EQ(c->GetID(), 2);

    // Three outcomes for the active camera: a known id selects it, an unknown id is ignored, and
    // -1 clears it.
    g_CM.SetActiveCamera(b->GetID());
    EXPECT_EQ(g_CM.GetActiveCamera(), b);
    g_CM.SetActiveCamera(99);
    EXPECT_EQ(g_CM.GetActiveCamera(), b) << "an unknown id keeps the active camera";
    g_CM.SetActiveCamera(-1);
    EXPECT_EQ(g_CM.GetActiveCamera(), nullptr);

    g_CM.SetActiveCamera(b->GetID());
    g_CM.DestroyCamera(b->GetID());
    EXPECT_EQ(g_CM.GetActiveCamera(), nullptr) << "destroying the active camera leaves none";
    EXPECT_EQ(g_CM.GetCamera(1), nullptr);
    // After id 1 is destroyed the list holds ids 0 and 2. Lookups go by id and not by place in the
    // list, so id 2 must still find the same camera.
    EXPECT_EQ(g_CM.GetCamera(2), c) << "the gap is closed";
    EXPECT_EQ(g_CM.GetCamera(0), a);
    EXPECT_EQ(g_CM.CloneCamera(1), nullptr);
    g_CM.DestroyCamera(1); // unknown: nothing
    EXPECT_EQ(g_CM.GetCameraCount(), 2);
    EXPECT_EQ(g_CM.CreateCamera()->GetID(), 3) << "ids are never reused";
}

TEST_F(Cameras, AViewRecordMakesAFollowing2DCameraAndAClonesCopiesIt)
{
    // The record gives the room rectangle at (10, 20) with size 320 x 240, so the eye is expected
    // at 10 + 160 = 170 and 20 + 120 = 140. Borders, speeds and the target to follow come from the
    // last five values.
    const KZRoomView record = {1, 10, 20, 320, 240, 0, 0, 640, 480, 16, 24, -1, 4, 7};
    CCamera* camera = g_CM.CreateCameraFromView(&record);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->Is2D());
    EXPECT_FLOAT_EQ(camera->GetViewSpeedX(), -1);
    EXPECT_FLOAT_EQ(camera->GetViewBorderY(), 24);
    EXPECT_EQ(camera->GetTargetInstance(), 7);
    EXPECT_FLOAT_EQ(camera->GetCamPos().x, 170);
    EXPECT_FLOAT_EQ(camera->GetCamPos().y, 140);
    EXPECT_EQ(g_CM.CreateCameraFromView(nullptr), nullptr);

    camera->SetBeginScript(3);
    // The source is marked dirty just before cloning to show that the clone starts clean, while
    // its script and matrices match.
    camera->SetViewDirty(true);
    CCamera* clone = g_CM.CloneCamera(camera->GetID());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetID(), camera->GetID());
    EXPECT_EQ(clone->GetBeginScript(), 3);
    EXPECT_FALSE(clone->IsViewDirty());
    for (int k = 0; k < 16; ++k)
        EXPECT_FLOAT_EQ(clone->GetInvViewProjMat().m[k], camera->GetInvViewProjMat().m[k]) << k;
}

TEST_F(Cameras, TheViewAreaIsTheUnrotatedRectangleWithItsAngleTurnedBack)
{
    // The area is listed as it should come back: left, top, width, height, angle. The angle is the
    // camera's taken from 360, so 30 gives 330 and 270 gives 90.
    struct Case {
        float w, h, angle;
        bool perspective;
        SCameraArea area;
    };
    const Case cases[] = {
        {640, 480, 0, false, {100, 50, 640, 480, 0}},
        {640, 480, 30, false, {100, 50, 640, 480, 330}}, // measured the other way round
        {640, 480, 270, false, {100, 50, 640, 480, 90}},
        {640, 480, 30, true, {0, 0, 2000, 1000, 0}}, // perspective: the whole room
    };
    // The room size matters only to the perspective case, which answers with the whole room
    // instead of the camera's rectangle.
    m_room.m_width = 2000;
    m_room.m_height = 1000;
    for (const Case& c : cases) {
        CCamera* camera = MakeCamera(100, 50, c.w, c.h);
        // The angle has to be set before the view is built, because building is what puts it into
        // the matrices.
        camera->SetViewAngle(c.angle);
        if (c.perspective)
            camera->Build3DView(100 + c.w * 0.5f, 50 + c.h * 0.5f);
        else
            camera->Build2DView(100 + c.w * 0.5f, 50 + c.h * 0.5f);
        const SCameraArea a = camera->GetViewArea();
        // Walks the area as five floats in a row, so it depends on x, y, w, h and angle staying in
        // that order with nothing between them.
        const float* got = &a.x;
        const float* want = &c.area.x;
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(got[k], want[k], 0.01f) << c.w << "x" << c.h << " at " << c.angle << ": " << k;
    }

    // A projection flattening y leaves the product singular: no height, and no angle from it.
    CCamera* flat = MakeCamera(0, 0, 640, 480);
    // Works on a copy and zeroes the y scale, then hands it back. Without an inverse the area must
    // fall back to zeros and not to infinities or NaN.
    kzMatrix projection = flat->GetProjMat();
    projection.m[5] = 0.0f;
    flat->SetProjMat(projection);
    EXPECT_EQ(flat->GetViewArea().h, 0.0f);
    EXPECT_EQ(flat->GetViewArea().angle, 0.0f);
}

// Adds a running render core to the camera tests, because ApplyMatrices writes to the renderer's
// state. Teardown goes in the reverse order, and the fake GL, being a member, outlives both steps.
class CameraMatrices : public Cameras {
protected:
    void SetUp() override
    {
        Cameras::SetUp();
        StartRenderCore();
    }
    void TearDown() override
    {
        // A test may leave the target set to a surface, so the window value 1 is put back for
        // whatever runs next.
        g_RenderTargetActive = 1;
        StopRenderCore();
        Cameras::TearDown();
    }

    FakeGL gl;
};

TEST_F(CameraMatrices, TheProjectionIsFlippedForTheWindowButNotForASurface)
{
    CCamera* camera = MakeCamera(0, 0, 640, 480);
    const kzMatrix projection = camera->GetProjMat();
    // The window comes first on purpose: if the flip were written into the camera's own
    // projection, the surface pass would then find the signs wrong.
    for (int target : {1, -1}) {
        g_RenderTargetActive = target;
        camera->ApplyMatrices();
        for (int k = 0; k < 16; ++k) {
            // Entries 1, 5, 9 and 13 are the ones that produce the output's y, so negating them
            // turns the picture upside down and leaves x and depth alone.
            const float flip = target == 1 && k % 4 == 1 ? -1.0f : 1.0f;
            EXPECT_FLOAT_EQ(Graphics::m_CurrentMatrix[eMatrix_Projection].m[k], projection.m[k] * flip)
                << target << " " << k;
            EXPECT_FLOAT_EQ(Graphics::m_CurrentMatrix[eMatrix_View].m[k], camera->GetViewMat().m[k]);
        }
    }
}

TEST_F(CameraMatrices, ATurnedCameraHandsTheRendererItsAreaAndTheRoomItCovers)
{
    CCamera* camera = MakeCamera(100, 50, 640, 480);
    camera->SetViewAngle(30);
    // The centre of the rectangle: 100 + 320 = 420 and 50 + 240 = 290.
    camera->Build2DView(420, 290);
    camera->ApplyMatrices();
    const float area[] = {g_ViewAreaX, g_ViewAreaY, g_ViewAreaW, g_ViewAreaH, g_ViewAreaA};
    const float want[] = {100, 50, 640, 480, 330};
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(area[k], want[k], 0.01f) << k;
    // The box around the turned rectangle: 794.3 x 735.7 about its centre (420, 290).
    EXPECT_EQ(g_roomExtents.left, 22);
    // Half of 735.7 is 367.85, and 290 - 367.85 = -77.85, stored as -77: the extents are cut
    // toward zero, not rounded down. The right edge, 420 + 397.13 = 817.13, becomes 817 in the
    // same way.
    EXPECT_EQ(g_roomExtents.top, -77);
    EXPECT_EQ(g_roomExtents.right, 817);
    EXPECT_EQ(g_roomExtents.bottom, 657);
}

class CameraLists : public Cameras {
protected:
    // The list saved in a buffer of its own, cut to `size` bytes (all: -1), at position 0.
    IBuffer* Saved(int size = -1)
    {
        // The buffer starts at 16 bytes and grows as the list is written, so the size needed does
        // not have to be known.
        Buffer_Standard whole(16, eBuffer_Format_Grow, 1);
        g_CM.Serialize(&whole);
        m_buffer = SavedCopy(whole, size);
        return m_buffer.get();
    }

    // Owns the last saved copy. The pointer Saved() returns is valid only until the next call or
    // the end of the test.
    std::unique_ptr<IBuffer> m_buffer;
};

TEST_F(CameraLists, ThreeCamerasComeBackWithTheirIdsAndANewOneIsNumberedAboveThem)
{
    // Each camera's x and target are derived from its id, so a restored record attached to the
    // wrong id would be noticed.
    for (int i = 0; i < 5; ++i)
        MakeCamera((float)i, 0, 100, 50)->SetTargetInstance(100000 + i);
    g_CM.DestroyCamera(0);
    g_CM.DestroyCamera(2);
    IBuffer* saved = Saved();

    g_CM.Clean();
    // This camera takes id 0 and is not in the saved list. A count of 3 afterwards shows that
    // loading replaces the cameras and does not add to them.
    MakeCamera(0, 0, 1, 1);
    ASSERT_TRUE(g_CM.DeSerialize(saved));
    ASSERT_EQ(g_CM.GetCameraCount(), 3);
    for (int id : {1, 3, 4}) {
        CCamera* c = g_CM.GetCamera(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_FLOAT_EQ(c->GetViewX(), (float)id);
        EXPECT_EQ(c->GetTargetInstance(), 100000 + id);
        EXPECT_FLOAT_EQ(c->GetCamPos().x, (float)id + 50);
    }
    // The highest restored id is 4, so the next is 5. Numbering on from the camera made after
    // Clean would collide with the restored ids.
    EXPECT_EQ(g_CM.CreateCamera()->GetID(), 5) << "the counter was raised past the restored ids";
}

TEST_F(CameraLists, AListCutShortOrRepeatingAnIdChangesNothing)
{
    MakeCamera(1, 0, 10, 10);
    MakeCamera(2, 0, 10, 10);
    Buffer_Standard whole(16, eBuffer_Format_Grow, 1);
    g_CM.Serialize(&whole);
    const int size = whole.m_UsedSize;
    // The cuts fall before any data, inside the first 4-byte word, after the first record's
    // presence word, halfway, and one byte from the end. The cameras are checked after each one,
    // since a failed load must not have replaced any of them.
    for (int cut : {0, 3, 8, size / 2, size - 1}) {
        EXPECT_FALSE(g_CM.DeSerialize(Saved(cut))) << cut;
        EXPECT_EQ(g_CM.GetCameraCount(), 2) << cut;
        EXPECT_NE(g_CM.GetCamera(1), nullptr) << cut;
    }

    // Both records saying id 0.
    IBuffer* twice = Saved();
    // The list is a 4-byte word followed by two records of equal length, so the second starts at 4
    // + (size - 4) / 2, and 4 more bytes skip its presence word.
    const int second = 4 + (size - 4) / 2 + 4; // the second record's id, after its presence word
    KZRValue zero = Num(0);
    twice->Poke(second, eBuffer_S32, &zero);
    EXPECT_FALSE(g_CM.DeSerialize(twice));
    // The list in memory is still the old one: id 1 exists and keeps its x of 2.
    EXPECT_EQ(g_CM.GetCamera(1)->GetViewX(), 2.0f);
}

} // namespace
