// The graphics back end as the rest of the runner sees it: the graphics start, frame and
// shutdown, the draw colour, the debug overlay, texture binding and what the built-in variables
// read. The render states, the batcher, matrices and clear, and the programs have headers of
// their own (RenderStateManager.h, RenderStateApi.h, VertexBatcher.h, ShaderManager.h).
// TODO(display, primitives, debug overlay): placeholder until those exist: the frame draws
// nothing. Texture binding is the texture back end's (gl/TextureBind.cpp).
#pragma once

#include "core/KZRect.h"

#include <cstdint>

class Texture;

class GraphicsPerf {
public:
    // Debug overlay flags: 2 shows the overlay, 16 the audio display.
    static int ms_DisplayFlags;
    // Starts the overlay at graphics start-up.
    static void Init();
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
// Completes the graphics set-up after the resource textures were created.
void EndInit();
// The multisample levels the back end can offer.
extern int32_t m_MultisampleAvail;
// A new memory-manager block of the RGBA pixels of the frame buffer's rectangle at (x, y)
// (rows top first); *outWidth and *outHeight receive the size read. Null when nothing could
// be read. The caller frees the block.
uint8_t* GrabScreenRect(int32_t width, int32_t height, int32_t x, int32_t y, int32_t* outWidth, int32_t* outHeight);
// Binds a texture on a stage 0 to 7 (null: the blank white texture).
void SetTexture(int stage, Texture* texture);
// The texture recorded as bound on a stage (null: the blank texture or none).
Texture* GetStageTexture(int stage);
// Nothing on this back end.
void SetTextureBlending(bool on);
} // namespace Graphics

// Re-applies a stage's filters and wraps to the texture bound on it.
void UpdateCurrentTextureSettings(int stage);

// True once the window (and its OpenGL context) is open: setters and frames take effect.
extern bool g_GraphicsInitialised;
// 1 while drawing to the window, -1 while a render target is bound.
extern int g_RenderTargetActive;
// The game's option to filter textures linearly, from the window flags.
extern bool g_InterpolatePixels;
// The context offers vertex buffer objects; textures of any size.
extern bool g_SupportVBOs;
extern bool g_SupportNPOT;
// The room area the current view shows (culling and the texture-page tiler).
extern tagKZRECT g_roomExtents;
// Marks the room extents taken through the world matrix stale.
void DirtyRoomExtents();

// alpha << 24 | the colour's low 24 bits.
uint32_t GR_Color_To_D3DColor(uint32_t colour, uint32_t alpha);

// Frames per second measured over the last graphics frame.
extern float g_curRoomFPS;

// The current draw colour and the colour it starts from (0x00BBGGRR); the draw alpha (0..1).
extern uint32_t Draw_Color;
extern uint32_t g_InitialDrawColor;
extern float Draw_Alpha;
float GR_Draw_Get_Alpha();

// Opens the graphics device for the window with the initial size and window flags; false
// ends the graphics start.
bool GR_D3D_Init(void* window, int width, int height, uint32_t flags);
// Begins a graphics frame (nothing before the device exists); ends it, presenting when asked.
void GR_D3D_Start_Frame();
void GR_D3D_Finish_Frame(bool present);
// Closes the device at shutdown.
void GR_D3D_End();
// Clears the frame to a colour 0xAARRGGBB.
void GR_Draw_Clear(uint32_t colour);
// Display mode change; -1 keeps a value.
void DisplaySet(int width, int height, int depth, int frequency);
// The window's background colour.
void GR_Window_Set_Color(int colour);
// Module start and shutdown.
void INITIALIZE_Graphics_Draw();
void FINALIZE_Graphics_Display();
void FINALIZE_Graphics_Texture();
void FINALIZE_Graphics_Text();
// Full graphics reset; partial reset (a window size update).
void GR_D3D_Reset();
void GR_D3D_PartialReset();
// Text drawing state back to its defaults (no font, left/top alignment, opaque black).
void GR_Text_ResetToDefault();
