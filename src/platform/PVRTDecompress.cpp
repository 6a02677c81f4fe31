// PVRTC decompression. Every block carries colour A (low half of its colour word, 15 bits
// after the mode bit) and colour B (high half), each either opaque RGB 5-5-5 (5-5-4 for A) or
// translucent ARGB 3-4-4-4 (3-4-4-3 for A), widened here to 5-bit colour and 4-bit alpha. A
// pixel's two colours are the bilinear mix of the four blocks whose centres surround it, so the
// image is decoded one 2 x 2 block neighbourhood at a time: the region from the centre of block
// P to the centre of block S, wrapping at the image edges.
#include "platform/PVRTDecompress.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct SColour {
    int r, g, b, a; // 5-bit colour, 4-bit alpha
};

struct SBlock {
    uint32_t modulation;
    uint32_t colour;
};

SColour ColourA(uint32_t c)
{
    if (c & 0x8000)
        return {(int)((c >> 10) & 0x1F), (int)((c >> 5) & 0x1F), (int)((c & 0x1E) | ((c & 0x1E) >> 4)), 0xF};
    return {(int)(((c >> 7) & 0x1E) | ((c >> 11) & 1)), (int)(((c >> 3) & 0x1E) | ((c >> 7) & 1)),
            (int)(((c & 0xE) << 1) | ((c & 0xE) >> 2)), (int)((c >> 11) & 0xE)};
}

SColour ColourB(uint32_t c) { return c & 0x80000000u ? SColour{(int)((c >> 26) & 0x1F), (int)((c >> 21) & 0x1F),
                                                               (int)((c >> 16) & 0x1F), 0xF}
                                                     : SColour{(int)(((c >> 23) & 0x1E) | ((c >> 27) & 1)),
                                                               (int)(((c >> 19) & 0x1E) | ((c >> 23) & 1)),
                                                               (int)(((c >> 15) & 0x1E) | ((c >> 19) & 1)),
                                                               (int)((c >> 27) & 0xE)}; }

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The block index of block (x, y): Morton order with x in the low bit, the larger side's extra
// bits above.
uint32_t Twiddle(int xBlocks, int yBlocks, uint32_t x, uint32_t y)
{
    const int smaller = std::min(xBlocks, yBlocks);
    uint32_t out = 0;
    int shift = 0;
    for (int bit = 1; bit < smaller; bit <<= 1, ++shift) {
        if (x & bit)
            out |= 1u << (2 * shift);
        if (y & bit)
            out |= 2u << (2 * shift);
    }
    return out | ((xBlocks >= yBlocks ? x : y) >> shift) << (2 * shift);
}

// Modulation data of a 2 x 2 block neighbourhood: values and modes by pixel, rows of 16.
struct SModulation {
    int value[8][16];
    int mode[8][16];
};

// Spreads one block's modulation bits over its pixels at (ox, oy) of the neighbourhood. At 4
// bits the values are final eighths (14 marks a transparent pixel of weight 4); at 2 bits they
// are 2-bit codes, interpolated later where the block stores only every other pixel.
void Unpack(const SBlock& block, int ox, int oy, bool twoBit, SModulation& m)
{
    uint32_t bits = block.modulation;
    const bool modeBit = block.colour & 1;
    if (!twoBit) {
        static const int kStandard[4] = {0, 3, 5, 8};
        static const int kPunchThrough[4] = {0, 4, 14, 8};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x, bits >>= 2)
                m.value[oy + y][ox + x] = (modeBit ? kPunchThrough : kStandard)[bits & 3];
        return;
    }
    if (!modeBit) {
        // One bit per pixel: 0 or the full weight.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x, bits >>= 1) {
                m.mode[oy + y][ox + x] = 0;
                m.value[oy + y][ox + x] = bits & 1 ? 3 : 0;
            }
        return;
    }
    // Two bits for every other pixel; the others are interpolated horizontally and vertically
    // (mode 1), horizontally only (2) or vertically only (3). The first stored value's low bit
    // chooses between 1 and the other two, and then the centre pixel's low bit chooses which;
    // both borrowed bits are rebuilt from their high bits.
    int mode = 1;
    if (bits & 1) {
        mode = bits & (1u << 20) ? 3 : 2;
        bits = bits & (1u << 21) ? bits | (1u << 20) : bits & ~(1u << 20);
    }
    bits = bits & 2 ? bits | 1 : bits & ~1u;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            m.mode[oy + y][ox + x] = mode;
            if (((x ^ y) & 1) == 0) {
                m.value[oy + y][ox + x] = bits & 3;
                bits >>= 2;
            }
        }
}

// The modulation weight (eighths; above 10: transparent) of neighbourhood pixel (x, y).
int Weight(const SModulation& m, int x, int y, bool twoBit)
{
    if (!twoBit)
        return m.value[y][x];
    static const int kWeights[4] = {0, 3, 5, 8};
    const int mode = m.mode[y][x];
    if (mode == 0 || ((x ^ y) & 1) == 0)
        return kWeights[m.value[y][x]];
    const int left = kWeights[m.value[y][x - 1]], right = kWeights[m.value[y][x + 1]];
    const int up = kWeights[m.value[y - 1][x]], down = kWeights[m.value[y + 1][x]];
    if (mode == 1)
        return (left + right + up + down + 2) / 4;
    return mode == 2 ? (left + right + 1) / 2 : (up + down + 1) / 2;
}

// Bilinear mix of four block colours at column c, row r of the region from P's centre,
// widened to 8 bits. The sum is scaled by 4 x the block width, a power of two (shift).
SColour Mix(const SColour& p, const SColour& q, const SColour& r0, const SColour& s, int c, int r, int width,
            int shift)
{
    auto mix = [&](int P, int Q, int R, int S) {
        return 4 * (width * P + c * (Q - P)) + r * (width * (R - P) + c * ((S - R) - (Q - P)));
    };
    const int red = mix(p.r, q.r, r0.r, s.r), green = mix(p.g, q.g, r0.g, s.g);
    const int blue = mix(p.b, q.b, r0.b, s.b), alpha = mix(p.a, q.a, r0.a, s.a);
    auto colour = [shift](int v) { return (v >> (shift - 3)) + (v >> (shift + 2)); };
    return {colour(red), colour(green), colour(blue), (alpha >> (shift - 4)) + (alpha >> shift)};
}

} // namespace

size_t PVRTCDataSize(bool twoBit, int width, int height)
{
    if (width <= 0 || height <= 0 || width > (1 << 16) || height > (1 << 16))
        return 0;
    const int blockW = twoBit ? 8 : 4;
    const int xBlocks = (std::max(width, twoBit ? 16 : 8) + blockW - 1) / blockW;
    const int yBlocks = (std::max(height, 8) + 3) / 4;
    if (!IsPowerOfTwo(xBlocks) || !IsPowerOfTwo(yBlocks))
        return 0;
    return (size_t)xBlocks * (size_t)yBlocks * 8;
}

bool PVRTDecompressPVRTC(const uint8_t* data, size_t length, bool twoBit, int width, int height, uint8_t* rgba)
{
    const size_t needed = PVRTCDataSize(twoBit, width, height);
    if (!data || !rgba || needed == 0 || length < needed)
        return false;
    const int blockW = twoBit ? 8 : 4, blockH = 4, shift = twoBit ? 5 : 4;
    const int xBlocks = (std::max(width, twoBit ? 16 : 8) + blockW - 1) / blockW;
    const int yBlocks = (std::max(height, 8) + 3) / 4;
    const int fullW = xBlocks * blockW, fullH = yBlocks * blockH;
    std::vector<uint8_t> full((size_t)fullW * fullH * 4);
    auto block = [&](int x, int y) {
        const uint8_t* b = data + (size_t)Twiddle(xBlocks, yBlocks, (uint32_t)x, (uint32_t)y) * 8;
        return SBlock{(uint32_t)(b[0] | b[1] << 8 | b[2] << 16 | (uint32_t)b[3] << 24),
                      (uint32_t)(b[4] | b[5] << 8 | b[6] << 16 | (uint32_t)b[7] << 24)};
    };
    SModulation m{};
    for (int by = 0; by < yBlocks; ++by)
        for (int bx = 0; bx < xBlocks; ++bx) {
            const int nx = (bx + 1) % xBlocks, ny = (by + 1) % yBlocks;
            const SBlock P = block(bx, by), Q = block(nx, by), R = block(bx, ny), S = block(nx, ny);
            Unpack(P, 0, 0, twoBit, m);
            Unpack(Q, blockW, 0, twoBit, m);
            Unpack(R, 0, blockH, twoBit, m);
            Unpack(S, blockW, blockH, twoBit, m);
            const SColour pa = ColourA(P.colour), qa = ColourA(Q.colour), ra = ColourA(R.colour), sa = ColourA(S.colour);
            const SColour pb = ColourB(P.colour), qb = ColourB(Q.colour), rb = ColourB(R.colour), sb = ColourB(S.colour);
            for (int r = 0; r < blockH; ++r)
                for (int c = 0; c < blockW; ++c) {
                    const SColour a = Mix(pa, qa, ra, sa, c, r, blockW, shift);
                    const SColour b = Mix(pb, qb, rb, sb, c, r, blockW, shift);
                    int weight = Weight(m, c + blockW / 2, r + blockH / 2, twoBit);
                    const bool punch = weight > 10;
                    if (punch)
                        weight -= 10;
                    const int x = (bx * blockW + blockW / 2 + c) % fullW;
                    const int y = (by * blockH + blockH / 2 + r) % fullH;
                    uint8_t* out = &full[((size_t)y * fullW + x) * 4];
                    out[0] = (uint8_t)((a.r * (8 - weight) + b.r * weight) / 8);
                    out[1] = (uint8_t)((a.g * (8 - weight) + b.g * weight) / 8);
                    out[2] = (uint8_t)((a.b * (8 - weight) + b.b * weight) / 8);
                    out[3] = punch ? 0 : (uint8_t)((a.a * (8 - weight) + b.a * weight) / 8);
                }
        }
    for (int y = 0; y < height; ++y)
        memcpy(rgba + (size_t)y * width * 4, &full[(size_t)y * fullW * 4], (size_t)width * 4);
    return true;
}
