// The size bound every image reader applies before it allocates: a decoded image may take no
// more bytes than the largest texture the graphics can hold. Image headers are outside input; a
// few bytes can claim a screen of 65535 x 65535 pixels (17 GB of RGBA).
#include "render/ImageCodec.h"

#include "core/Console.h"
#include "render/Display.h"
#include "render/Texture.h"

namespace {

// The largest texture side assumed before the graphics report theirs (and for files read
// without graphics).
constexpr int64_t kSideWithoutGraphics = 16384;

} // namespace

bool Image_CheckSize(int64_t width, int64_t height)
{
    const int64_t side = g_GraphicsInitialised ? Graphics::GetMaxTextureSize() : kSideWithoutGraphics;
    if (width <= 0 || height <= 0) {
        rel_csol->Output("An image of %lld x %lld pixels is refused: it has no pixels\n", (long long)width,
                         (long long)height);
        return false;
    }
    if (width <= side * side && height <= side * side / width)
        return true;
    rel_csol->Output("An image of %lld x %lld pixels is refused: larger than the largest texture (%lld x %lld)\n",
                     (long long)width, (long long)height, (long long)side, (long long)side);
    return false;
}
