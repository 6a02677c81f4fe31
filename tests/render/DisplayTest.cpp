// The display on a recording OpenGL: the 2D view area with its room extents and matrices, the
// frame before the window opens, the region, the transformed extents and the probe.
#include "render/Display.h"

#include "core/Matrix.h"
#include "render/Draw3D.h"
#include "render/RenderTarget.h"
#include "render/VertexBatcher.h"

#include "render/FakeGLTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The 3D switch and the render target index are globals, so a test that changes them would hand
// its setting to the next one. They are put back before the base class stops the rendering core.
class Display : public FakeGLTest {
protected:
    void TearDown() override
    {
        GR_3DMode = false;
        g_RenderTargetActive = 1;
        FakeGLTest::TearDown();
    }
};

// Compares the matrix the renderer holds in the slot with one built by the test, element by
// element. EXPECT_FLOAT_EQ allows a few units in the last place, so both sides may round
// differently but may not differ in sign or layout.
void ExpectMatrix(eMatrix slot, const kzMatrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(Graphics::m_CurrentMatrix[slot].m[i], expected.m[i]) << "slot " << slot << " element " << i;
}

void ExpectExtents(int left, int top, int right, int bottom)
{
    EXPECT_EQ(g_roomExtents.left, left);
    EXPECT_EQ(g_roomExtents.top, top);
    EXPECT_EQ(g_roomExtents.right, right);
    EXPECT_EQ(g_roomExtents.bottom, bottom);
}

} // namespace

TEST_F(Display, AViewAreaIn2DLooksDownAtItsCentreWithAnUpsideDownOrthoProjection)
{
    // An area of 640 x 480 at the origin has its centre at (320, 240), which the eye and the point
    // looked at must share.
    GR_D3D_Set_View_Area(0, 0, 640, 480, 0);
    ExpectExtents(0, 0, 640, 480);
    kzMatrix view, projection;
    kzMatrix::LookAtLH(view, {320, 240, -16000}, {320, 240, 0}, {0, 1, 0});
    // The negative height turns the picture over so that y grows downwards. The eye stands at z
    // -16000 and the planes are 1 and 32000 away, so z = 0 lies about halfway through the depth
    // range.
    kzMatrix::OrthoLH(projection, 640, -480, 1, 32000);
    ExpectMatrix(eMatrix_View, view);
    ExpectMatrix(eMatrix_Projection, projection);
    EXPECT_TRUE(g_ProjIsOrtho);
    // On a render target the rows are stored the other way up.
    g_RenderTargetActive = -1;
    // The projection is built while the view area is set, so the area is set again after the
    // render target changes. With a target active the height stays positive.
    GR_D3D_Set_View_Area(0, 0, 640, 480, 0);
    kzMatrix::OrthoLH(projection, 640, 480, 1, 32000);
    ExpectMatrix(eMatrix_Projection, projection);
}

TEST_F(Display, TheRoomExtentsWidenToWholePixelsAndToTheTurnedBox)
{
    struct Case {
        float x, y, w, h, angle;
        int left, top, right, bottom;
    };
    // Unrotated, an edge with a fraction ends one past its truncated value: 10.5 gives 9 and 110.5
    // gives 111, while -10.5 gives -11 and 9.5 gives 10. A turned box is cut towards zero instead:
    // at 45 degrees a 100 x 100 area reaches 70.71 from its centre at 50, so -20.71 gives -20 and
    // 120.71 gives 120.
    const Case cases[] = {
        {10.5f, 0, 100, 50, 0, 9, 0, 111, 50},
        {-10.5f, -3, 20, 10, 0, -11, -3, 10, 7},
        {0, 0, 640, 480, 0.0005f, 0, 0, 640, 480}, // counts as unrotated
        {0, 0, 100, 50, 90, 24, -25, 75, 75},       // turned on its side (cos 90 is not quite 0)
        {0, 0, 100, 100, 45, -20, -20, 120, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " @" << c.angle);
        GR_D3D_Set_View_Area(c.x, c.y, c.w, c.h, c.angle);
        ExpectExtents(c.left, c.top, c.right, c.bottom);
    }
    // Script numbers far outside the int range give some extents, never a fault.
    GR_D3D_Set_View_Area(-3e38f, 0, 3e38f, 1e30f, 0);
}

TEST_F(Display, A3DViewWithPerspectiveLooksFromAsFarAsTheAreaIsWide)
{
    // The mode must be on before the area is set, because that call picks the kind of projection.
    GR_3DMode = true;
    GR_D3D_Set_View_Area(0, 0, 200, 100, 0);
    kzMatrix view, projection;
    kzMatrix::LookAtLH(view, {100, 50, -200}, {100, 50, 0}, {0, 1, 0});
    // The near plane is 1 wide and 100 / 200 = 0.5 high at distance 1. The eye is 200 away from z
    // = 0, where the view is therefore 200 x 100, so the area exactly fills it.
    kzMatrix::PerspectiveLH(projection, 1, 0.5f, 1, 32000);
    ExpectMatrix(eMatrix_View, view);
    ExpectMatrix(eMatrix_Projection, projection);
    EXPECT_FALSE(g_ProjIsOrtho);
}

TEST_F(Display, TheFrameNeedsGraphics)
{
    g_GraphicsInitialised = false;
    // The scene counter is compared with its value here rather than with zero, so the test doesn't
    // depend on frames begun earlier.
    const int begun = g_SceneBegin;
    EXPECT_FALSE(GR_D3D_Start_Frame());
    EXPECT_FALSE(GR_D3D_Finish_Frame(true));
    EXPECT_EQ(g_SceneBegin, begun);
    EXPECT_FALSE(begin_end);
    // The checks above are EXPECT and not ASSERT, so this line runs even when one of them fails
    // and the graphics don't stay switched off.
    g_GraphicsInitialised = true;
    EXPECT_TRUE(GR_D3D_Start_Frame());
    EXPECT_TRUE(GR_D3D_Start_Frame()); // a second begin changes nothing
    EXPECT_EQ(g_SceneBegin, begun + 1);
    EXPECT_TRUE(GR_D3D_Finish_Frame(true));
    EXPECT_FALSE(begin_end);
    // The flip flag follows the argument of the frame's end: true sets it, the next start clears
    // it, and an end with false leaves it clear.
    EXPECT_TRUE(g_fFlip);
    EXPECT_TRUE(GR_D3D_Start_Frame());
    EXPECT_FALSE(g_fFlip);
    EXPECT_TRUE(GR_D3D_Finish_Frame(false));
    EXPECT_FALSE(g_fFlip);
}

TEST_F(Display, SettingTheSameRegionAgainLeavesTheViewAlone)
{
    // Zero differs from the size asked for, so the first call below counts as a change whatever
    // region was set before.
    region_width = region_height = 0;
    GR_D3D_Set_Region(100, 80);
    EXPECT_EQ(g_ViewPortW, 100);
    EXPECT_EQ(g_ViewAreaH, 80);
    // This moves the view away from what the region call set up. If the second, equal call rebuilt
    // the view, the 5 would be lost and the emptied log would show calls.
    GR_D3D_Set_View_Area(5, 5, 10, 10, 0);
    gl.Clear();
    GR_D3D_Set_Region(100, 80);
    EXPECT_TRUE(gl.calls.empty());
    EXPECT_EQ(g_ViewAreaX, 5);
    // The region never exceeds the display.
    GR_D3D_Set_Region(100000, 80);
    int w = 0, h = 0;
    GR_D3D_Get_Region(w, h);
    // Width and height are bounded separately: 100000 is cut to the display's width while 80
    // passes unchanged.
    EXPECT_EQ(w, g_DisplayWidth);
    EXPECT_EQ(h, 80);
}

TEST_F(Display, TheTransformedExtentsGoBackThroughTheWorldMatrix)
{
    GR_D3D_Set_View_Area(0, 0, 100, 50, 0);
    kzMatrix world;
    // A rotation by 0 gives the identity, so the two elements changed below are all that the
    // matrix does.
    kzMatrix::SetZRotation(world, 0);
    world.m[12] = 10; // moved 10 right: the visible area is 10 further left in the world
    world.m[0] = 2;   // and twice as wide
    Graphics::SetMatrix(eMatrix_World, world.m);
    // The extents are recomputed on demand: the flag marks them stale, and the update works them
    // out and clears it.
    DirtyRoomExtents();
    UpdateTransRoomExtents();
    // The matrix maps x to 2x + 10, so going back is (x - 10) / 2: the left edge 0 gives -5 and
    // the right edge 100 gives 45. The y axis isn't touched and keeps 0 to 50.
    EXPECT_EQ(g_transRoomExtents.left, -5);
    EXPECT_EQ(g_transRoomExtents.right, 45);
    EXPECT_EQ(g_transRoomExtents.top, 0);
    EXPECT_EQ(g_transRoomExtents.bottom, 50);
    EXPECT_FALSE(g_transRoomExtentsDirty);
}

TEST_F(Display, TheProbeReadsTheVersionAndExtensionStrings)
{
    // One context to imitate and what the probe must make of it. The log field holds only the
    // lines that follow the three version and vendor lines.
    struct Case {
        const char* version;
        const char* extensions;
        int major, minor;
        bool vbos, npot, depth24, packed, stencil8;
        const char* log;
    };
    // Four of the flags start true and are expected true in all rows, so for them the log shows
    // which extension was noticed. The separate stencil flag starts false and must turn true in
    // the second row alone. The desktop row keeps version 1.0 although its string says 2.1.
    const Case cases[] = {
        // A desktop context leaves every flag at its default.
        {"2.1 Mesa 22.3.6", "GL_ARB_framebuffer_object", 1, 0, true, true, true, true, false, ""},
        {"OpenGL ES 2.0 Something", "GL_OES_depth24 GL_OES_stencil8", 2, 0, true, true, true, true, true,
         "OpenGL: VBOs supported\nOpenGL: Non-power-of-two textures supported\nOpenGL: 24bit depth supported\n"
         "OpenGL: seperate 8bit stencil supported\n"},
        {"OpenGL ES-CM 1.1", "GL_OES_packed_depth_stencil", 1, 1, true, true, true, true, false,
         "OpenGL: VBOs supported\nOpenGL: packed 24bit depth/8bit stencil supported\n"},
    };
    // A lambda without captures can still reach a static local, which lets the replaced GetString
    // answer for whichever case the loop is on.
    static const Case* current = nullptr;
    g_GL.GetString = [](GLenum name) -> const GLubyte* {
        switch (name) {
        case GL_VERSION: return (const GLubyte*)current->version;
        case GL_EXTENSIONS: return (const GLubyte*)current->extensions;
        case GL_SHADING_LANGUAGE_VERSION: return (const GLubyte*)"1.20";
        default: return (const GLubyte*)"vendor";
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        current = &c;
        // The probe leaves alone what it doesn't find, so the defaults are set again for each
        // case; otherwise the version or stencil flag of one row would show up in the next.
        g_SupportVBOs = g_SupportNPOT = g_Support24bitDepth = g_SupportPackedDepthStencil = true;
        g_SupportSeparate8bitStencil = false;
        g_GLVersionMajor = 1;
        g_GLVersionMinor = 0;
        testing::internal::CaptureStdout();
        GetOpenGLInfo();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_GLVersionMajor, c.major);
        EXPECT_EQ(g_GLVersionMinor, c.minor);
        EXPECT_EQ(g_SupportVBOs, c.vbos);
        EXPECT_EQ(g_SupportNPOT, c.npot);
        EXPECT_EQ(g_Support24bitDepth, c.depth24);
        EXPECT_EQ(g_SupportPackedDepthStencil, c.packed);
        EXPECT_EQ(g_SupportSeparate8bitStencil, c.stencil8);
        // The whole output is compared, so an extra line, a missing one or a changed order fails
        // too.
        EXPECT_EQ(out, std::string("OpenGL: version string ") + c.version + "\nOpenGL: vendor string vendor\n" +
                           "OpenGL GLSL: version string 1.20\n" + c.log);
        EXPECT_STREQ(g_GLSLVersionString, "1.20");
    }
    // The OpenGL ES rows changed these globals, which outlive the test, so they go back to the
    // values it began with.
    g_GLVersionMajor = 1;
    g_GLVersionMinor = 0;
    g_SupportSeparate8bitStencil = false;
}
