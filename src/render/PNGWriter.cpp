// PNG encoding: 8 bits per channel RGBA, no interlacing, default compression and filters, each
// pixel row one image row. The image is encoded in memory and then written whole, into the
// save area (WritePNG32) or to a path (CBitmap32::SaveToFile), so that a failed encode never
// leaves half a file.
//
// NOTE: libpng reports errors by long-jumping back into EncodePNG32; nothing with a destructor
// lives in its frame.
#include "render/ImageCodec.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "platform/LoadSave.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

struct SSink {
    uint8_t* data;
    size_t size;
    size_t capacity;
};

void WriteCallback(png_structp png, png_bytep bytes, size_t count)
{
    auto* s = static_cast<SSink*>(png_get_io_ptr(png));
    if (count > s->capacity - s->size) {
        size_t capacity = s->capacity ? s->capacity * 2 : 4096;
        while (capacity - s->size < count)
            capacity *= 2;
        auto* grown = (uint8_t*)KZ_REALLOC(s->data, capacity);
        if (!grown)
            png_error(png, "no memory");
        s->data = grown;
        s->capacity = capacity;
    }
    memcpy(s->data + s->size, bytes, count);
    s->size += count;
}

void FlushCallback(png_structp) {}
void ErrorCallback(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarningCallback(png_structp, png_const_charp) {}

// The step of the encode that failed last, for its message.
enum EStage { kInit, kHeader, kBytes, kEnd };

bool Encode(SSink* sink, const uint8_t* pixels, int w, int h)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorCallback, WarningCallback);
    if (!png) {
        rel_csol->Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        rel_csol->Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    static const char* const kMessages[] = {"Error during init_io", "Error during writing header",
                                            "Error during writing bytes", "Error during end of write"};
    volatile EStage stage = kInit;
    if (setjmp(png_jmpbuf(png))) {
        rel_csol->Output("[write_png_file] %s\n", kMessages[stage]);
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, WriteCallback, FlushCallback);
    stage = kHeader;
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    stage = kBytes;
    for (int y = 0; y < h; ++y)
        png_write_row(png, pixels + (size_t)y * (size_t)w * 4);
    stage = kEnd;
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

uint8_t* EncodePNG32(const uint8_t* pixels, int width, int height, size_t* outLength)
{
    SSink sink{nullptr, 0, 0};
    *outLength = 0;
    if (!pixels || width <= 0 || height <= 0 || !Encode(&sink, pixels, width, height)) {
        KZ_FREE(sink.data);
        return nullptr;
    }
    *outLength = sink.size;
    return sink.data;
}

bool WritePNG32(const char* name, const uint8_t* pixels, int32_t width, int32_t height)
{
    char path[2048];
    if (!LoadSave::_GetSaveFileName(path, sizeof path, name))
        return false;
    size_t length;
    uint8_t* png = EncodePNG32(pixels, width, height, &length);
    const bool ok = png && length <= INT32_MAX && LoadSave::WriteFile(name, (const char*)png, (int)length);
    KZ_FREE(png);
    return ok;
}
