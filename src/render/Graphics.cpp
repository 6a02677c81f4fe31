// The graphics start, frame and shutdown.
// TODO(display): placeholder until they exist.

#include "render/Graphics.h"

int32_t Graphics::m_MultisampleAvail = 0;
bool g_GraphicsInitialised = false;
int g_RenderTargetActive = 1;
bool g_InterpolatePixels = false;
bool g_SupportVBOs = true;
bool g_SupportNPOT = true;
tagKZRECT g_roomExtents;

void Graphics::EndInit() {}
void DirtyRoomExtents() {}
bool GR_D3D_Init(void*, int, int, uint32_t) { return true; }
void GR_D3D_Start_Frame() {}
void GR_D3D_Finish_Frame(bool) {}
void GR_D3D_End() {}
void DisplaySet(int, int, int, int) {}
void GR_Window_Set_Color(int) {}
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
