// The graphics start, frame and shutdown, the draw alpha and the overlay's markers.
// TODO(display, primitives, debug overlay): placeholder until they exist.

#include "render/Graphics.h"

int GraphicsPerf::ms_DisplayFlags = 0;
int32_t Graphics::m_MultisampleAvail = 0;
float g_curRoomFPS = 0.0f;
uint32_t Draw_Color = 0;
uint32_t g_InitialDrawColor = 0;
bool g_GraphicsInitialised = false;
int g_RenderTargetActive = 1;
bool g_InterpolatePixels = false;
bool g_SupportVBOs = true;
bool g_SupportNPOT = true;
tagKZRECT g_roomExtents;
float Draw_Alpha = 1.0f;

void GraphicsPerf::Init() {}
void GraphicsPerf::Push(uint32_t, const char*) {}
void GraphicsPerf::Pop() {}
void GraphicsPerf::BeginDebugDraw() {}
void GraphicsPerf::EndDebugDraw() {}
void Graphics::EndInit() {}
void DirtyRoomExtents() {}
float GR_Draw_Get_Alpha() { return Draw_Alpha; }
uint32_t GR_Color_To_D3DColor(uint32_t colour, uint32_t alpha) { return alpha << 24 | (colour & 0xFFFFFF); }
bool GR_D3D_Init(void*, int, int, uint32_t) { return true; }
void GR_D3D_Start_Frame() {}
void GR_D3D_Finish_Frame(bool) {}
void GR_D3D_End() {}
void GR_Draw_Clear(uint32_t) {}
void DisplaySet(int, int, int, int) {}
void GR_Window_Set_Color(int) {}
void INITIALIZE_Graphics_Draw() {}
void FINALIZE_Graphics_Display() {}
void FINALIZE_Graphics_Text() {}
void GR_D3D_Reset() {}
void GR_D3D_PartialReset() {}
void GR_Text_ResetToDefault() {}


uint8_t* Graphics::GrabScreenRect(int32_t, int32_t, int32_t, int32_t, int32_t* outWidth, int32_t* outHeight)
{
    // No frame buffer yet.
    if (outWidth)
        *outWidth = 0;
    if (outHeight)
        *outHeight = 0;
    return nullptr;
}
