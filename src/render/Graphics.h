// The graphics back end as the rest of the runner sees it: the graphics start, frame and
// shutdown, the texture filtering switch, the draw colour, the debug overlay flags and what
// the built-in variables read.
// TODO: placeholder until the rendering pipeline exists: nothing is drawn.
#pragma once

#include <cstdint>

class GraphicsPerf {
public:
    // Debug overlay flags: 2 shows the overlay, 16 the audio display.
    static int ms_DisplayFlags;
};

class Graphics {
public:
    // Completes the graphics set-up after the resource textures were created.
    static void EndInit();
    // The multisample levels the back end can offer.
    static int32_t m_MultisampleAvail;
    // A new memory-manager block of the RGBA pixels of the frame buffer's rectangle at (x, y)
    // (rows top first); *outWidth and *outHeight receive the size read. Null when nothing could
    // be read. The caller frees the block.
    static uint8_t* GrabScreenRect(int32_t width, int32_t height, int32_t x, int32_t y, int32_t* outWidth,
                                   int32_t* outHeight);
};

// Frames per second measured over the last graphics frame.
extern float g_curRoomFPS;

// The current draw colour and the colour it starts from (0x00BBGGRR).
extern uint32_t Draw_Color;
extern uint32_t g_InitialDrawColor;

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
// Linear (true) or nearest texture filtering, and the current setting.
void GR_D3D_Set_Texture_Interpolation(bool on);
bool GR_D3D_Get_Texture_Interpolation();
// Display mode change; -1 keeps a value.
void DisplaySet(int width, int height, int depth, int frequency);
// The window's background colour.
void GR_Window_Set_Color(int colour);
// Module start and shutdown.
void INITIALIZE_Graphics_Draw();
void FINALIZE_VertexFormats();
void FINALIZE_Graphics_Display();
void FINALIZE_Graphics_Texture();
void FINALIZE_Graphics_Text();
// Full graphics reset; partial reset (a window size update).
void GR_D3D_Reset();
void GR_D3D_PartialReset();
// Text drawing state back to its defaults (no font, left/top alignment, opaque black).
void GR_Text_ResetToDefault();
