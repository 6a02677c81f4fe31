// The graphics back end as the rest of the runner sees it: the display and frame (Display.h),
// render targets and read-back (RenderTarget.h), the draw colour, the 2D primitives and the
// debug overlay (DrawColour.h, Primitives.h, GraphicsPerf.h), texture binding and what the
// built-in variables read. The render states, the batcher, matrices and clear, and the programs
// have headers of their own (RenderStateManager.h, RenderStateApi.h, VertexBatcher.h,
// ShaderManager.h). Texture binding is the texture back end's (gl/TextureBind.cpp).
#pragma once

#include "render/Display.h"
#include "render/DrawColour.h"
#include "render/GraphicsPerf.h"
#include "render/Primitives.h"
#include "render/RenderTarget.h"

#include <cstdint>

class Texture;

// The OpenGL back end: the parts of it that are not in their own headers yet.
namespace Graphics {
// The multisample levels the back end can offer.
extern int32_t m_MultisampleAvail;
// Binds a texture on a stage 0 to 7 (null: the blank white texture).
void SetTexture(int stage, Texture* texture);
// The texture recorded as bound on a stage (null: the blank texture or none).
Texture* GetStageTexture(int stage);
// Nothing on this back end.
void SetTextureBlending(bool on);
} // namespace Graphics

// Re-applies a stage's filters and wraps to the texture bound on it.
void UpdateCurrentTextureSettings(int stage);

// Module shutdown.
void FINALIZE_Graphics_Texture();
