// Clearing the frame: an OpenGL clear with the write masks opened for it (depth and stencil
// only where a draw has used them, render/gl/DepthStencilUse.h), or, when
// g_bManualClear asks for it, a quad over the whole viewport drawn with the built-in shader.
#include "render/VertexBatcher.h"

#include "platform/StartOptions.h"
#include "render/Graphics.h"
#include "render/RenderStateManager.h"
#include "render/Shader.h"
#include "render/VertexFormat.h"
#include "render/gl/DepthStencilUse.h"
#include "render/gl/GLApi.h"

#include <cstring>

// Holds the colour of the last colour clear made by ClearWithOpenGL; the quad path leaves it
// alone.
uint32_t g_LastColour = 0;
int g_col = 0;

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Takes world, view, projection, which is not the order of the enum indices used on the saved
// array, so callers must name each matrix. The room extents are marked dirty after each change.
void SetMatrices(const float* world, const float* view, const float* projection)
{
    Graphics::SetMatrix(eMatrix_World, world);
    DirtyRoomExtents();
    Graphics::SetMatrix(eMatrix_View, view);
    DirtyRoomExtents();
    Graphics::SetMatrix(eMatrix_Projection, projection);
    DirtyRoomExtents();
}

// glClear obeys the colour, depth and stencil write masks, so they are opened through the state
// cache rather than directly. That lets SaveStates and RestoreStates bring back the caller's
// values without the cache and OpenGL disagreeing.
void ClearWithOpenGL(uint32_t colour, int stencil, int flags)
{
    g_States.SaveStates();
    g_States.SetRenderState(eRS_ColourWriteEnable, 15);
    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    g_States.SetRenderState(eRS_StencilWriteMask, 0xFFFFFFFF);
    g_States.SetRenderState(eRS_ZWriteEnable, 1);
    g_States.SetRenderState(eRS_StencilEnable, 1);
    GLbitfield buffers = 0;
    if (flags & eClear_Colour) {
        g_LastColour = colour;
        const float scale = 1.0f / 255.0f;
        // Red is in the lowest byte and alpha in the highest: 0x80FF0000 gives red 0, green 0,
        // blue 1 and alpha 128/255, about 0.5.
        g_GL.ClearColor((float)(colour & 0xFF) * scale, (float)((colour >> 8) & 0xFF) * scale,
                        (float)((colour >> 16) & 0xFF) * scale, (float)(colour >> 24) * scale);
        buffers |= GL_COLOR_BUFFER_BIT;
    }
    // The call has an effect of its own: when it answers false it records the clear, with this
    // stencil value, as owed. It must therefore run only when depth and stencil were asked for,
    // which the order of the && ensures.
    if ((flags & eClear_DepthStencil) && DepthStencil_ClearNow(stencil)) {
        g_GL.ClearDepth(1.0);
        g_GL.ClearStencil(stencil);
        buffers |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    // The states set above have to reach OpenGL before glClear, or it would run under the old
    // masks.
    g_States.Flush();
    // Nothing is left to do when only depth and stencil were asked for and their clear is owed.
    if (buffers != 0) {
        GraphicsPerf::Push(0xFF808080, "Clear");
        g_GL.Clear(buffers);
        GraphicsPerf::Pop();
    }
    g_States.RestoreStates();
}

void ClearWithQuad(uint32_t colour, float z, int flags)
{
    kzMatrix saved[3];
    // The copy has to be taken before SetMatrices overwrites the current matrices with the
    // identity.
    memcpy(saved, Graphics::m_CurrentMatrix, sizeof(saved)); // view, projection, world
    Shader* userShader = g_ActiveUserShader;
    g_States.SaveStates();
    Shader_Set(nullptr);
    FlushShader();
    g_States.SetRenderState(eRS_ZEnable, 0);
    g_States.SetRenderState(eRS_AlphaBlendEnable, 0);
    g_States.SetRenderState(eRS_AlphaTestEnable, 0);
    g_States.SetRenderState(eRS_Lighting, 0);
    g_States.SetRenderState(eRS_CullMode, eCull_None);
    g_States.SetRenderState(eRS_ColourWriteEnable, flags & eClear_Colour ? 15 : 0);
    g_States.SetRenderState(eRS_ZWriteEnable, flags & eClear_DepthStencil ? 1 : 0);
    // With identity matrices the corners from -1 to 1 are already clip coordinates, so the quad
    // fills the viewport whatever the camera was.
    SetMatrices(kIdentity, kIdentity, kIdentity);
    auto* v = (SVertex_NoTex*)Graphics::AllocVerts(ePrim_TriangleStrip, nullptr, sizeof(SVertex_NoTex), 4);
    // When no vertices can be had the quad is skipped, but the states, matrices and shader are
    // still put back below.
    if (v) {
        v[0] = {-1.0f, -1.0f, z, colour};
        v[1] = {-1.0f, 1.0f, z, colour};
        v[2] = {1.0f, -1.0f, z, colour};
        v[3] = {1.0f, 1.0f, z, colour};
    }
    // The quad is only batched so far. It must be drawn before the states and matrices are
    // restored, or it would be drawn with the caller's.
    Graphics::Flush();
    g_States.RestoreStates();
    SetMatrices(saved[eMatrix_World].m, saved[eMatrix_View].m, saved[eMatrix_Projection].m);
    Shader_Set(userShader);
    FlushShader();
}

} // namespace

void Graphics::Clear(uint32_t colour, float z, int stencil, int flags)
{
    if (flags == 0 || !g_GraphicsInitialised)
        return;
    // Vertices batched before the clear must be drawn first; drawn later they would appear on top
    // of the cleared frame.
    Flush();
    if (g_bManualClear)
        ClearWithQuad(colour, z, flags);
    else
        ClearWithOpenGL(colour, stencil, flags);
    ++g_col;
}
