// Depth and stencil clears that reach OpenGL only once a draw tests depth or stencil: what every
// draw sees, on the window and on a surface, is what it would see had each clear been made, and
// a frame that tests neither sends no depth or stencil clear at all.
#include "render/Graphics.h"
#include "render/RenderStateManager.h"
#include "render/VertexBatcher.h"
#include "render/VertexFormat.h"
#include "render/gl/GLApi.h"

#include "DisplayFrame.h"
#include "support/SurfacePixels.h"

#include <vector>

namespace {

constexpr RGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};
constexpr int kSize = 16;

std::vector<GLbitfield> s_clears;

class DepthStencilClear : public DisplayFrame {
protected:
    void SetUp() override
    {
        DisplayFrame::SetUp();
        g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
        m_clear = g_GL.Clear;
        s_real = m_clear;
        s_clears.clear();
        g_GL.Clear = [](GLbitfield mask) {
            s_clears.push_back(mask);
            s_real(mask);
        };
    }

    void TearDown() override
    {
        g_GL.Clear = m_clear;
        while (StackSP > 0)
            KZQSL_surface_reset_target();
        g_States.Reset();
        DisplayFrame::TearDown();
    }

    // A triangle over the whole of clip space at depth z (-1 near, 1 far).
    static void DrawAt(float z, uint32_t colour)
    {
        auto* v = (SVertex_NoTex*)Graphics::AllocVerts(ePrim_TriangleList, nullptr, sizeof(SVertex_NoTex), 3);
        ASSERT_NE(v, nullptr);
        v[0] = {-1.0f, -1.0f, z, colour};
        v[1] = {3.0f, -1.0f, z, colour};
        v[2] = {-1.0f, 3.0f, z, colour};
        Graphics::Flush();
    }

    // The centre pixel of the window, or of the surface when one is given.
    static RGBA Centre(int surface)
    {
        if (surface >= 0)
            return ReadSurfacePixel(surface, kSize / 2, kSize / 2);
        RGBA rgba{};
        g_GL.ReadPixels(kHeadlessWidth / 2, kHeadlessHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Makes the window (false) or a new surface (true) the target, with identity matrices and
    // no clear recorded yet; the surface's id, or -1.
    static int Target(bool surface)
    {
        int id = -1;
        if (surface) {
            id = GR_Surface_Create(kSize, kSize, -1);
            EXPECT_TRUE(KZQSL_surface_set_target_ext(0, id));
        }
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (eMatrix m : {eMatrix_World, eMatrix_View, eMatrix_Projection})
            Graphics::SetMatrix(m, identity);
        s_clears.clear();
        return id;
    }

    static bool ClearedDepth(GLbitfield mask) { return (mask & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) != 0; }

    inline static decltype(g_GL.Clear) s_real = nullptr;
    decltype(g_GL.Clear) m_clear = nullptr;
};

TEST_F(DepthStencilClear, AClearLeftOutIsMadeBeforeTheFirstStencilTest)
{
    for (bool onSurface : {false, true}) {
        SCOPED_TRACE(onSurface ? "surface" : "window");
        const int surface = Target(onSurface);
        Graphics::Clear(0xFF000000, 1.0f, 7, eClear_Colour | eClear_DepthStencil);
        ASSERT_EQ(s_clears.size(), 1u);
        EXPECT_FALSE(ClearedDepth(s_clears[0])) << "nothing has tested stencil yet";
        // Drawn only where the stencil holds the 7 of that clear.
        g_States.SetRenderState(eRS_StencilEnable, 1);
        g_States.SetRenderState(eRS_StencilFunc, eCmp_Equal);
        g_States.SetRenderState(eRS_StencilRef, 7);
        g_States.SetRenderState(eRS_StencilWriteMask, 0);
        DrawAt(0.0f, 0xFF0000FF);
        EXPECT_EQ(Centre(surface), kRed);
        g_States.SetRenderState(eRS_StencilEnable, 0);
        g_States.Flush();
        if (onSurface)
            KZQSL_surface_reset_target();
    }
}

TEST_F(DepthStencilClear, OnceADrawTestedDepthEveryClearClearsIt)
{
    for (bool onSurface : {false, true}) {
        SCOPED_TRACE(onSurface ? "surface" : "window");
        const int surface = Target(onSurface);
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour | eClear_DepthStencil);
        g_States.SetRenderState(eRS_ZEnable, 1);
        g_States.SetRenderState(eRS_ZFunc, eCmp_LessEqual);
        DrawAt(0.0f, 0xFF0000FF); // depth 0.5 written
        EXPECT_EQ(Centre(surface), kRed);
        Graphics::Clear(0xFF000000, 1.0f, 0, eClear_Colour | eClear_DepthStencil);
        EXPECT_TRUE(ClearedDepth(s_clears.back()));
        DrawAt(0.4f, 0xFFFF0000); // depth 0.7: passes only against the cleared depth
        EXPECT_EQ(Centre(surface), kBlue);
        g_States.SetRenderState(eRS_ZEnable, 0);
        g_States.Flush();
        if (onSurface)
            KZQSL_surface_reset_target();
    }
}

} // namespace
