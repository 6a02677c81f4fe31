// The small PNG built-in file: a 64 x 64 RGBA test card (four coloured quarters in 8-pixel
// checks) written chunk by chunk with zlib, then padded with a private ancillary chunk
// ("paDd", which readers skip) to the exact size of the built-in table.
#include "RomDiskGen.h"

#include <zlib.h>

namespace
{
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back((uint8_t)(v >> (8 * i)));
}

void Chunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body)
{
    Put32(out, (uint32_t)body.size());
    const size_t start = out.size();
    out.insert(out.end(), tag, tag + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, (uint32_t)crc32(0, out.data() + start, (uInt)(out.size() - start)));
}

} // namespace

std::vector<uint8_t> RomDisk_PaddedPNG(size_t size)
{
    constexpr int kSide = 64;
    static const uint8_t kQuarters[4][3] = {{230, 60, 50}, {60, 180, 70}, {50, 90, 220}, {240, 200, 40}};
    std::vector<uint8_t> raw;
    for (int y = 0; y < kSide; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < kSide; ++x) {
            const uint8_t* c = kQuarters[(y / 32) * 2 + x / 32];
            const bool dark = ((x / 8) ^ (y / 8)) & 1;
            for (int i = 0; i < 3; ++i)
                raw.push_back(dark ? (uint8_t)(c[i] / 2) : c[i]);
            raw.push_back(255);
        }
    }
    uLongf packedSize = compressBound((uLong)raw.size());
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), (uLong)raw.size(), 9) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    Put32(header, kSide);
    Put32(header, kSide);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter set, no interlace
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> png(signature, signature + 8);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    const size_t fixed = png.size() + 12 + 12; // the padding chunk's and IEND's frames
    if (fixed > size)
        return {};
    Chunk(png, "paDd", std::vector<uint8_t>(size - fixed, 0));
    Chunk(png, "IEND", {});
    return png;
}
