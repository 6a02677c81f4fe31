// Small image files made in memory for the decoder tests: PNG of any colour type and depth,
// JPEG of 1, 3 or 4 components, and single-image GIF with an optional transparent index.
#pragma once

#include <png.h>
#include <jpeglib.h>
#include <gif_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace imagefiles {

inline void PngWrite(png_structp png, png_bytep data, size_t n)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
inline void PngFlush(png_structp) {}

// A PNG of the given colour type and bit depth; rows holds the packed samples (row after row,
// each row as libpng wants it for that type and depth); palette entries are RGB triples and
// trns the palette alpha values.
inline std::vector<uint8_t> Png(int w, int h, int colourType, int depth, const std::vector<uint8_t>& rows,
                                const std::vector<uint8_t>& palette = {}, const std::vector<uint8_t>& trns = {},
                                bool interlaced = false)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, w, h, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (size_t i = 0; i + 2 < palette.size(); i += 3)
        colours.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (!colours.empty())
        png_set_PLTE(png, info, colours.data(), (int)colours.size());
    if (!trns.empty())
        png_set_tRNS(png, info, trns.data(), (int)trns.size(), nullptr);
    png_write_info(png, info);
    if (depth == 16)
        png_set_swap(png); // rows are given little-endian
    const size_t rowBytes = rows.size() / h;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < h; ++y)
        pointers.push_back(const_cast<uint8_t*>(rows.data()) + rowBytes * y);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG.
inline std::vector<uint8_t> PngRGBA(int w, int h, const std::vector<uint8_t>& pixels)
{
    return Png(w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, pixels);
}

// A one-pixel RGBA PNG whose header claims w x h pixels, its checksum made to match.
inline std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h)
{
    std::vector<uint8_t> png = PngRGBA(1, 1, {1, 2, 3, 4});
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = (uint8_t)(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    // The CRC-32 of the header's type and data (17 bytes from offset 12).
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return png;
}

// A JPEG of w x h samples of the given component count (1 grey, 3 RGB, 4 CMYK) at quality 100.
inline std::vector<uint8_t> Jpeg(int w, int h, int components, const std::vector<uint8_t>& samples)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    if (components == 4)
        jpeg_set_colorspace(&c, JCS_CMYK);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(samples.data()) + (size_t)c.next_scanline * w * components;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    free(mem);
    return out;
}

inline int GifWrite(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

struct SGifImage {
    int left = 0, top = 0, width = 0, height = 0; // 0 x 0: the whole screen
    std::vector<uint8_t> localRGB;               // empty: no local map
};

// A GIF of a w x h screen with a global map of the colours (RGB triples, a power-of-two count;
// empty: none), one image of indices (the screen or the rectangle given) and a graphics control
// extension with the transparent index (-1: none).
inline std::vector<uint8_t> Gif(int w, int h, const std::vector<uint8_t>& indices, const std::vector<uint8_t>& rgb,
                                int transparent, SGifImage image = {})
{
    auto makeMap = [](const std::vector<uint8_t>& rgb) -> ColorMapObject* {
        if (rgb.empty())
            return nullptr;
        std::vector<GifColorType> colours;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            colours.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
        return GifMakeMapObject((int)colours.size(), colours.data());
    };
    if (image.width == 0)
        image.width = w, image.height = h;
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    ColorMapObject* global = makeMap(rgb);
    ColorMapObject* local = makeMap(image.localRGB);
    EGifPutScreenDesc(gif, w, h, 8, 0, global);
    if (transparent >= 0) {
        GifByteType gce[4] = {1, 0, 0, (GifByteType)transparent};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
    }
    EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, false, local);
    for (int y = 0; y < image.height; ++y)
        EGifPutLine(gif, const_cast<GifPixelType*>(indices.data()) + y * image.width, image.width);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}

} // namespace imagefiles
