// Half-size reductions for scaled textures and mipmap levels: each destination pixel is the
// mean of a 2 x 2 block of the source, the blocks chosen with 16.16 fixed-point steps so that
// any destination size can be asked for. Destination rows are packed, so the destination may be
// the source block itself: every destination byte lies at or before the source bytes it reads.
#include "render/ImageCodec.h"

#include "core/Console.h"

namespace {

template <int N>
void Half(int dw, int dh, uint8_t* dst, int sw, int sh, const uint8_t* src)
{
    if (dw <= 0 || dh <= 0)
        return;
    const int64_t stepX = (int64_t)sw * 65536 / dw;
    const int64_t stepY = (int64_t)sh * 65536 / dh;
    for (int y = 0; y < dh; ++y) {
        const int sy = (int)(((int64_t)y * stepY) >> 16);
        const int sy1 = sy + 1 < sh ? sy + 1 : sy;
        const uint8_t* row0 = src + (size_t)sy * sw * N;
        const uint8_t* row1 = src + (size_t)sy1 * sw * N;
        uint8_t* out = dst + (size_t)y * dw * N;
        for (int x = 0; x < dw; ++x) {
            const int sx = (int)(((int64_t)x * stepX) >> 16);
            const int sx1 = sx + 1 < sw ? sx + 1 : sx;
            for (int c = 0; c < N; ++c)
                out[x * N + c] = (uint8_t)((row0[sx * N + c] + row0[sx1 * N + c] + row1[sx * N + c] +
                                            row1[sx1 * N + c]) >> 2);
        }
    }
}

} // namespace

// NOTE: the second row and column are clamped to the source, so a source of odd or single size
// is never read past its end (the halvings of the runner never reach that case).
void HalfTextureRGBA(int dw, int dh, uint8_t* dst, int sw, int sh, const uint8_t* src)
{
    Half<4>(dw, dh, dst, sw, sh, src);
}

void HalfTextureRGB(int dw, int dh, uint8_t* dst, int sw, int sh, const uint8_t* src)
{
    rel_csol->Output("HalfTextureRGB( %d, %d, 0x%lX, %d,%d, 0x%lX\n", dw, dh, (unsigned long)(uintptr_t)dst, sw, sh,
                     (unsigned long)(uintptr_t)src);
    Half<3>(dw, dh, dst, sw, sh, src);
}
