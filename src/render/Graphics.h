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
