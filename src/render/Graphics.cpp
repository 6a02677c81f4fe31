// The graphics back end.
// TODO: placeholder until the rendering pipeline exists.

#include "render/Graphics.h"

int32_t Graphics::m_MultisampleAvail = 0;
float g_curRoomFPS = 0.0f;
