// Applies render and sampler states to OpenGL. Most states map to one OpenGL call; the blend,
// stencil-operation and stencil-function states each re-issue the whole OpenGL setting from the
// values stored here, and fog, alpha test and lighting only record values that the shader
// selection reads at the next draw.
#include "render/BackendStates.h"

#include "render/Graphics.h"
#include "render/gl/GLApi.h"

#include <cstring>

// These values mirror what was last applied and are more than a convenience. The depth and stencil
// code reads the two enables before each draw to decide whether an owed clear is due, and reads
// the two write masks to put them back after that clear. Changing the OpenGL setting without its
// variable would break both.
bool g_ZEnable = false;
bool g_ZWriteEnable = true;
bool g_StencilEnable = false;
uint32_t g_StencilWriteMask = 0xFFFFFFFF;
bool g_AlphaTestEnable = false;
int g_SrcFIX = -1;
int g_SrcBlend = eBlend_SrcAlpha;
int g_DestFIX = -1;
int g_DestBlend = eBlend_InvSrcAlpha;
int g_CullMode = eCull_None;
uint32_t g_AlphaRef = 0;
bool g_FogState = false;
float g_FogCol[4] = {0.0f, 0.0f, 0.0f, 1.0f};
float g_FogStart = 0.0f;
float g_FogEnd = 1.0f;
bool g_LightingEnable = false;
uint32_t g_ColourWriteEnable = 15;
int g_StencilFail = eStencil_Keep;
int g_StencilZFail = eStencil_Keep;
int g_StencilPass = eStencil_Keep;
// glStencilFunc takes function, reference and mask together, so all three are kept in order that
// changing one can send the other two again.
int g_StencilFunc = eCmp_Always;
uint32_t g_StencilRef = 0;
uint32_t g_StencilMask = 0xFFFFFFFF;
// One entry for each texture stage; SetSamplerState lets through only stages 0 to 7, which keeps
// the index inside these arrays.
uint32_t g_TextureFilterMag[8] = {};
uint32_t g_TextureFilterMin[8] = {};
uint32_t g_TextureWrapModeU[8] = {};
uint32_t g_TextureWrapModeV[8] = {};

// A null fix means the caller wants only the factor; otherwise -1 is written whatever the blend.
// Values not listed become GL_ZERO.
uint32_t ConvertBlend(uint32_t blend, int* fix)
{
    if (fix)
        *fix = -1;
    switch (blend) {
    case eBlend_One: return GL_ONE;
    case eBlend_SrcColour: return GL_SRC_COLOR;
    case eBlend_InvSrcColour: return GL_ONE_MINUS_SRC_COLOR;
    case eBlend_SrcAlpha: return GL_SRC_ALPHA;
    case eBlend_InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case eBlend_DestAlpha: return GL_DST_ALPHA;
    case eBlend_InvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case eBlend_DestColour: return GL_DST_COLOR;
    case eBlend_InvDestColour: return GL_ONE_MINUS_DST_COLOR;
    case eBlend_SrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ZERO;
    }
}

// Values not listed become GL_ALWAYS, so an unknown function lets every fragment pass the test.
uint32_t ConvertComparison(uint32_t func)
{
    switch (func) {
    case eCmp_Never: return GL_NEVER;
    case eCmp_Less: return GL_LESS;
    case eCmp_Equal: return GL_EQUAL;
    case eCmp_LessEqual: return GL_LEQUAL;
    case eCmp_Greater: return GL_GREATER;
    case eCmp_NotEqual: return GL_NOTEQUAL;
    case eCmp_GreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Answers which winding counts as the front, not which is culled. OpenGL culls back faces unless
// told otherwise, and g_GL has no entry for changing that, so culling counter-clockwise triangles
// in the window means naming clockwise the front. In a render target the same mode gives GL_CCW.
// An answer of -1 means no culling.
int ConvertCull(uint32_t mode, int renderTargetSign)
{
    // A render target is drawn upside down compared with the window, which flips the winding.
    const bool window = renderTargetSign == 1;
    switch (mode) {
    case eCull_CounterClockwise: return window ? GL_CW : GL_CCW;
    case eCull_Clockwise: return window ? GL_CCW : GL_CW;
    default: return -1;
    }
}

// Every mode other than eFog_None is treated as linear fog.
uint32_t ConvertFogMode(uint32_t mode) { return mode == eFog_None ? 0 : GL_LINEAR; }

uint32_t ConvertStencilOp(uint32_t op)
{
    switch (op) {
    case eStencil_Zero: return GL_ZERO;
    case eStencil_Replace: return GL_REPLACE;
    case eStencil_IncrementClamp:
    case eStencil_Increment: return GL_INCR;
    case eStencil_DecrementClamp:
    case eStencil_Decrement: return GL_DECR;
    case eStencil_Invert: return GL_INVERT;
    default: return GL_KEEP;
    }
}

namespace {

void EnableIf(GLenum capability, bool on)
{
    if (on)
        g_GL.Enable(capability);
    else
        g_GL.Disable(capability);
}

// Render-state values travel as 32-bit integers, so a float arrives as its bit pattern: 0x3F800000
// is 1.0, where a plain cast would give 1065353216. Copying the bytes avoids reading an integer
// through a float pointer, which C++ leaves undefined.
float FloatOf(uint32_t bits)
{
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
}

// The winding depends on g_RenderTargetActive at the moment of the call, and in this code only
// eRS_CullMode leads here. After a switch between window and render target, the cull mode has to
// be applied again for the front face to follow.
void ApplyCulling()
{
    const int front = ConvertCull(g_CullMode, g_RenderTargetActive);
    if (front < 0) {
        g_GL.Disable(GL_CULL_FACE);
        return;
    }
    g_GL.Enable(GL_CULL_FACE);
    g_GL.FrontFace(front);
}

// glStencilOp sets all three operations at once, so a change to one sends the stored values of the
// other two with it.
void ApplyStencilOp()
{
    g_GL.StencilOp(ConvertStencilOp(g_StencilFail), ConvertStencilOp(g_StencilZFail), ConvertStencilOp(g_StencilPass));
}

void ApplyStencilFunc()
{
    g_GL.StencilFunc(ConvertComparison(g_StencilFunc), (GLint)g_StencilRef, g_StencilMask);
}

} // namespace

// Applies a state at once, without checking whether it changed. Code that goes through g_States,
// as the clears do, has its changes sent on Flush; calling this directly changes OpenGL and the
// stored values without telling that cache.
void Graphics::SetRenderState(eRenderState state, uint32_t value)
{
    switch (state) {
    case eRS_ZEnable:
        // The stored value is read by DepthStencil_BeforeDraw: with this and the stencil test both
        // off, a draw leaves an owed clear waiting.
        g_ZEnable = value != 0;
        EnableIf(GL_DEPTH_TEST, g_ZEnable);
        break;
    case eRS_ZWriteEnable:
        g_ZWriteEnable = value != 0;
        g_GL.DepthMask(g_ZWriteEnable);
        break;
    case eRS_AlphaTestEnable: g_AlphaTestEnable = value != 0; break;
    case eRS_SrcBlend:
        g_SrcBlend = (int)value;
        // glBlendFunc needs both factors, so the destination is converted again from its stored
        // value. Null is passed for it so that only the source's own fix variable is written.
        g_GL.BlendFunc(ConvertBlend(g_SrcBlend, &g_SrcFIX), ConvertBlend(g_DestBlend, nullptr));
        break;
    case eRS_DestBlend:
        g_DestBlend = (int)value;
        g_GL.BlendFunc(ConvertBlend(g_SrcBlend, nullptr), ConvertBlend(g_DestBlend, &g_DestFIX));
        break;
    case eRS_CullMode:
        g_CullMode = (int)value;
        ApplyCulling();
        break;
    case eRS_ZFunc: g_GL.DepthFunc(ConvertComparison(value)); break;
    case eRS_AlphaRef: g_AlphaRef = value; break;
    case eRS_AlphaBlendEnable: EnableIf(GL_BLEND, value != 0); break;
    case eRS_FogEnable: g_FogState = value != 0; break;
    case eRS_FogColour: {
        const float scale = 1.0f / 255.0f;
        // Red is in the lowest byte: 0x00FF8040 gives about 0.25, 0.5 and 1.0. The top byte is
        // ignored and alpha stays 1.
        g_FogCol[0] = (float)(value & 0xFF) * scale;
        g_FogCol[1] = (float)((value >> 8) & 0xFF) * scale;
        g_FogCol[2] = (float)((value >> 16) & 0xFF) * scale;
        g_FogCol[3] = 1.0f;
        break;
    }
    case eRS_FogStart: g_FogStart = FloatOf(value); break;
    case eRS_FogEnd: g_FogEnd = FloatOf(value); break;
    case eRS_Lighting: g_LightingEnable = value != 0; break;
    case eRS_ColourWriteEnable:
        g_ColourWriteEnable = value;
        // Bit 1 is red, 2 green, 4 blue and 8 alpha, so 15 writes all four and 7 leaves the stored
        // alpha untouched. The mask limits glClear too, which is why ClearWithOpenGL sets 15.
        g_GL.ColorMask((value & 1) != 0, (value & 2) != 0, (value & 4) != 0, (value & 8) != 0);
        break;
    case eRS_StencilEnable:
        g_StencilEnable = value != 0;
        EnableIf(GL_STENCIL_TEST, g_StencilEnable);
        break;
    case eRS_StencilFail: g_StencilFail = (int)value; ApplyStencilOp(); break;
    case eRS_StencilZFail: g_StencilZFail = (int)value; ApplyStencilOp(); break;
    case eRS_StencilPass: g_StencilPass = (int)value; ApplyStencilOp(); break;
    case eRS_StencilFunc: g_StencilFunc = (int)value; ApplyStencilFunc(); break;
    case eRS_StencilRef: g_StencilRef = value; ApplyStencilFunc(); break;
    case eRS_StencilReadMask: g_StencilMask = value; ApplyStencilFunc(); break;
    case eRS_StencilWriteMask:
        g_StencilWriteMask = value;
        g_GL.StencilMask(value);
        break;
    default: break;
    }
}

// Takes a plain number and drops one outside 0 to eRS_Count - 1, so only values in the enum's
// range are cast to it.
void Graphics::SetRenderStateEx(int state, uint32_t value)
{
    if (state >= 0 && state < eRS_Count)
        SetRenderState((eRenderState)state, value);
}

void Graphics::SetSamplerState(int stage, eSamplerState state, uint32_t value)
{
    if (stage < 0 || stage > 7)
        return;
    switch (state) {
    case eSS_MagFilter: g_TextureFilterMag[stage] = value; break;
    case eSS_MinFilter: g_TextureFilterMin[stage] = value; break;
    case eSS_AddressU: g_TextureWrapModeU[stage] = value; break;
    case eSS_AddressV: g_TextureWrapModeV[stage] = value; break;
    // An unknown state changed nothing, so it leaves without refreshing the texture settings.
    default: return;
    }
    // The value has only been stored so far; this passes the stage on so that its current texture
    // can take it up.
    UpdateCurrentTextureSettings(stage);
}

void Graphics::PushRenderStates() {}

void Graphics::PopRenderStates() {}

void Graphics::ResetBlends() {}

void Graphics::SetSamplerStateEx(int, int, uint32_t) {}
