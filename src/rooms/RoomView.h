// One legacy view of a room (a room has eight): the part of the room it shows and the port of
// the window it shows it in.
#pragma once

#include <cstdint>

class IBuffer;

class CViewWZ {
public:
    // Write or read the view's saved record (the room rectangle as whole numbers, truncated);
    // false when the buffer ran out.
    void Serialise(IBuffer* buffer) const;
    bool DeSerialise(IBuffer* buffer);

    bool m_visible = false;
    float m_xview = 0.0f; // in the room
    float m_yview = 0.0f;
    float m_wview = 640.0f;
    float m_hview = 480.0f;
    int32_t m_xport = 0; // in the window
    int32_t m_yport = 0;
    int32_t m_wport = 640;
    int32_t m_hport = 480;
    float m_angle = 0.0f;
    int32_t m_hborder = 32;
    int32_t m_vborder = 32;
    int32_t m_hspeed = -1; // negative: unlimited
    int32_t m_vspeed = -1;
    int32_t m_objectIndex = -1; // followed object or (above 99999) instance; -1 none
    int32_t m_surfaceId = -1;   // target surface, -1 the port
    int32_t m_cameraId = -1;
};
