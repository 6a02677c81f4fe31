// One legacy background slot of a room (a room has eight).
#pragma once

#include <cstdint>

class IBuffer;

class CBackWZ {
public:
    // Write or read the slot's saved record; false when the buffer ran out.
    void Serialise(IBuffer* buffer) const;
    bool DeSerialise(IBuffer* buffer);

    bool m_visible = false;
    bool m_foreground = false;
    int32_t m_index = -1; // background resource, -1 none
    float m_x = 0.0f;
    float m_y = 0.0f;
    bool m_htiled = true;
    bool m_vtiled = true;
    float m_hspeed = 0.0f;
    float m_vspeed = 0.0f;
    float m_xscale = 1.0f;
    float m_yscale = 1.0f;
    uint32_t m_colour = 0xFFFFFF; // blend colour 0x00BBGGRR
    float m_alpha = 1.0f;
};
