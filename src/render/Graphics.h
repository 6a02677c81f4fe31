// The graphics back end: what the rest of the runner reads of it.
// TODO: placeholder until the rendering pipeline exists.
#pragma once

#include <cstdint>

class Graphics {
public:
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
