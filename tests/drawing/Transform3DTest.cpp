// 3D mode and the world transform: the world-matrix edits as points come out of them, the
// stack of 51 saved matrices, the mode switch flushing only on a change, and the orthographic
// room setup on the window and on a render target.
#include "render/FakeGLTest.h"

#include "assets/Sprite.h"
#include "render/Draw3D.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "render/RenderTarget.h"

#include <cmath>
#include <functional>

namespace {

// Mode, matrix stack and cull flag are globals that outlive a test, so the fixture puts them back
// after each one.
class Transform3D : public FakeGLTest {
protected:
    void TearDown() override
    {
        // A change of mode flushes the pending batch, so this comes before the base class's
        // teardown.
        GR_3D_Set_Mode(false);
        GR_3D_Transform_Stack_Clear();
        CSprite::ms_ignoreCull = false;
        FakeGLTest::TearDown();
    }
    // Room point p through world x view x projection, divided by w.
    static kzVector3 Project(float x, float y, float z)
    {
        // Points are row vectors: the translation sits in m[12] to m[14], and each result
        // coordinate sums every fourth element, such as m[0], m[4], m[8] and m[12] for x.
        const float* m = Graphics::m_CurrentMatrix[eMatrix_WorldViewProjection].m;
        const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
        return {(m[0] * x + m[4] * y + m[8] * z + m[12]) / w, (m[1] * x + m[5] * y + m[9] * z + m[13]) / w,
                (m[2] * x + m[6] * y + m[10] * z + m[14]) / w};
    }
};

// The tolerance is 1e-6 for wanted values up to 1 and grows with larger ones, as float precision
// does: a wanted 22 may be off by 2.2e-5.
void ExpectPoint(kzVector3 got, kzVector3 want, const char* what)
{
    for (auto [g, w] : {std::pair{got.x, want.x}, {got.y, want.y}, {got.z, want.z}})
        EXPECT_NEAR(g, w, 1e-6 * std::max(1.0f, std::fabs(w))) << what;
}

TEST_F(Transform3D, WorldEditsTransformPointsAsRowVectors)
{
    // The factor turns degrees into radians. For the input (1, 2, 3) the two cases that turn by 30
    // about z expect x = 0.866 + 2 * 0.5 = 1.866 and y = -0.5 + 2 * 0.866 = 1.232. Axis (0, 0, 2)
    // must give the same as plain z, so the axis length must not scale the result.
    const float c30 = std::cos(30.0f * 0.017453292f), s30 = std::sin(30.0f * 0.017453292f);
    const struct {
        const char* what;
        std::function<void()> edit;
        kzVector3 in, out;
    } cases[] = {
        {"rotation z 90", [] { GR_3D_Transform_Set_Rotation_Z(90); }, {1, 0, 0}, {0, -1, 0}},
        {"rotation x 90", [] { GR_3D_Transform_Set_Rotation_X(90); }, {0, 1, 0}, {0, 0, -1}},
        {"rotation y 90", [] { GR_3D_Transform_Set_Rotation_Y(90); }, {0, 0, 1}, {-1, 0, 0}},
        {"translation then added scaling scales the translation too",
         [] {
             // An added edit applies after what the world already does: (1 + 10) * 2 = 22. Applied
             // before it, the result would be 1 * 2 + 10 = 12.
             GR_3D_Transform_Set_Translation(10, 0, 0);
             GR_3D_Transform_Add_Scaling(2, 2, 2);
         },
         {1, 0, 0},
         {22, 0, 0}},
        {"rotation then added translation moves the rotated point",
         [] {
             // The point turns to (0, -1, 0) first and then moves to (5, -1, 0). In the other
             // order it would move to (6, 0, 0) and turn to (0, -6, 0).
             GR_3D_Transform_Set_Rotation_Z(90);
             GR_3D_Transform_Add_Translation(5, 0, 0);
         },
         {1, 0, 0},
         {5, -1, 0}},
        {"axis (0, 0, 2) by 30 is z by 30", [] { GR_3D_Transform_Set_Rotation_Axis(0, 0, 2, 30); }, {1, 2, 3},
         {c30 + 2 * s30, -s30 + 2 * c30, 3}},
        {"z by 30 for comparison", [] { GR_3D_Transform_Set_Rotation_Z(30); }, {1, 2, 3},
         {c30 + 2 * s30, -s30 + 2 * c30, 3}},
        {"a zero axis gives the identity", [] { GR_3D_Transform_Set_Rotation_Axis(0, 0, 0, 30); }, {1, 2, 3}, {1, 2, 3}},
        {"added zero axis keeps the world",
         [] {
             // Setting a zero axis replaces the world with the identity, but adding one must leave
             // the translation by (1, 1, 1) in force.
             GR_3D_Transform_Set_Translation(1, 1, 1);
             GR_3D_Transform_Add_Rotation_Axis(0, 0, 0, 45);
         },
         {1, 2, 3},
         {2, 3, 4}},
        {"identity", [] { GR_3D_Transform_Set_Identity(); }, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        // Each edit begins with a Set call, which must drop this scaling. If it were kept, the
        // identity case would give (7, 14, 21) instead of (1, 2, 3).
        GR_3D_Transform_Set_Scaling(7, 7, 7); // something to replace
        c.edit();
        // GR_3D_TransformVertex writes the result back into its arguments, so it gets a copy of
        // the input.
        kzVector3 p = c.in;
        GR_3D_TransformVertex(p.x, p.y, p.z);
        ExpectPoint(p, c.out, c.what);
    }
}

TEST_F(Transform3D, TheStackHoldsFiftyOneMatrices)
{
    // On an empty stack pop, top and discard all answer false instead of reading an entry.
    EXPECT_TRUE(GR_3D_Transform_Stack_Empty());
    EXPECT_FALSE(GR_3D_Transform_Stack_Pop());
    EXPECT_FALSE(GR_3D_Transform_Stack_Top());
    EXPECT_FALSE(GR_3D_Transform_Stack_Discard());
    // Entry i holds a translation by i, so m[12] of a restored world tells which entry it came
    // from.
    for (int i = 0; i < 51; ++i) {
        GR_3D_Transform_Set_Translation((float)i, 0, 0);
        EXPECT_TRUE(GR_3D_Transform_Stack_Push()) << i;
    }
    GR_3D_Transform_Set_Translation(99, 0, 0);
    EXPECT_FALSE(GR_3D_Transform_Stack_Push());
    // mstacktop is the index of the top entry, not a count: 51 entries give 50.
    EXPECT_EQ(mstacktop, 50);
    EXPECT_EQ(Graphics::m_CurrentMatrix[eMatrix_World].m[12], 99) << "a refused push changes nothing";

    EXPECT_TRUE(GR_3D_Transform_Stack_Top());
    EXPECT_EQ(Graphics::m_CurrentMatrix[eMatrix_World].m[12], 50);
    EXPECT_EQ(mstacktop, 50) << "top keeps the entry";
    // Discard drops entry 50 without loading it. The identity set next makes sure that the 49 read
    // below can only come from the pop.
    EXPECT_TRUE(GR_3D_Transform_Stack_Discard());
    GR_3D_Transform_Set_Identity();
    EXPECT_TRUE(GR_3D_Transform_Stack_Pop());
    EXPECT_EQ(Graphics::m_CurrentMatrix[eMatrix_World].m[12], 49);
    EXPECT_EQ(mstacktop, 48);
    GR_3D_Transform_Stack_Clear();
    EXPECT_TRUE(GR_3D_Transform_Stack_Empty());
    EXPECT_FALSE(GR_3D_Transform_Stack_Pop());
    EXPECT_EQ(Graphics::m_CurrentMatrix[eMatrix_World].m[12], 49) << "a refused pop leaves the world";
}

TEST_F(Transform3D, SwitchingModeFlushesOnlyWhenItChanges)
{
    // The depth setting is a global of its own that the fixture does not restore, so the test
    // saves it and puts it back at the end.
    const bool zbuffer = set_zbuffer;
    SetZBuffer(true);
    // Allocating vertices opens a batch, and g_LastPrimType then holds its type. The value -1
    // means that no batch is open, which is how the test sees a flush.
    ASSERT_NE(Graphics::AllocVerts(ePrim_TriangleList, nullptr, 24, 3), nullptr);
    EXPECT_TRUE(GR_3D_Set_Mode(true));
    EXPECT_EQ(g_LastPrimType, -1) << "the batch was flushed";
    EXPECT_TRUE(set_perspective);
    EXPECT_EQ(g_States.GetRenderState(eRS_ZEnable), 1u) << "the depth request takes effect in 3D mode";

    ASSERT_NE(Graphics::AllocVerts(ePrim_TriangleList, nullptr, 24, 3), nullptr);
    EXPECT_TRUE(GR_3D_Set_Mode(true));
    EXPECT_EQ(g_LastPrimType, ePrim_TriangleList) << "on twice: no second flush";

    // The batch from the repeated switch is still open, so leaving 3D mode has something to flush.
    // Depth testing goes off although the request made by SetZBuffer(true) still stands.
    EXPECT_TRUE(GR_3D_Set_Mode(false));
    EXPECT_EQ(g_LastPrimType, -1);
    EXPECT_FALSE(set_perspective);
    EXPECT_EQ(g_States.GetRenderState(eRS_ZEnable), 0u);
    SetZBuffer(zbuffer);
    set_perspective = true;
}

TEST_F(Transform3D, TheOrthographicRoomSetupPutsTheRoomOnTheViewTheRightWayUp)
{
    const struct {
        int target;
        // Expected view positions of the room corners (0, 0) and (640, 480). The two target values
        // differ in the sign of y; z is not compared.
        kzVector3 topLeft, bottomRight;
    } cases[] = {
        {1, {-1, 1, 0}, {1, -1, 0}},
        {-1, {-1, -1, 0}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        // The flip is built into the projection, so the target value must be set before
        // GR_3D_Projection_Ortho is called.
        g_RenderTargetActive = c.target;
        GR_3D_Projection_Ortho(0, 0, 640, 480, 0);
        const kzVector3 tl = Project(0, 0, 0), br = Project(640, 480, 0);
        EXPECT_NEAR(tl.x, c.topLeft.x, 1e-5) << c.target;
        EXPECT_NEAR(tl.y, c.topLeft.y, 1e-5) << c.target;
        EXPECT_NEAR(br.x, c.bottomRight.x, 1e-5) << c.target;
        EXPECT_NEAR(br.y, c.bottomRight.y, 1e-5) << c.target;
        EXPECT_TRUE(CSprite::ms_ignoreCull);
        EXPECT_TRUE(g_ProjIsOrtho);
    }
    g_RenderTargetActive = 1;
    // The perspective setup shows the plane z = 0 exactly: the area's corners on the view's.
    GR_3D_Projection_Perspective(0, 0, 640, 480, 0);
    // Only the size of y is checked here, together with the two corners lying opposite each other,
    // so this part does not fix which way up the view is.
    const kzVector3 tl = Project(0, 0, 0), br = Project(640, 480, 0);
    EXPECT_NEAR(tl.x, -1, 1e-5);
    EXPECT_NEAR(std::fabs(tl.y), 1, 1e-5);
    EXPECT_NEAR(br.x, 1, 1e-5);
    EXPECT_NEAR(tl.y, -br.y, 1e-5);
    // The orthographic calls in the loop left both flags true, so the perspective setup must
    // itself clear them.
    EXPECT_FALSE(CSprite::ms_ignoreCull);
    EXPECT_FALSE(g_ProjIsOrtho);
}

} // namespace
