// The pixels a virtual X server started with a frame-buffer folder ("-fbdir") shows, counted by
// colour, and blanked so that a test sees a program draw again.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// The screen file of the virtual X server: a window dump header (big-endian words), the
// colour map, then the pixels.
class CScreenFile {
public:
    explicit CScreenFile(std::string path) : m_path(std::move(path)) {}

    // Pixels of the screen equal to the colour (0xRRGGBB); -1 when the file is not (yet) readable.
    long Count(uint32_t colour)
    {
        std::vector<uint8_t> pixels;
        if (!Read(pixels))
            return -1;
        // The colour as the screen stores it, so that a pixel is one comparison.
        const uint32_t rgb = m_red | m_green | m_blue;
        const uint32_t stored =
            Place(colour >> 16 & 0xFF, m_red) | Place(colour >> 8 & 0xFF, m_green) | Place(colour & 0xFF, m_blue);
        long n = 0;
        for (size_t y = 0; y < m_height; ++y)
            for (size_t x = 0; x < m_width; ++x) {
                const uint8_t* p = &pixels[y * m_bytesPerLine + x * 4];
                const uint32_t v = (m_lsbFirst ? p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24
                                               : (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]) &
                                   rgb;
                n += v == stored;
            }
        return n;
    }
    // Overwrites every pixel with black.
    bool Blank()
    {
        std::vector<uint8_t> pixels;
        if (!Read(pixels))
            return false;
        std::fstream f(m_path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp((std::streamoff)m_pixelsAt);
        const std::vector<uint8_t> zeros(pixels.size(), 0);
        f.write((const char*)zeros.data(), (std::streamsize)zeros.size());
        return f.good();
    }

private:
    static uint32_t Word(const std::vector<uint8_t>& b, size_t i)
    {
        return (uint32_t)b[4 * i] << 24 | b[4 * i + 1] << 16 | b[4 * i + 2] << 8 | b[4 * i + 3];
    }
    // A channel's value placed where the mask keeps it.
    static uint32_t Place(uint32_t value, uint32_t mask)
    {
        if (!mask)
            return 0;
        int shift = 0;
        while (!(mask >> shift & 1))
            ++shift;
        return value << shift & mask;
    }
    bool Read(std::vector<uint8_t>& pixels)
    {
        std::ifstream f(m_path, std::ios::binary);
        std::vector<uint8_t> head(100);
        if (!f.read((char*)head.data(), 100))
            return false;
        // header size, version 7, format, depth, width, height, x offset, byte order, ...,
        // bits per pixel (11), bytes per line (12), ..., masks (14-16), ..., colours (19).
        if (Word(head, 1) != 7 || Word(head, 11) != 32)
            return false;
        m_lsbFirst = Word(head, 7) == 0;
        m_red = Word(head, 14);
        m_green = Word(head, 15);
        m_blue = Word(head, 16);
        m_pixelsAt = Word(head, 0) + 12 * (size_t)Word(head, 19);
        m_width = Word(head, 4);
        m_height = Word(head, 5);
        m_bytesPerLine = Word(head, 12);
        if (m_bytesPerLine < m_width * 4)
            return false;
        const size_t size = m_bytesPerLine * m_height;
        pixels.resize(size);
        f.seekg((std::streamoff)m_pixelsAt);
        return (bool)f.read((char*)pixels.data(), (std::streamsize)size);
    }

    std::string m_path;
    bool m_lsbFirst = true;
    uint32_t m_red = 0, m_green = 0, m_blue = 0;
    size_t m_pixelsAt = 0;
    size_t m_width = 0, m_height = 0, m_bytesPerLine = 0;
};
