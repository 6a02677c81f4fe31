// The graphics back end as the rest of the runner sees it: the display and frame (Display.h),
// render targets and read-back (RenderTarget.h), the draw colour, the debug overlay, texture
// binding and what the built-in variables read. The render states, the batcher, matrices and
// clear, and the programs have headers of their own (RenderStateManager.h, RenderStateApi.h,
// VertexBatcher.h, ShaderManager.h).
// TODO(primitives, debug overlay): placeholder until those exist: the overlay draws nothing.
// Texture binding is the texture back end's (gl/TextureBind.cpp).
#pragma once

#include "render/Display.h"
#include "render/RenderTarget.h"

#include <cstdint>

class Texture;

class GraphicsPerf {
public:
    // Debug overlay flags: 2 shows the overlay, 16 the audio display.
    static int ms_DisplayFlags;
    // Extra time of the last frame measured at frame finish (the flip).
    static int64_t ms_TimingOverflow;
    // Starts the overlay at graphics start-up.
    static void Init();
    // Opens and closes the overlay's frame (scene begin and end).
    static void BeginFrame();
    static void EndFrame();
    // Opens a timing marker of that colour and name; Pop closes the innermost one.
    static void Push(uint32_t colour, const char* name);
    static void Pop();
    // Sets up drawing in window pixels over the frame (the overlay's and the virtual keys'); End
    // restores the states and matrices.
    static void BeginDebugDraw();
    static void EndDebugDraw();
};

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

// alpha << 24 | the colour's low 24 bits.
uint32_t GR_Color_To_D3DColor(uint32_t colour, uint32_t alpha);

// Frames per second measured over the last graphics frame.
extern float g_curRoomFPS;

// The current draw colour and the colour it starts from (0x00BBGGRR); the draw alpha (0..1).
extern uint32_t Draw_Color;
extern uint32_t g_InitialDrawColor;
extern float Draw_Alpha;
float GR_Draw_Get_Alpha();

// Clears the frame to a colour 0xAARRGGBB.
void GR_Draw_Clear(uint32_t colour);
// Module start and shutdown.
void INITIALIZE_Graphics_Draw();
void FINALIZE_Graphics_Texture();
void FINALIZE_Graphics_Text();
// Text drawing state back to its defaults (no font, left/top alignment, opaque black).
void GR_Text_ResetToDefault();
