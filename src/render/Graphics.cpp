// The draw colour and alpha and the overlay's markers.
// TODO(primitives, debug overlay): placeholder until they exist.

#include "render/Graphics.h"

int GraphicsPerf::ms_DisplayFlags = 0;
int64_t GraphicsPerf::ms_TimingOverflow = 0;
int32_t Graphics::m_MultisampleAvail = 0;
float g_curRoomFPS = 0.0f;
uint32_t Draw_Color = 0;
uint32_t g_InitialDrawColor = 0;
float Draw_Alpha = 1.0f;

void GraphicsPerf::Init() {}
void GraphicsPerf::BeginFrame() {}
void GraphicsPerf::EndFrame() {}
void GraphicsPerf::Push(uint32_t, const char*) {}
void GraphicsPerf::Pop() {}
void GraphicsPerf::BeginDebugDraw() {}
void GraphicsPerf::EndDebugDraw() {}
float GR_Draw_Get_Alpha() { return Draw_Alpha; }
uint32_t GR_Color_To_D3DColor(uint32_t colour, uint32_t alpha) { return alpha << 24 | (colour & 0xFFFFFF); }
void GR_Draw_Clear(uint32_t) {}
void INITIALIZE_Graphics_Draw() {}
void FINALIZE_Graphics_Text() {}
void GR_Text_ResetToDefault() {}
