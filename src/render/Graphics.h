// The graphics back end: what the rest of the runner reads of it.
// TODO: placeholder until the rendering pipeline exists.
#pragma once

#include <cstdint>

class Graphics {
public:
    // The multisample levels the back end can offer.
    static int32_t m_MultisampleAvail;
};

// Frames per second measured over the last graphics frame.
extern float g_curRoomFPS;

// Begins a graphics frame (nothing before the device exists); ends it, presenting when asked.
void GR_D3D_Start_Frame();
void GR_D3D_Finish_Frame(bool present);
// Full graphics reset; partial reset (a window size update).
void GR_D3D_Reset();
void GR_D3D_PartialReset();
