// The back end's side of the render states: applying one state or sampler state to OpenGL
// (called by the render-state cache when it flushes), the values last applied that the
// shader selection and texture binding read, and the translations of the engine's state
// vocabulary into OpenGL constants.
#pragma once

#include "render/RenderStateManager.h"

#include <cstdint>

namespace Graphics {
// Applies one render state to OpenGL (the cache, the projection set-up and the room drawer
// call it; nobody else).
void SetRenderState(eRenderState state, uint32_t value);
// The same for a state number given as an int.
void SetRenderStateEx(int state, uint32_t value);
// Records one sampler state of a stage (0 to 7, state 0 to 3; others ignored) and re-applies
// the stage's four settings to the texture bound there.
void SetSamplerState(int stage, eSamplerState state, uint32_t value);
// Nothing on this back end.
void PushRenderStates();
void PopRenderStates();
void ResetBlends();
void SetSamplerStateEx(int stage, int state, uint32_t value);
} // namespace Graphics

// The values last applied, as the back end uses them.
extern bool g_ZEnable;
extern bool g_ZWriteEnable;
extern bool g_StencilEnable;
extern uint32_t g_StencilWriteMask;
extern bool g_AlphaTestEnable;
extern int g_SrcFIX; // -1: the source factor is not a fixed constant
extern int g_SrcBlend;
extern int g_DestFIX;
extern int g_DestBlend;
extern int g_CullMode;
extern uint32_t g_AlphaRef;
extern bool g_FogState;
extern float g_FogCol[4]; // r, g, b, 1
extern float g_FogStart;
extern float g_FogEnd;
extern bool g_LightingEnable;
extern uint32_t g_ColourWriteEnable;
extern int g_StencilFail;
extern int g_StencilZFail;
extern int g_StencilPass;
extern int g_StencilFunc;
extern uint32_t g_StencilRef;
extern uint32_t g_StencilMask;
// Per texture stage: filters (0 linear, else nearest) and wraps (1 clamp, else repeat).
extern uint32_t g_TextureFilterMag[8];
extern uint32_t g_TextureFilterMin[8];
extern uint32_t g_TextureWrapModeU[8];
extern uint32_t g_TextureWrapModeV[8];

// OpenGL blend factor of an eBlend (zero outside 1 to 11); *fix receives -1.
uint32_t ConvertBlend(uint32_t blend, int* fix);
// OpenGL comparison function of an eCmpFunc (always outside 1 to 7).
uint32_t ConvertComparison(uint32_t func);
// OpenGL front face for an eCull drawn to the window (sign 1) or to a render target (other
// signs): GL_CW or GL_CCW, or -1 for no culling.
int ConvertCull(uint32_t mode, int renderTargetSign);
// 0 for eFog_None, GL_LINEAR for anything else.
uint32_t ConvertFogMode(uint32_t mode);
// OpenGL stencil operation of an eStencilOp (keep outside 1 to 8).
uint32_t ConvertStencilOp(uint32_t op);
