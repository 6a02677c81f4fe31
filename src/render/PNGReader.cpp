// PNG decoding from memory. Every image comes out as 8-bit RGBA: grey is expanded to RGB,
// palettes to RGB with their transparency as alpha, an opaque alpha byte is added where the
// image has none, and 16-bit samples are scaled down to 8. The runner holds one decoded image
// at a time (g_pPNGFile); the caller uses its pixels and releases it before the next decode.
//
// NOTE: libpng reports errors by long-jumping back to the setjmp in ReadPNG or ReadPNGHeader.
// Nothing with a destructor lives in those frames; everything they allocate hangs off the
// record, which the error path releases.
#include "render/ImageCodec.h"

#include "core/Console.h"
#include "core/MemoryManager.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

int g_TextureScale = 1;
kzPNGFile* g_pPNGFile = nullptr;

namespace {

void ReadCallback(png_structp png, png_bytep out, size_t count)
{
    auto* f = static_cast<kzPNGFile*>(png_get_io_ptr(png));
    if (count > f->length - f->position)
        png_error(png, "the data end early");
    memcpy(out, f->data + f->position, count);
    f->position += count;
}

// libpng's own messages stay quiet: a failure is reported once by the caller.
void ErrorCallback(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningCallback(png_structp, png_const_charp) {}

bool CheckSignature(kzPNGFile* f)
{
    if (!f->data || f->length < 8 || png_sig_cmp(f->data, 0, 8) != 0) {
        rel_csol->Output("Not a PNG\n");
        return false;
    }
    f->position = 8;
    return true;
}

// Creates the libpng structures over the record; false when libpng cannot make them.
bool Open(kzPNGFile* f)
{
    f->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, f, ErrorCallback, WarningCallback);
    if (!f->png)
        return false;
    f->info = png_create_info_struct(f->png);
    f->endInfo = png_create_info_struct(f->png);
    return f->info && f->endInfo;
}

void Close(kzPNGFile* f)
{
    if (f->png)
        png_destroy_read_struct(&f->png, f->info ? &f->info : nullptr, f->endInfo ? &f->endInfo : nullptr);
    f->png = nullptr;
    f->info = f->endInfo = nullptr;
}

// Asks for 8-bit RGBA whatever the image holds.
void RequestRGBA(png_structp png, png_infop info)
{
    const int colour = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
        else
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Halves the held image in place once per halving of the texture scale, while both sides are
// at least 2.
void ApplyTextureScale(kzPNGFile* f)
{
    for (int scale = g_TextureScale; scale > 1 && f->width >= 2 && f->height >= 2; scale >>= 1) {
        HalfTextureRGBA(f->width / 2, f->height / 2, f->pixels, f->width, f->height, f->pixels);
        f->width /= 2;
        f->height /= 2;
    }
}

uint8_t* Decode(const uint8_t* data, size_t length, int* width, int* height, uint8_t* block, size_t capacity,
                bool useScale)
{
    if (!g_pPNGFile) {
        auto* f = new kzPNGFile;
        f->data = data;
        f->length = length;
        if (block) {
            f->pixels = block;
            f->ownsPixels = false;
            f->capacity = capacity;
        }
        if (!ReadPNG(f)) {
            delete f;
            *width = *height = -1;
            return nullptr;
        }
        g_pPNGFile = f;
        if (useScale)
            ApplyTextureScale(f);
    }
    *width = g_pPNGFile->width;
    *height = g_pPNGFile->height;
    return g_pPNGFile->pixels;
}

} // namespace

bool ReadPNG(kzPNGFile* f)
{
    if (!CheckSignature(f) || !Open(f)) {
        Close(f);
        f->error = true;
        rel_csol->Output("ReadPNG :: a PNG error occured\n");
        return false;
    }
    if (setjmp(png_jmpbuf(f->png))) {
        Close(f);
        FreePNG(f);
        f->error = true;
        rel_csol->Output("ReadPNG :: a PNG error occured\n");
        return false;
    }
    png_set_read_fn(f->png, f, ReadCallback);
    png_set_sig_bytes(f->png, 8);
    png_read_info(f->png, f->info);
    RequestRGBA(f->png, f->info);
    const png_uint_32 width = png_get_image_width(f->png, f->info), height = png_get_image_height(f->png, f->info);
    if (!Image_CheckSize(width, height))
        png_error(f->png, "the image is larger than the largest texture");
    f->width = (int)width;
    f->height = (int)height;
    const size_t rowBytes = png_get_rowbytes(f->png, f->info);
    if (rowBytes != (size_t)f->width * 4)
        png_error(f->png, "unexpected row size");
    const size_t bytes = rowBytes * (size_t)f->height;
    if (!f->ownsPixels && bytes > f->capacity)
        png_error(f->png, "the image does not fit the block");
    if (f->ownsPixels && !(f->pixels = (uint8_t*)KZ_ALLOC(bytes, false)))
        png_error(f->png, "no memory for the pixels");
    if (!(f->rows = (uint8_t**)KZ_ALLOC(sizeof(uint8_t*) * (size_t)f->height, false)))
        png_error(f->png, "no memory for the rows");
    for (int y = 0; y < f->height; ++y)
        f->rows[y] = f->pixels + rowBytes * (size_t)y;
    png_read_image(f->png, f->rows);
    png_read_end(f->png, f->endInfo);
    return true;
}

bool ReadPNGHeader(kzPNGFile* f, const char* who)
{
    if (!CheckSignature(f) || !Open(f)) {
        Close(f);
        f->error = true;
        rel_csol->Output("%s :: a PNG error occured\n", who);
        return false;
    }
    if (setjmp(png_jmpbuf(f->png))) {
        Close(f);
        f->error = true;
        rel_csol->Output("%s :: a PNG error occured\n", who);
        return false;
    }
    png_set_read_fn(f->png, f, ReadCallback);
    png_set_sig_bytes(f->png, 8);
    png_read_info(f->png, f->info);
    f->width = (int)png_get_image_width(f->png, f->info);
    f->height = (int)png_get_image_height(f->png, f->info);
    Close(f);
    return true;
}

void FreePNG(kzPNGFile* f)
{
    if (f->ownsPixels)
        KZ_FREE(f->pixels);
    f->pixels = nullptr;
    KZ_FREE(f->rows);
    f->rows = nullptr;
}

uint8_t* ReadPNGFile(const uint8_t* data, size_t length, int* width, int* height, bool useScale)
{
    return Decode(data, length, width, height, nullptr, 0, useScale);
}

uint8_t* ReadPNGFilePreallocated(const uint8_t* data, size_t length, int* width, int* height, uint8_t* block,
                                 size_t capacity, bool useScale)
{
    return Decode(data, length, width, height, block, capacity, useScale);
}

bool ReadPNGFileHeader(const uint8_t* data, size_t length, int* width, int* height, bool useScale)
{
    FreePNGFile();
    kzPNGFile f;
    f.data = data;
    f.length = length;
    if (!ReadPNGHeader(&f)) {
        *width = *height = -1;
        return false;
    }
    const int scale = useScale && g_TextureScale > 1 ? g_TextureScale : 1;
    *width = f.width / scale;
    *height = f.height / scale;
    return true;
}

void FreePNGFile()
{
    if (!g_pPNGFile)
        return;
    FreePNG(g_pPNGFile);
    Close(g_pPNGFile);
    delete g_pPNGFile;
    g_pPNGFile = nullptr;
}
