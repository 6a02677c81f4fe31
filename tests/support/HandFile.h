// A little-endian data file written by hand, for records the builder does not write (older
// layouts, damaged fields).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class HandFile {
public:
    uint32_t Here() const { return (uint32_t)m_bytes.size(); }
    uint32_t Word(uint32_t v)
    {
        const uint32_t at = Here();
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back((uint8_t)(v >> (8 * i)));
        return at;
    }
    uint32_t Float(float f)
    {
        uint32_t bits;
        memcpy(&bits, &f, 4);
        return Word(bits);
    }
    uint32_t Bytes(const std::vector<uint8_t>& b)
    {
        const uint32_t at = Here();
        m_bytes.insert(m_bytes.end(), b.begin(), b.end());
        return at;
    }
    // A NUL-terminated text padded to 4 bytes.
    uint32_t Text(const std::string& s)
    {
        const uint32_t at = Here();
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        do
            m_bytes.push_back(0);
        while (m_bytes.size() % 4);
        return at;
    }
    void Patch(uint32_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = (uint8_t)(v >> (8 * i));
    }
    std::vector<uint8_t> m_bytes;
};
