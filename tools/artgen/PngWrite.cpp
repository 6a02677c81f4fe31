// Deterministic PNG encoding through libpng into memory, and replacing files whole.
#include "PngWrite.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
// libpng calls this with successive pieces of the file. The io pointer is the vector EncodeInto
// gives to png_set_write_fn, so the two types must stay the same.
void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Memory needs no flush, but a null in its place would make libpng use its default flush, which
// takes the io pointer for a FILE.
void NoFlush(png_structp) {}
} // namespace

namespace
{
// Kept apart from the vector's owner: libpng reports errors by longjmp, which must not leave
// a local of this frame changed behind it.
bool EncodeInto(const SArtImage& image, std::vector<uint8_t>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // An error in a libpng call below returns here with a nonzero value. png and info are set
    // before this point, so both can still be freed.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&image.rgba[static_cast<size_t>(y) * image.width * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

std::vector<uint8_t> ArtPng_Encode(const SArtImage& image)
{
    std::vector<uint8_t> out;
    // The size check keeps EncodeInto's row pointers within the pixels: 2x3 needs 24 bytes. A
    // failure midway leaves part of a file in out, which the clear drops.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4 || !EncodeInto(image, out))
        out.clear();
    return out;
}

bool ArtFile_Replace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (in && std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes)
        return true;
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
    {
        error = "cannot write " + temp;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; it also reports
    // buffered bytes that could not be written out.
    ok = std::fclose(f) == 0 && ok;
    // The rename waits for a complete temporary file, so a failed write leaves the old contents of
    // path in place.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0)
    {
        std::remove(temp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}
