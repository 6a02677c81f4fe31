// Images for texture pages, through libpng's simplified interface: any PNG is read as 8-bit
// RGBA, and pages are written as 8-bit RGBA.
#include "TextureImages.h"

#include "BuildContext.h"
#include "JsonReader.h"

#include <png.h>

#include <algorithm>

// Moves pixels between descriptions, memory and PNG bytes. DataBuilder_ReadImage fills an
// STexImage from a file or from hex text, in both cases with rows packed at width x 4 bytes and
// sides of at most 16384; DataBuilder_TrimBox and DataBuilder_EncodePNG rely on that packed
// layout.
bool DataBuilder_ReadImage(CBuildContext& ctx, CJsonObject& o, STexImage& out)
{
    if (o.Has("file"))
    {
        const std::string name = o.RequireString("file");
        o.Forbid("width", "not allowed with \"file\"");
        o.Forbid("height", "not allowed with \"file\"");
        o.Forbid("rgba", "not allowed with \"file\"");
        if (ctx.Failed())
            return false;
        const std::string path = name.empty() || name[0] == '/' ? name : ctx.BaseDir() + "/" + name;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str()))
            return ctx.Fail(o.Field("file"), "cannot read " + path + ": " + image.message);
        // Set between the two libpng calls: the first has read the header, and this asks the
        // second to convert to RGBA. PNG_IMAGE_SIZE below depends on it as well.
        image.format = PNG_FORMAT_RGBA;
        out.width = (int)image.width;
        out.height = (int)image.height;
        if (image.width > 16384 || image.height > 16384)
        {
            // The finishing call would release libpng's state; leaving before it means freeing
            // that state here.
            png_image_free(&image);
            return ctx.Fail(o.Field("file"), path + " is larger than 16384 pixels");
        }
        out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
        if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
            return ctx.Fail(o.Field("file"), "cannot decode " + path + ": " + image.message);
        return true;
    }
    out.width = o.RequireInt("width", 1, 16384);
    out.height = o.RequireInt("height", 1, 16384);
    const std::string hex = o.RequireString("rgba");
    if (ctx.Failed())
        return false;
    out.rgba.clear();
    if (!JsonReader_ParseHex(hex, out.rgba))
        return ctx.Fail(o.Field("rgba"), "expected pairs of hex digits");
    // A 2 x 2 image needs 16 bytes, that is 32 hex digits.
    if (out.rgba.size() != (size_t)out.width * out.height * 4)
        return ctx.Fail(o.Field("rgba"), "expected " + std::to_string((size_t)out.width * out.height * 4) +
                                             " bytes (width x height x 4), got " + std::to_string(out.rgba.size()));
    return true;
}

void DataBuilder_TrimBox(const STexImage& image, int& left, int& top, int& width, int& height)
{
    // The box starts inside out, so the first visible pixel sets all four sides, and x1 stays -1
    // when there is none.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.rgba[((size_t)y * image.width + x) * 4 + 3] != 0)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
    {
        left = top = 0;
        width = height = 1;
        return;
    }
    left = x0;
    top = y0;
    // Both ends are inclusive: columns 3 to 7 give a width of 5.
    width = x1 - x0 + 1;
    height = y1 - y0 + 1;
}

std::vector<uint8_t> DataBuilder_EncodePNG(const STexImage& image)
{
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = (png_uint_32)image.width;
    info.height = (png_uint_32)image.height;
    info.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the file.
    if (!png_image_write_to_memory(&info, nullptr, &size, 0, image.rgba.data(), 0, nullptr))
        return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&info, out.data(), &size, 0, image.rgba.data(), 0, nullptr))
        return {};
    // The second call sets size to the bytes really written.
    out.resize(size);
    return out;
}
