// The graphics start, frame and shutdown.
// TODO: placeholder until the rendering pipeline exists.

#include "render/Graphics.h"

int GraphicsPerf::ms_DisplayFlags = 0;
int32_t Graphics::m_MultisampleAvail = 0;
float g_curRoomFPS = 0.0f;
uint32_t Draw_Color = 0;
uint32_t g_InitialDrawColor = 0;

namespace {
bool s_interpolate = false;
} // namespace

void Graphics::EndInit() {}
bool GR_D3D_Init(void*, int, int, uint32_t) { return true; }
void GR_D3D_Start_Frame() {}
void GR_D3D_Finish_Frame(bool) {}
void GR_D3D_End() {}
void GR_Draw_Clear(uint32_t) {}
void GR_D3D_Set_Texture_Interpolation(bool on) { s_interpolate = on; }
bool GR_D3D_Get_Texture_Interpolation() { return s_interpolate; }
void DisplaySet(int, int, int, int) {}
void GR_Window_Set_Color(int) {}
void INITIALIZE_Graphics_Draw() {}
void FINALIZE_VertexFormats() {}
void FINALIZE_Graphics_Display() {}
void FINALIZE_Graphics_Texture() {}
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
