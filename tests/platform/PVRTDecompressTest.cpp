// PVRTC decompression from hand-built blocks: the two colours and the modulation weights,
// punch-through alpha, 2-bit blocks, the bilinear spread between block centres, and refusal of
// data that are too short.
#include "platform/PVRTDecompress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An image of blocks (Morton order already applied by the caller): modulation and colour words.
std::vector<uint8_t> Blocks(const std::vector<std::pair<uint32_t, uint32_t>>& blocks)
{
    std::vector<uint8_t> out;
    for (auto [modulation, colour] : blocks)
        for (uint32_t w : {modulation, colour})
            for (int i = 0; i < 4; ++i)
                out.push_back((uint8_t)(w >> (8 * i)));
    return out;
}

// Opaque colour A: 5-bit red and green, 4-bit blue, in bits 1..15 (bit 0 is the mode bit).
constexpr uint32_t OpaqueA(uint32_t r, uint32_t g, uint32_t b4) { return 0x8000 | r << 10 | g << 5 | b4 << 1; }
// Opaque colour B: 5-bit red, green, blue in the high half.
constexpr uint32_t OpaqueB(uint32_t r, uint32_t g, uint32_t b) { return 0x80000000u | r << 26 | g << 21 | b << 16; }

std::vector<uint8_t> Decode(const std::vector<uint8_t>& data, bool twoBit, int w, int h)
{
    std::vector<uint8_t> rgba((size_t)w * h * 4, 0xEE);
    EXPECT_TRUE(PVRTDecompressPVRTC(data.data(), data.size(), twoBit, w, h, rgba.data()));
    return rgba;
}

std::vector<uint8_t> Pixel(const std::vector<uint8_t>& rgba, int w, int x, int y)
{
    return std::vector<uint8_t>(rgba.begin() + (y * w + x) * 4, rgba.begin() + (y * w + x) * 4 + 4);
}

TEST(PVRTDecompress, FourBitModulationPicksBetweenTheColours)
{
    const uint32_t colours = OpaqueA(31, 0, 8) | OpaqueB(0, 31, 4);
    // Colour A: red 255, blue 4-bit 8 -> 5-bit 17 -> 140; colour B: green 255, blue 4 -> 33.
    struct Case {
        const char* what;
        uint32_t modulation;
        uint32_t mode;
        std::vector<uint8_t> pixel;
    } cases[] = {
        {"weight 0: colour A", 0x00000000, 0, {255, 0, 140, 255}},
        {"weight 3/8", 0x55555555, 0, {159, 95, 99, 255}},
        {"weight 8: colour B", 0xFFFFFFFF, 0, {0, 255, 33, 255}},
        {"punch-through: half and transparent", 0xAAAAAAAA, 1, {127, 127, 86, 0}},
        {"punch-through weight 4", 0x55555555, 1, {127, 127, 86, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rgba = Decode(Blocks(std::vector<std::pair<uint32_t, uint32_t>>(4, {c.modulation, colours | c.mode})),
                                 false, 8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(Pixel(rgba, 8, x, y), c.pixel) << x << "," << y;
    }
}

TEST(PVRTDecompress, TranslucentColours)
{
    // A: alpha 3 bits 5 -> 4-bit 10 -> 170; red 4-bit 15 -> 31 -> 255; green 0; blue 3-bit 7 -> 31.
    const uint32_t a = 5u << 12 | 15u << 8 | 0u << 4 | 7u << 1;
    const auto rgba = Decode(Blocks(std::vector<std::pair<uint32_t, uint32_t>>(4, {0, a})), false, 8, 8);
    EXPECT_EQ(Pixel(rgba, 8, 3, 5), (std::vector<uint8_t>{255, 0, 255, 170}));
}

TEST(PVRTDecompress, ColoursSpreadBilinearlyBetweenBlockCentres)
{
    // Block (0, 0) red, the others black: full red at its centre, half way to the next centre
    // half red, nothing at the other centres (the grid wraps).
    const uint32_t red = OpaqueA(31, 0, 0), black = OpaqueA(0, 0, 0);
    const auto rgba = Decode(Blocks({{0, red}, {0, black}, {0, black}, {0, black}}), false, 8, 8);
    EXPECT_EQ(Pixel(rgba, 8, 2, 2)[0], 255);
    EXPECT_EQ(Pixel(rgba, 8, 4, 2)[0], 127);
    EXPECT_EQ(Pixel(rgba, 8, 6, 2)[0], 0);
    EXPECT_EQ(Pixel(rgba, 8, 2, 6)[0], 0);
    EXPECT_EQ(Pixel(rgba, 8, 0, 2)[0], 127); // wrapped from the right
}

TEST(PVRTDecompress, TwoBitBlocks)
{
    const uint32_t colours = OpaqueA(31, 0, 0) | OpaqueB(0, 0, 31);
    // One bit per pixel: all set is colour B; alternate bits give A and B by column.
    auto rgba = Decode(Blocks(std::vector<std::pair<uint32_t, uint32_t>>(4, {0xFFFFFFFF, colours})), true, 16, 8);
    EXPECT_EQ(Pixel(rgba, 16, 9, 5), (std::vector<uint8_t>{0, 0, 255, 255}));
    rgba = Decode(Blocks(std::vector<std::pair<uint32_t, uint32_t>>(4, {0xAAAAAAAA, colours})), true, 16, 8);
    EXPECT_EQ(Pixel(rgba, 16, 4, 0)[0], 255);
    EXPECT_EQ(Pixel(rgba, 16, 5, 0)[2], 255);
    // Interpolated mode: stored values all 3 (weight 8), so the averaged pixels are 8 too.
    rgba = Decode(Blocks(std::vector<std::pair<uint32_t, uint32_t>>(4, {0xFFFFFFFE, colours | 1})), true, 16, 8);
    EXPECT_EQ(Pixel(rgba, 16, 5, 2), (std::vector<uint8_t>{0, 0, 255, 255}));
}

TEST(PVRTDecompress, SmallImagesAndShortData)
{
    const auto data = Blocks(std::vector<std::pair<uint32_t, uint32_t>>(4, {0, OpaqueA(31, 31, 15)}));
    EXPECT_EQ(PVRTCDataSize(false, 4, 4), 32u);
    EXPECT_EQ(PVRTCDataSize(true, 8, 8), 32u);
    EXPECT_EQ(PVRTCDataSize(false, 64, 32), 16u * 8 * 8);
    EXPECT_EQ(PVRTCDataSize(false, 24, 8), 0u); // 6 blocks across
    const auto rgba = Decode(data, false, 4, 4);
    EXPECT_EQ(Pixel(rgba, 4, 3, 3), (std::vector<uint8_t>{255, 255, 255, 255}));
    std::vector<uint8_t> out(8 * 8 * 4);
    EXPECT_FALSE(PVRTDecompressPVRTC(data.data(), data.size() - 1, false, 8, 8, out.data()));
    EXPECT_FALSE(PVRTDecompressPVRTC(data.data(), data.size(), false, 0, 8, out.data()));
    EXPECT_FALSE(PVRTDecompressPVRTC(data.data(), data.size(), false, 16, 8, out.data()));
}

} // namespace
