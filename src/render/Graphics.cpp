// The graphics back end.
// TODO: placeholder until the rendering pipeline exists.

#include "render/Graphics.h"

int32_t Graphics::m_MultisampleAvail = 0;
float g_curRoomFPS = 0.0f;

void GR_D3D_Start_Frame() {}

void GR_D3D_Finish_Frame(bool) {}

void GR_D3D_Reset() {}

void GR_D3D_PartialReset() {}
