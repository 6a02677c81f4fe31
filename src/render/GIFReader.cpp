// GIF decoding from memory with giflib: the first image only, on a canvas of the logical
// screen's size. The image's own colour map is used when it has one, else the global one; the
// image is placed at its position and clipped to the screen (pixels it does not cover stay
// transparent black), and an index outside the map is drawn black. A transparency index from
// the image's graphics control extension gives alpha 0. Sizes are outside input: the logical
// screen and every image's raster are checked against the image size bound before giflib or
// this reader allocates them.
#include "render/ImageCodec.h"

#include "core/MemoryManager.h"

#include <gif_lib.h>

#include <cstring>

namespace {

struct SCursor {
    const uint8_t* data;
    size_t length;
    size_t position;
};

int ReadCallback(GifFileType* gif, GifByteType* out, int count)
{
    auto* c = static_cast<SCursor*>(gif->UserData);
    if (count <= 0)
        return 0;
    const size_t n = (size_t)count < c->length - c->position ? (size_t)count : c->length - c->position;
    memcpy(out, c->data + c->position, n);
    c->position += n;
    return (int)n;
}

// The transparent index of a saved image, -1 for none (the last control block that sets one wins).
int TransparentIndex(const SavedImage& image)
{
    int index = -1;
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& b = image.ExtensionBlocks[i];
        if (b.Function == GRAPHICS_EXT_FUNC_CODE && b.ByteCount == 4 && (b.Bytes[0] & 1))
            index = b.Bytes[3];
    }
    return index;
}

uint8_t* Render(const GifFileType* gif, int* width, int* height)
{
    if (gif->ImageCount < 1 || gif->SWidth <= 0 || gif->SHeight <= 0)
        return nullptr;
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || !image.RasterBits)
        return nullptr;
    const int w = gif->SWidth, h = gif->SHeight;
    auto* pixels = (uint8_t*)KZ_ALLOC((size_t)w * (size_t)h * 4, true);
    if (!pixels)
        return nullptr;
    const int transparent = TransparentIndex(image);
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
        const int sy = d.Top + y;
        if (sy < 0 || sy >= h)
            continue;
        for (int x = 0; x < d.Width; ++x) {
            const int sx = d.Left + x;
            if (sx < 0 || sx >= w)
                continue;
            const int index = image.RasterBits[(size_t)y * d.Width + x];
            uint8_t* out = pixels + ((size_t)sy * w + sx) * 4;
            if (index < map->ColorCount) {
                out[0] = map->Colors[index].Red;
                out[1] = map->Colors[index].Green;
                out[2] = map->Colors[index].Blue;
            }
            out[3] = index == transparent ? 0 : 255;
        }
    }
    *width = w;
    *height = h;
    return pixels;
}

// The bytes that open an extension and an image descriptor.
constexpr uint8_t EXTENSION_INTRODUCER = 0x21, DESCRIPTOR_INTRODUCER = 0x2C;

// The size of a colour table whose presence and size a packed-fields byte gives.
size_t ColourTableBytes(uint8_t packed) { return (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0; }

// Walks the blocks after the screen descriptor without decoding them; false when an image
// descriptor claims a raster over the size bound. Anything else giflib judges itself, so a
// malformed or truncated file passes here.
bool RastersFit(const uint8_t* data, size_t length)
{
    constexpr size_t SCREEN_END = 13, DESCRIPTOR = 9;
    if (length < SCREEN_END)
        return true;
    size_t p = SCREEN_END + ColourTableBytes(data[10]);
    // Skips a run of sub-blocks up to its terminator; false when the data end first.
    auto skipSubBlocks = [&] {
        while (p < length) {
            const uint8_t n = data[p++];
            if (n == 0)
                return true;
            p += n;
        }
        return false;
    };
    while (p < length) {
        switch (data[p++]) {
        case EXTENSION_INTRODUCER:
            if (++p > length || !skipSubBlocks())
                return true;
            break;
        case DESCRIPTOR_INTRODUCER: {
            if (p + DESCRIPTOR > length)
                return true;
            const int w = data[p + 4] | data[p + 5] << 8, h = data[p + 6] | data[p + 7] << 8;
            if (!Image_CheckSize(w, h))
                return false;
            p += DESCRIPTOR + ColourTableBytes(data[p + 8]) + 1; // the LZW code size follows
            if (!skipSubBlocks())
                return true;
            break;
        }
        default:
            return true; // the trailer, or a block giflib refuses
        }
    }
    return true;
}

} // namespace

uint8_t* ReadGIFFile(const uint8_t* data, size_t length, int* width, int* height, bool)
{
    if (!data)
        return nullptr;
    SCursor cursor{data, length, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&cursor, ReadCallback, &error);
    if (!gif)
        return nullptr;
    const bool fits = Image_CheckSize(gif->SWidth, gif->SHeight) && RastersFit(data, length);
    uint8_t* pixels = fits && DGifSlurp(gif) == GIF_OK ? Render(gif, width, height) : nullptr;
    DGifCloseFile(gif, &error);
    return pixels;
}
