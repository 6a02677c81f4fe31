// The graphics back end.
// TODO: placeholder until the rendering pipeline exists.

#include "render/Graphics.h"

int32_t Graphics::m_MultisampleAvail = 0;
float g_curRoomFPS = 0.0f;

uint8_t* Graphics::GrabScreenRect(int32_t, int32_t, int32_t, int32_t, int32_t* outWidth, int32_t* outHeight)
{
    // No frame buffer yet.
    if (outWidth)
        *outWidth = 0;
    if (outHeight)
        *outHeight = 0;
    return nullptr;
}
